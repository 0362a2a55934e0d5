// The music: tunes read from their notes, and what happens when a tune or
// the soundfont is missing.
#include "scenes/music.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/audio/clip_stream.h"
#include "engine/audio/midi_render.h"
#include "engine/log.h"
#include "scenes/assets.h"
#include "support/frequencies.h"

namespace {

using K = eng::MidiEvent::Kind;

nlohmann::json tune(const std::string& lead) {
    return nlohmann::json::parse(R"({"tempo": 120, "beats_per_bar": 4,
        "parts": {"lead": {"channel": 3, "program": 73, "velocity": 90}},
        "sections": {"A": {"bars": 2, "lead": ")" +
                                 lead + R"("}}, "form": ["A", "A"]})");
}

std::vector<eng::MidiEvent> of(const Tune& t, K kind) {
    std::vector<eng::MidiEvent> out;
    for (const auto& e : t.events)
        if (e.kind == kind) out.push_back(e);
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return out;
}

TEST(Music, NotesFallOnTheirBeatsAndTheEndIsPlayedAgainBeforeTheStart) {
    // Two bars of 4/4 at 120: 4 s a pass of A, 8 s the loop.
    const Tune t = parse_tune(tune("C4/1 E4+G4/0.5 r/2.5 | % "), "t.json");
    EXPECT_DOUBLE_EQ(t.length, 8.0);
    const auto on = of(t, K::NoteOn);
    // Every note is played once in the loop, and once more before its start
    // (the whole loop lies within what is played again).
    std::vector<double> kept;
    for (const auto& e : on)
        if (e.time >= 0) kept.push_back(e.time);
    EXPECT_EQ(kept, (std::vector<double>{0, 0.5, 0.5, 2, 2.5, 2.5, 4, 4.5, 4.5, 6, 6.5, 6.5}));
    EXPECT_EQ(on.size(), 2 * kept.size());
    EXPECT_DOUBLE_EQ(on.front().time, -8.0);
    EXPECT_EQ(on.front().a, 60);  // C4 is middle C
    EXPECT_EQ(on.front().channel, 3);
    EXPECT_EQ(on.front().b, 90);
    // The instrument is chosen before any note sounds.
    const auto programs = of(t, K::Program);
    ASSERT_FALSE(programs.empty());
    for (const auto& p : programs) EXPECT_EQ(p.a, 73);
    EXPECT_LT(programs[0].time, on.front().time);
    EXPECT_EQ(of(t, K::NoteOff).size(), on.size());
}

// A bar counts again only when all of it comes again: the same notes at the
// same places, on the same instruments, as loud.
TEST(Music, UniqueSecondsCountEachBarThatSoundsAsNoneBefore) {
    struct Case {
        const char* name;
        const char* lead;
        const char* varied;  // the second section's own fields, over the first's
        double seconds;      // of the 8 s loop: four bars of 2 s
    };
    const Case cases[] = {
        {"one bar four times", "C4/4 | %", R"({})", 2},
        {"two bars twice", "C4/4 | D4/4", R"({})", 4},
        {"a return on another instrument", "C4/4 | D4/4", R"({"programs": {"lead": 40}})", 8},
        {"a return a step up", "C4/4 | D4/4", R"({"transpose": 2})", 6},  // C4 D4 D4 E4
        {"a return softer", "C4/4 | D4/4", R"({"dynamics": [0.5, 0.5]})", 8},
    };
    for (const Case& c : cases) {
        nlohmann::json j = tune(c.lead);
        nlohmann::json b = nlohmann::json::parse(c.varied);
        b["like"] = "A";
        j["sections"]["B"] = b;
        j["form"] = {"A", "B"};
        EXPECT_DOUBLE_EQ(unique_seconds(parse_tune(j, "t.json")), c.seconds) << c.name;
    }
}

// The varied return's own fields: its instrument comes in at its start and
// the first's goes back after it, its notes a step up and its velocity
// growing from 0.5 to 1.5 of the part's over the section; an accent adds.
TEST(Music, AVariedReturnSetsItsInstrumentKeyAndDynamics) {
    nlohmann::json j = tune("C4/1 D4> E4~ F4 | r/4");
    j["sections"]["B"] = {
        {"like", "A"}, {"programs", {{"lead", 40}}}, {"transpose", 2}, {"dynamics", {0.5, 1.5}}};
    j["form"] = {"A", "B", "A"};
    const Tune t = parse_tune(j, "t.json");
    std::vector<std::pair<double, int>> programs;
    for (const auto& e : of(t, K::Program))
        if (e.time >= 0) programs.push_back({e.time, e.a});
    EXPECT_EQ(programs, (std::vector<std::pair<double, int>>{{0, 73}, {4, 40}, {8, 73}}));
    std::vector<std::array<int, 2>> second;  // (key, velocity) in B
    for (const auto& e : of(t, K::NoteOn))
        if (e.time >= 4 && e.time < 8) second.push_back({e.a, e.b});
    // 90 and its accents (+20, -25), scaled by 0.5, 0.625, 0.75, 0.875.
    EXPECT_EQ(second, (std::vector<std::array<int, 2>>{{62, 45}, {64, 69}, {66, 49}, {67, 79}}));
}

// The small soundfont's snare sample ends abruptly some 0.18 s in, a tick
// above 12 kHz. Choked, on a kit of its own, the snare has faded before
// then: its high band only falls after the hit.
TEST(Music, AChokedSnareFadesBeforeItsSampleEnds) {
    auto high_band = [](const char* snare) {
        nlohmann::json j = nlohmann::json::parse(std::string(R"({"tempo": 60, "beats_per_bar": 1,
            "parts": {"snare": )") + snare + R"(},
            "sections": {"A": {"bars": 1, "snare": "38/1"}}, "form": ["A"]})");
        const Tune t = parse_tune(j, "t.json");
        std::vector<double> left;
        eng::render_midi(soundfont_path(), t.events, 0.4, 44100, 0.8f,
                         [&](const float* v, size_t n) {
                             for (size_t i = 0; i < n; ++i) left.push_back(v[2 * i]);
                             return true;
                         });
        std::vector<double> db;  // above 12 kHz, every 10 ms
        for (size_t at = 0; at + 1024 <= left.size(); at += 441) {
            const std::vector<double> p = peak_frequencies(
                std::vector<double>(left.begin() + long(at), left.begin() + long(at) + 1024), 1024);
            double hi = 1e-20;
            for (size_t b = size_t(12000 * 1024 / 44100) + 1; b < p.size(); ++b) hi += p[b];
            db.push_back(10 * std::log10(hi));
        }
        double worst_rise = -100;
        for (size_t i = 10; i + 1 < db.size(); ++i)
            worst_rise = std::max(worst_rise, db[i + 1] - db[i]);
        return worst_rise;
    };
    const double plain = high_band(R"({"channel": 10, "kit": true})");
    const double choked = high_band(R"({"channel": 10, "kit": true, "choke": 0.1})");
    if (plain < 10) GTEST_SKIP() << "this soundfont's snare has no tick to choke";
    EXPECT_LT(choked, 6) << "the tick is still heard";
}

TEST(Music, EveryTuneOfTheGameHasTwoMinutesOfItsOwnInAFormWithReturns) {
    std::map<std::string, std::set<int>> instruments;
    std::set<double> tempos;
    std::set<int> keys;
    for (const std::string& name : music_names()) {
        const Tune t = read_tune("music/" + name + ".json");
        EXPECT_GE(unique_seconds(t), 120.0) << name;
        tempos.insert(std::round(60 / t.bar * 4));
        keys.insert(t.key);
        std::set<int> kits;  // channels that play the drum kit
        for (const auto& e : of(t, K::Drums)) kits.insert(e.channel);
        for (const auto& e : of(t, K::Program))
            if (!kits.count(e.channel)) instruments[name].insert(e.a);
    }
    // Menu, house and joyland each in a tempo, key and band of its own.
    EXPECT_EQ(tempos.size(), 3u);
    EXPECT_EQ(keys.size(), 3u);
    for (auto& [a, in_a] : instruments)
        for (auto& [b, in_b] : instruments)
            if (a < b) {
                for (int p : in_a)
                    EXPECT_FALSE(in_b.count(p)) << a << " and " << b << " share " << p;
            }
}

TEST(Music, ADamagedTuneIsRefusedNamingWhereItIsWrong) {
    struct Case {
        const char* lead;
        const char* why;
    };
    const Case cases[] = {
        {"C4/1 E4 G4 | C5/4", "runs 7"},  // the bars hold 8 beats
        {"H4/8", "is no note"},           // no such note name
        {"C/8", "has no octave"},        {"C4/0 r/8", "has no length"},
        {"% C4/8", "no bar before it"},  {"C12/8", "out of range"},
    };
    for (const Case& c : cases) {
        try {
            parse_tune(tune(c.lead), "t.json");
            ADD_FAILURE() << c.lead << " was taken";
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("sections.A.lead"), std::string::npos) << what;
            EXPECT_NE(what.find(c.why), std::string::npos) << what;
        }
    }
    nlohmann::json no_section = tune("C4/8");
    no_section["form"] = {"A", "B"};
    EXPECT_THROW(parse_tune(no_section, "t.json"), DataError);
}

// The small soundfont when it is there, else the fine one; with neither,
// the first, so that the line about the missing soundfont names it.
TEST(Music, TheSoundfontIsTheFirstThereIs) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pawmont-sf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string small = (dir / "small.sf2").string(), fine = (dir / "fine.sf2").string();
    EXPECT_EQ(first_soundfont({small, fine}), small);
    std::ofstream(fine) << "x";
    EXPECT_EQ(first_soundfont({small, fine}), fine);
    std::ofstream(small) << "x";
    EXPECT_EQ(first_soundfont({small, fine}), small);
    std::filesystem::remove_all(dir);
}

TEST(Music, WithoutTheSoundfontTheMusicIsSilentAndSaysSo) {
    eng::set_log_quiet(true);
    eng::clear_log_lines();
    setenv("PAWMONT_SOUNDFONT", "/no/such/soundfont.sf2", 1);
    const eng::Clip c = music_clip("menu");
    ASSERT_TRUE(c && c->stream);
    const std::vector<int16_t>& v = c->stream->wait();
    unsetenv("PAWMONT_SOUNDFONT");
    EXPECT_GE(c->length(), 60.0f);
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](int16_t x) { return x == 0; }));
    const auto& lines = eng::log_lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("soundfont") != std::string::npos && l.find("silent") != std::string::npos;
    }));
}

// A tune is made only once something plays it: before that its length is
// known and no sample is there; played, it is all there, as long as it said.
TEST(Music, ATuneIsMadeOnlyWhenPlayed) {
    const eng::Clip c = music_clip("joyland");
    ASSERT_TRUE(c && c->stream);
    const size_t frames = c->frames();
    EXPECT_EQ(c->channels, 2);
    EXPECT_GE(c->length(), 60.0f);
    EXPECT_EQ(c->stream->ready(), 0u);
    const std::vector<int16_t>& v = c->stream->wait();
    EXPECT_EQ(v.size(), 2 * frames);
    EXPECT_EQ(c->stream->ready(), 2 * frames);
    EXPECT_EQ(c->frames(), frames);
}

}  // namespace

namespace {

// Reads `n` samples from a reader, waiting for them as a player would.
std::vector<int16_t> take(eng::ClipReader& r, size_t n) {
    std::vector<int16_t> out(n);
    for (size_t got = 0; got < n && !r.done();) {
        r.wait_for(n - got, 1.0);
        got += r.read(out.data() + got, n - got);
    }
    return out;
}

// Played, a tune is rendered a little ahead of the player, never held whole;
// the samples are those of the whole tune written to a file, across the
// wrap of the loop too, and from any place a scene comes back to.
TEST(Music, ATuneStreamsAsItsWholeRenderFromAnyPlaceAndAcrossTheWrap) {
    const eng::Clip c = music_clip("joyland");
    ASSERT_TRUE(c && c->stream);
    const std::vector<int16_t>& whole = c->stream->wait();
    const size_t n = whole.size(), around = 2 * 44100;  // a second each side
    struct Case {
        const char* what;
        size_t from;
    };
    for (const Case& k : {Case{"the wrap", n - around}, Case{"a place left mid-tune", n / 3 + 2}}) {
        eng::ClipReader r(c->stream, k.from, true);
        const std::vector<int16_t> heard = take(r, 2 * around);
        std::vector<int16_t> want;
        for (size_t i = 0; i < 2 * around; ++i) want.push_back(whole[(k.from + i) % n]);
        EXPECT_TRUE(heard == want) << k.what;
        EXPECT_LE(r.held_bytes(), eng::ClipReader::kDefaultRoom * sizeof(int16_t)) << k.what;
        EXPECT_LT(r.held_bytes() * 20, n * sizeof(int16_t)) << k.what;
    }
}

}  // namespace
