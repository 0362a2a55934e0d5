// Audio sources, listeners and the OpenAL device.
#include "engine/audio/audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/audio/clip_stream.h"
#include "engine/audio/listener.h"
#include "engine/audio/source.h"
#include "engine/audio/wav.h"
#include "engine/log.h"
#include "support/child.h"
#include "support/test_support.h"

namespace {

// Checks sound at two levels. The fixture's tests play silent clips on the engine's clock and read
// gains, places and the listener's pose from a recording. The OpenAL tests open the real device
// with a driver chosen through ALSOFT_DRIVERS: one measures the loudness of a mixed file, one
// checks what is printed when opening fails, and one plays with no sound card needed.
class AudioTest : public EngineTest {
  protected:
    eng::AudioSource* src = nullptr;
    void SetUp() override {
        eng::Object* o = scene().create("Speaker");
        // An enabled listener is needed for a listener gain above 0.
        o->add<eng::AudioListener>();
        src = o->add<eng::AudioSource>();
        frames(1);
    }
};

TEST_F(AudioTest, AClipThatDoesNotLoopEndsOnItsOwn) {
    src->clip = eng::silent_clip("beep", 0.5f);
    src->play();
    EXPECT_TRUE(src->is_playing());
    seconds(0.6);
    EXPECT_FALSE(src->is_playing());
}

// What captions read: each voice by its clip's name, from its start until
// its end, or until it is stopped (a loop has no end of its own).
TEST_F(AudioTest, WhatIsHeardIsEachVoiceUntilItEndsOrIsStopped) {
    auto names = [] {
        std::vector<std::string> out;
        for (const auto& h : eng::audio().heard()) out.push_back(h.clip);
        return out;
    };
    src->clip = eng::silent_clip("hum", 0.5f);
    src->loop = true;
    src->play();
    src->play_one_shot(eng::silent_clip("beep", 0.5f));
    EXPECT_EQ(names(), (std::vector<std::string>{"hum", "beep"}));
    seconds(0.4);
    EXPECT_EQ(names(), (std::vector<std::string>{"hum", "beep"}));
    seconds(0.2);
    EXPECT_EQ(names(), (std::vector<std::string>{"hum"}));  // the loop goes round
    src->stop();
    EXPECT_TRUE(names().empty());
    src->play_one_shot(eng::silent_clip("beep", 5));
    src->object()->set_active(false);  // a source put away stops what it plays
    EXPECT_TRUE(names().empty());
}

TEST_F(AudioTest, ALoopingClipWrapsAround) {
    src->clip = eng::silent_clip("hum", 0.5f);
    src->loop = true;
    src->play();
    // 1.3 seconds of a half-second loop is two full rounds and 0.3 seconds, so the position is
    // below the clip's length again.
    seconds(1.3);
    EXPECT_TRUE(src->is_playing());
    EXPECT_LT(src->position(), 0.5f);
}

TEST_F(AudioTest, MutedSourceKeepsPlaying) {
    src->clip = eng::silent_clip("hum", 2.0f);
    src->play();
    src->set_mute(true);
    // Muting changes what is heard, not the clip's progress: the position must keep up with the
    // clock.
    seconds(0.5);
    EXPECT_TRUE(src->is_playing());
    EXPECT_GT(src->position(), 0.4f);
}

TEST_F(AudioTest, NothingIsHeardWithoutAnEnabledListener) {
    EXPECT_EQ(recorded_sound(*engine).listener_gain, 1.0f);
    engine->audio->set_listener_volume(0.5f);
    EXPECT_EQ(recorded_sound(*engine).listener_gain, 0.5f);
    // The volume set above is still 0.5, but the gain falls to 0 as soon as no listener is
    // enabled.
    src->object()->get<eng::AudioListener>()->set_enabled(false);
    EXPECT_EQ(recorded_sound(*engine).listener_gain, 0.0f);
}

TEST_F(AudioTest, APlacedOneShotIsHeardFromItsPlaceAndThePlainOnesInTheHead) {
    const auto& played = recorded_sound(*engine).played;
    src->clip = eng::silent_clip("hum", 1.0f);
    src->play();
    src->play_one_shot(eng::silent_clip("click", 0.1f));
    seconds(0.1);
    src->set_volume(0.5f);
    src->play_at(eng::silent_clip("crash", 0.1f), {4, 1, -2});
    ASSERT_EQ(played.size(), 3u);
    EXPECT_FALSE(played[0].at);
    EXPECT_FALSE(played[1].at);
    ASSERT_TRUE(played[2].at);
    EXPECT_EQ(*played[2].at, eng::Vec3(4, 1, -2));
    EXPECT_EQ(played[2].gain, 0.5f);  // the source's volume applies as to any one-shot
    src->set_mute(true);
    src->play_at(eng::silent_clip("crash", 0.1f), {0, 0, 0});
    EXPECT_EQ(played.back().gain, 0.0f);
}

// A pile of one-shots at one moment (a stack falling) sums well below full
// scale: each one after the first within 50 ms comes 4.4 dB softer.
TEST_F(AudioTest, OneShotsAtOneMomentComeSofterEachAndLaterOnesAtFullLevel) {
    const auto& played = recorded_sound(*engine).played;
    for (int i = 0; i < 3; ++i) src->play_one_shot(eng::silent_clip("crash", 0.5f));
    seconds(0.1);
    src->play_one_shot(eng::silent_clip("crash", 0.5f));
    ASSERT_EQ(played.size(), 4u);
    EXPECT_FLOAT_EQ(played[0].gain, 1.0f);
    EXPECT_FLOAT_EQ(played[1].gain, 0.6f);
    EXPECT_FLOAT_EQ(played[2].gain, 0.36f);
    EXPECT_FLOAT_EQ(played[3].gain, 1.0f);
}

// A jingle over the music: the music glides down by the jingle's decibels
// while it plays and comes back after; a source that does not duck stays.
TEST_F(AudioTest, AClipThatDucksTakesTheDuckingSourcesDownWhileItPlays) {
    eng::RecordingDevice& dev = recorded_sound(*engine);
    src->clip = eng::silent_clip("tune", 10);
    src->loop = true;
    src->ducks = true;
    src->set_volume(0.6f);
    src->play();
    eng::AudioSource* other = scene().create("Other")->add<eng::AudioSource>();
    other->clip = eng::silent_clip("hum", 10);
    other->play();
    frames(1);
    const int music = 1, hum = 2;
    auto jingle = std::make_shared<eng::AudioClip>(*eng::silent_clip("jingle", 1.0f));
    jingle->duck_db = 8;
    other->play_one_shot(jingle);
    seconds(0.5);
    EXPECT_NEAR(dev.gains[music], 0.6f * std::pow(10.0f, -8.0f / 20), 1e-3f);
    EXPECT_FALSE(dev.gains.count(hum));
    seconds(0.6);
    EXPECT_NEAR(dev.gains[music], 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(src->volume(), 0.6f);  // the player's volume is left as it was
}

TEST_F(AudioTest, TheListenerAnchorPutsTheEarsWhereItsObjectStandsAndFaces) {
    eng::Object* cam = scene().create("Camera");
    cam->add<eng::ListenerAnchor>();
    cam->set_position({1, 2, 3});
    // A quarter turn, so a pose left at its default direction would fail; the three differing
    // coordinates likewise show up swapped axes.
    cam->set_euler_angles({0, 90, 0});
    // The anchor passes its pose on during a frame, so one must run after the object has moved.
    frames(1);
    const eng::ListenerPose& ears = recorded_sound(*engine).listener;
    EXPECT_EQ(ears.position, eng::Vec3(1, 2, 3));
    EXPECT_NEAR(glm::distance(ears.forward, eng::forward(cam->rotation())), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(ears.up, eng::Vec3(0, 1, 0)), 0, 1e-5f);
}

// What OpenAL Soft's wave writer takes down while `play` plays on a device
// for `seconds`, summed up by `sum` in a child process; "no ..." when there
// is no wave writer here.
std::string heard(const std::function<void(eng::AudioDevice&)>& play, double seconds,
                  const std::function<std::string(const eng::WavFile&)>& sum) {
    const auto seen = in_child([] { return true; },
                               [&] {
                                   char dir[] = "/tmp/pawmont-pan-XXXXXX";
                                   if (!::mkdtemp(dir)) return std::string("no dir");
                                   const std::string conf = std::string(dir) + "/alsoft.conf",
                                                     wav = std::string(dir) + "/mix.wav";
                                   std::ofstream(conf)
                                       << "[general]\nfrequency=44100\nchannels=stereo\n"
                                       << "sample-type=int16\n[wave]\nfile=" << wav << "\n";
                                   ::setenv("ALSOFT_DRIVERS", "wave", 1);
                                   ::setenv("ALSOFT_CONF", conf.c_str(), 1);
                                   {
                                       auto dev = eng::open_openal_device();
                                       if (!dev) return std::string("no device");
                                       dev->set_listener_pose({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
                                       dev->set_listener_gain(1);
                                       play(*dev);
                                       ::usleep(useconds_t(seconds * 1e6));
                                   }
                                   const auto mix = eng::read_wav(wav);
                                   std::filesystem::remove_all(dir);
                                   if (!mix || mix->channels != 2)
                                       return std::string("no stereo file");
                                   return sum(*mix);
                               });
    return seen ? *seen : "the child failed";
}

// A tone of `seconds` at 500 Hz, which fits it a whole number of times.
std::vector<int16_t> tone_samples(double seconds, int channels) {
    std::vector<int16_t> v;
    for (int i = 0; i < int(seconds * 44100); ++i)
        for (int c = 0; c < channels; ++c)
            v.push_back(int16_t(8000 * std::sin(i * 2 * M_PI * 500 / 44100)));
    return v;
}

// The loudness of each channel of one tone played from a place, to the ears
// at the origin looking down +z.
std::string heard_from(eng::Vec3 at) {
    return heard(
        [at](eng::AudioDevice& dev) {
            auto tone = std::make_shared<eng::AudioClip>();
            tone->name = "tone";
            tone->samples = tone_samples(0.3, 1);
            dev.play(tone, 1.0f, false, "test", at);
        },
        0.45,
        [](const eng::WavFile& mix) {
            double e[2] = {0, 0};
            for (size_t i = 0; i < mix.samples.size(); ++i)
                e[i % 2] += double(mix.samples[i]) * mix.samples[i];
            return std::to_string(std::sqrt(e[0])) + " " + std::to_string(std::sqrt(e[1]));
        });
}

// The renderer's screen right is forward crossed with up: -x for a view down +z.
TEST(OpenAlDeviceTest, APlacedSoundPansToItsSideAndFadesWithDistance) {
    struct Case {
        const char* where;
        eng::Vec3 at;
    };
    std::map<std::string, std::pair<double, double>> level;
    for (const Case& c : {Case{"right", {-4, 0, 0}}, Case{"left", {4, 0, 0}},
                          Case{"far ahead", {0, 0, 20}}, Case{"near ahead", {0, 0, 3}}}) {
        std::istringstream in(heard_from(c.at));
        double l = -1, r = -1;
        in >> l >> r;
        if (l < 0) GTEST_SKIP() << "no wave writer here: " << in.str();
        level[c.where] = {l, r};
    }
    // The louder side must be more than twice the other, so a slight imbalance does not pass for
    // panning.
    EXPECT_GT(level["right"].second, 2 * level["right"].first);
    EXPECT_GT(level["left"].first, 2 * level["left"].second);
    // Sounds ahead reach both ears, so the two channels are added. A plain inverse-distance fall
    // from 3 to 20 would leave 3/20, or 0.15, well inside the band from 0.05 to 0.4.
    const double near = level["near ahead"].first + level["near ahead"].second,
                 far = level["far ahead"].first + level["far ahead"].second;
    EXPECT_LT(far, 0.4 * near) << "no falloff with distance";
    EXPECT_GT(far, 0.05 * near) << "a sound across the room is lost";
}

// On a machine without a sound card ALSA and OpenAL each report the failed
// open in lines of their own; the player gets only ours.
TEST(OpenAlDeviceTest, OpeningThroughAlsaPrintsAtMostOurOneLine) {
    // The text that comes back holds the child's own answer first and then what it printed to
    // stderr.
    const auto seen = stderr_in_child([] {
        ::setenv("ALSOFT_DRIVERS", "alsa", 1);
        return std::string(eng::open_openal_device() ? "opened\n" : "none\n");
    });
    ASSERT_TRUE(seen);
    if (*seen == "opened\n") return;  // a sound card: nothing to report
    // The whole text is compared, so a single extra line from ALSA or OpenAL fails the test.
    EXPECT_EQ(*seen, "none\naudio: no sound device could be opened; playing silently\n");
}

// A clip made as it plays (the music) goes on through its wrap and on round
// again with no gap: every tenth of a second after the start sounds.
TEST(OpenAlDeviceTest, AStreamedLoopSoundsWithoutAGapAcrossItsWrap) {
    const std::string seen = heard(
        [](eng::AudioDevice& dev) {
            auto clip = std::make_shared<eng::AudioClip>();
            clip->name = "streamed";
            clip->channels = 2;
            const std::vector<int16_t> tone = tone_samples(0.2, 2);
            clip->stream = std::make_shared<eng::ClipStream>(
                tone.size(), 2, [tone](size_t from, const eng::ClipStream::Put& put) {
                    for (size_t at = from; at < tone.size(); at += 882)
                        if (!put(tone.data() + at, std::min<size_t>(882, tone.size() - at))) return;
                });
            dev.play(clip, 1.0f, true, "test", std::nullopt, 0.1f);
        },
        1.3,
        [](const eng::WavFile& mix) {
            // The quietest tenth of a second from 0.3 s to near the end, as a
            // share of the tone's own level.
            const size_t tenth = 2 * 4410;
            double quietest = 1e9;
            for (size_t at = 3 * tenth; at + 2 * tenth <= mix.samples.size(); at += tenth) {
                double e = 0;
                for (size_t i = at; i < at + tenth; ++i)
                    e += double(mix.samples[i]) * mix.samples[i];
                quietest = std::min(quietest, std::sqrt(e / double(tenth)) / (8000 / std::sqrt(2)));
            }
            return mix.samples.size() < 8 * tenth ? "no file long enough"
                                                  : std::to_string(quietest);
        });
    if (seen.rfind("no ", 0) == 0) GTEST_SKIP() << "no wave writer here: " << seen;
    EXPECT_GT(std::atof(seen.c_str()), 0.2) << seen << " of the tone's level";
}

TEST(OpenAlDeviceTest, PlaysThroughTheNullBackend) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    // The null driver plays to nowhere, which lets the real device code run on a machine without
    // sound.
    auto dev = eng::open_openal_device();
    if (!dev) GTEST_SKIP() << "this OpenAL build has no null backend";
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = "tone";
    clip->samples.assign(2205, 1000);
    const int v = dev->play(clip, 1.0f, false, "test", std::nullopt);
    // A voice number of 0 or more means the clip was accepted; the same number then addresses
    // set_gain and stop.
    EXPECT_GE(v, 0);
    dev->set_gain(v, 0.5f);
    dev->stop(v);
    dev->set_listener_gain(0.3f);
}

}  // namespace
