#include "scenes/clip_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/clip_stream.h"
#include "engine/audio/loudness.h"
#include "engine/log.h"
#include "engine/random.h"
#include "scenes/music.h"
#include "scenes/synth.h"
#include "support/frequencies.h"
#include "support/test_support.h"

namespace {

double rms(const eng::AudioClip& c) {
    double sum = 0;
    for (int16_t v : c.samples) sum += double(v) * double(v);
    return c.samples.empty() ? 0 : std::sqrt(sum / double(c.samples.size()));
}

// Every clip the scenes hand to the sound manager and the level controller.
const char* kUsed[] = {"bark",
                       "bark_shoot",
                       "bone",
                       "break_1",
                       "break_2",
                       "break_3",
                       "cat",
                       "click",
                       "coin",
                       "complete_house",
                       "complete_joyland",
                       "dog",
                       "hen",
                       "hit",
                       "people",
                       "rat",
                       "swan",
                       "music-menu",
                       "music-house",
                       "music-joyland"};

class EveryClip : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryClip, IsMadeAndHeard) {
    const std::string name = GetParam();
    const auto names = game_clip_names();
    ASSERT_NE(std::find(names.begin(), names.end(), name), names.end());
    const eng::Clip c = game_clip(name);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, name);
    EXPECT_EQ(c->rate, 44100);
    if (name.rfind("music-", 0) == 0) {
        // Made when first played (the sound files' tests hear it).
        ASSERT_TRUE(c->stream);
        EXPECT_GE(c->length(), 60.0f);
        return;
    }
    EXPECT_GT(rms(*c), 1000) << "too quiet to hear";
    const int top = std::abs(
        int(*std::max_element(c->samples.begin(), c->samples.end(), [](int16_t a, int16_t b) {
            return std::abs(int(a)) < std::abs(int(b));
        })));
    EXPECT_LE(top, 32767 * 0.95) << "leaves no headroom";
    EXPECT_LE(c->length(), 3.0f) << "a sound effect that drags on";  // the howl is longest
    EXPECT_GT(c->length(), 0.04f);
}

INSTANTIATE_TEST_SUITE_P(Clips, EveryClip, ::testing::ValuesIn(kUsed),
                         [](const auto& tp) { return test_name(tp.param); });

TEST(ClipLibrary, EachNameIsMadeOnceAndShared) {
    EXPECT_EQ(game_clip("coin").get(), game_clip("coin").get());
}

// A tune is held only while something has it: let go, it goes, and the next
// scene that asks for it gets it made again, sample for sample the same.
TEST(ClipLibrary, ATuneGoesWhenLetGoAndIsMadeAgainTheSame) {
    std::weak_ptr<const eng::AudioClip> first;
    std::vector<int16_t> heard;
    {
        const eng::Clip a = game_clip("music-house");
        EXPECT_EQ(game_clip("music-house").get(), a.get());
        first = a;
        ASSERT_TRUE(a->stream);
        heard = a->stream->wait();
    }
    EXPECT_TRUE(first.expired());
    const eng::Clip again = game_clip("music-house");
    ASSERT_TRUE(again && again->stream);
    EXPECT_EQ(again->stream->wait(), heard);
}

// Loudness as the ear hears it: every effect's loudest 400 ms within 2 LU
// of the one target, none held down by its peak.
TEST(ClipLibrary, EveryEffectIsAsLoudAsTheOthers) {
    for (const std::string& name : effect_clip_names()) {
        const eng::Clip clip = game_clip(name);
        std::vector<eng::Clip> takes = clip->variants;
        takes.push_back(clip);
        for (const eng::Clip& c : takes) {
            const eng::Loudness l = eng::measure_loudness(c->samples, 1, c->rate);
            EXPECT_NEAR(l.loudest, Synth::kLoudness, 2.0) << name;
            EXPECT_LE(l.peak, Synth::kPeak + 1e-3) << name;
        }
    }
}

TEST(ClipLibrary, BreakSoundsAreThreeDifferentSounds) {
    const eng::Clip a = game_clip("break_1"), b = game_clip("break_2"), c = game_clip("break_3");
    EXPECT_NE(a->samples, b->samples);
    EXPECT_NE(b->samples, c->samples);
    EXPECT_NE(a->samples, c->samples);
}

// Where a call's sound sits (the centre of its loudest frequencies) and how
// many separate bursts it comes in (10 ms envelope rising past 30 % of its
// top after falling below 15 %).
struct Character {
    double centroid;
    int bursts;
};
Character character(const eng::AudioClip& c) {
    const std::vector<double> p = peak_frequencies(c.samples, 2048);
    double sum = 0, weighted = 0;
    for (size_t b = 0; b < p.size(); ++b) sum += p[b], weighted += p[b] * double(b);
    std::vector<double> env;
    for (size_t i = 0; i + 441 <= c.samples.size(); i += 441) {
        double e = 0;
        for (size_t k = i; k < i + 441; ++k) e += double(c.samples[k]) * c.samples[k];
        env.push_back(std::sqrt(e / 441));
    }
    const double top = *std::max_element(env.begin(), env.end());
    int bursts = 0;
    bool on = false;
    for (double e : env) {
        if (!on && e > 0.3 * top) on = true, ++bursts;
        if (on && e < 0.15 * top) on = false;
    }
    return {sum > 0 ? weighted / sum * 44100.0 / 2048 : 0, bursts};
}

// Each creature a player can grab answers in a voice of its own: a rat
// squeaks high, a swan honks low, a hen clucks in a run.
TEST(ClipLibrary, CreatureCallsCanBeToldApart) {
    struct Call {
        const char* name;
        double low, high;  // centroid, Hz
        int bursts_min, bursts_max;
    };
    const Call calls[] = {
        {"rat", 2800, 6000, 3, 3}, {"swan", 300, 1400, 1, 2}, {"hen", 500, 2000, 4, 4},
        {"cat", 500, 2200, 1, 1},  {"dog", 400, 2200, 2, 2},  {"people", 200, 1500, 1, 1},
    };
    std::vector<Character> seen;
    for (const Call& c : calls) {
        const Character ch = character(*game_clip(c.name));
        SCOPED_TRACE(c.name);
        EXPECT_GE(ch.centroid, c.low);
        EXPECT_LE(ch.centroid, c.high);
        EXPECT_GE(ch.bursts, c.bursts_min);
        EXPECT_LE(ch.bursts, c.bursts_max);
        seen.push_back(ch);
    }
    // No two alike in both where they sit and how they come.
    for (size_t i = 0; i < seen.size(); ++i)
        for (size_t j = i + 1; j < seen.size(); ++j)
            EXPECT_TRUE(seen[i].bursts != seen[j].bursts ||
                        std::abs(seen[i].centroid - seen[j].centroid) >
                            0.2 * std::max(seen[i].centroid, seen[j].centroid))
                << calls[i].name << " and " << calls[j].name << " sound alike";
}

// The level of windows of `n` samples (10 ms) of a clip, in order.
std::vector<double> envelope(const eng::AudioClip& c, size_t n = 441) {
    std::vector<double> env;
    for (size_t i = 0; i + n <= c.samples.size(); i += n) {
        double e = 0;
        for (size_t k = i; k < i + n; ++k) e += double(c.samples[k]) * c.samples[k];
        env.push_back(std::sqrt(e / double(n)));
    }
    return env;
}

// No sound is cut off: each ends a hundred times quieter than its loudest.
TEST(ClipLibrary, EveryTailFadesOut) {
    for (const std::string& name : game_clip_names()) {
        if (name.rfind("music-", 0) == 0) continue;
        const std::vector<double> env = envelope(*game_clip(name));
        ASSERT_GE(env.size(), 3u) << name;
        const double top = *std::max_element(env.begin(), env.end());
        EXPECT_LT(env.back(), 0.01 * top) << name;
    }
}

// Glass: most of its energy between 2 and 10 kHz, in a shower of many
// short tinkles (5 ms windows that jump well above the one before).
TEST(ClipLibrary, GlassIsAShowerOfHighTinkles) {
    const eng::Clip glass = game_clip("break_1");
    EXPECT_GT(band_share(glass->samples, glass->rate, 2000, 10000), 0.6);
    const std::vector<double> env = envelope(*glass, 220);
    const double top = *std::max_element(env.begin(), env.end());
    int onsets = 0;
    for (size_t i = 1; i < env.size(); ++i)
        if (env[i] > 1.3 * env[i - 1] && env[i] > 0.05 * top) ++onsets;
    EXPECT_GE(onsets, 15);
}

// The voiced stretch of a call: its pitch every 20 ms where it has one.
std::vector<double> voiced(const eng::AudioClip& c, double low, double high) {
    std::vector<double> p = pitch_track(c.samples, c.rate, low, high);
    std::erase(p, 0.0);
    return p;
}

// A sharp "woof", not a "woo": most of the bark's energy is between 1 and 4
// kHz, and it is at full strength within 10 ms of starting.
TEST(ClipLibrary, TheBarkIsBrightAndStruckHard) {
    for (const eng::Clip& take : game_clip("bark")->variants) {
        EXPECT_GT(band_share(take->samples, take->rate, 1000, 4000), 0.5);
        const std::vector<double> env = envelope(*take, 110);  // 2.5 ms
        const auto top = std::max_element(env.begin(), env.end());
        const auto start =
            std::find_if(env.begin(), env.end(), [&](double e) { return e > 0.05 * *top; });
        const auto half =
            std::find_if(env.begin(), env.end(), [&](double e) { return e > 0.5 * *top; });
        EXPECT_LE(half - start, 4);
    }
}

// The howl lasts 1.5 to 3 s and the meow well under one, and both rise to
// a peak of pitch inside the call, then fall from it.
TEST(ClipLibrary, TheHowlAndTheMeowRiseThenFall) {
    struct Call {
        const char* name;
        double low, high;          // Hz, where its pitch is sought
        double shortest, longest;  // s, voiced
    };
    for (const Call& c : {Call{"bark_shoot", 200, 800, 1.5, 3.0}, Call{"cat", 300, 1100, 0.4, 1.0}})
        for (const eng::Clip& take : game_clip(c.name)->variants) {
            SCOPED_TRACE(c.name);
            std::vector<double> p = voiced(*take, c.low, c.high);
            if (std::string(c.name) == "bark_shoot") p.erase(p.begin(), p.begin() + 8);  // the bark
            ASSERT_GE(p.size(), 10u);
            const double seconds = double(p.size()) * 0.02;
            EXPECT_GE(seconds, c.shortest);
            EXPECT_LE(seconds, c.longest);
            const auto top = std::max_element(p.begin(), p.end());
            // The middle of three, past a slip of the tracker by an octave.
            auto mid3 = [](double a, double b, double z) {
                return std::max(std::min(a, b), std::min(std::max(a, b), z));
            };
            const size_t n = p.size();
            const double first = mid3(p[0], p[1], p[2]), last = mid3(p[n - 1], p[n - 2], p[n - 3]);
            EXPECT_GT(*top, 1.2 * first) << "no rise";
            EXPECT_GT(*top, 1.2 * last) << "no fall";
            EXPECT_GT(top - p.begin(), long(p.size() / 5));
            EXPECT_LT(top - p.begin(), long(p.size() * 4 / 5));
        }
}

// Each call comes in two or three takes that differ, played in turn at
// random, never the same twice running; the game's seeded random numbers
// are not drawn on.
TEST(ClipLibrary, EachCallHasTakesNeverTheSameTwiceRunning) {
    auto engine = make_test_engine();
    for (const char* name : {"bark", "bark_shoot", "dog", "cat", "hen", "swan", "rat", "people"}) {
        SCOPED_TRACE(name);
        const eng::Clip call = game_clip(name);
        ASSERT_GE(call->variants.size(), 2u);
        ASSERT_LE(call->variants.size(), 3u);
        for (size_t i = 1; i < call->variants.size(); ++i)
            EXPECT_NE(call->variants[i]->samples, call->variants[0]->samples);
        eng::random().seed(7);
        std::vector<const eng::AudioClip*> heard;
        for (int i = 0; i < 30; ++i) heard.push_back(engine->audio->take(call).get());
        const int next = eng::random().range(0, 1 << 30);
        eng::random().seed(7);
        EXPECT_EQ(next, eng::random().range(0, 1 << 30));
        for (size_t i = 1; i < heard.size(); ++i) EXPECT_NE(heard[i], heard[i - 1]);
        for (const eng::Clip& v : call->variants)
            EXPECT_NE(std::find(heard.begin(), heard.end(), v.get()), heard.end());
    }
}

// The jingle agrees with its chapter's music: the loudest notes of its held
// chord are the tonic, third and fifth of the tune's key.
TEST(ClipLibrary, TheJingleIsInTheKeyOfItsChaptersTune) {
    for (const char* tune : {"house", "joyland"}) {
        SCOPED_TRACE(tune);
        const int key = read_tune(std::string("music/") + tune + ".json").key;
        const eng::Clip c = game_clip(std::string("complete_") + tune);
        EXPECT_EQ(c->duck_db, kJingleDuckDb);
        const std::vector<int16_t> chord(c->samples.begin() + c->rate * 6 / 10, c->samples.end());
        const std::vector<double> p = peak_frequencies(chord, 8192);
        const double hz = 44100.0 / 8192;
        std::vector<std::pair<double, int>> notes;  // (power, pitch class) of each local peak
        for (size_t b = size_t(150 / hz); b < size_t(1200 / hz); ++b)
            if (p[b] > p[b - 1] && p[b] >= p[b + 1]) {
                const int note = int(std::lround(69 + 12 * std::log2(double(b) * hz / 440)));
                notes.push_back({p[b], ((note % 12) + 12) % 12});
            }
        std::sort(notes.rbegin(), notes.rend());
        ASSERT_GE(notes.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            const int step = (notes[i].second - key + 12) % 12;
            EXPECT_TRUE(step == 0 || step == 4 || step == 7) << "pitch class " << notes[i].second;
        }
    }
}

TEST(ClipLibrary, UnknownNameIsLoggedAndSilent) {
    eng::set_log_quiet(true);
    eng::clear_log_lines();
    const eng::Clip c = game_clip("no such sound");
    ASSERT_TRUE(c);
    EXPECT_EQ(rms(*c), 0);
    EXPECT_GT(c->length(), 0);
    ASSERT_FALSE(eng::log_lines().empty());
    EXPECT_NE(eng::log_lines().back().find("no such sound"), std::string::npos);
}

}  // namespace
