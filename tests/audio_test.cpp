// Audio sources, listeners and the OpenAL device.
#include "engine/audio/audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/audio/listener.h"
#include "engine/audio/source.h"
#include "engine/log.h"
#include "support/child.h"
#include "support/test_support.h"

namespace {

class AudioTest : public EngineTest {
  protected:
    eng::AudioSource* src = nullptr;
    void SetUp() override {
        eng::Object* o = scene().create("Speaker");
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

TEST_F(AudioTest, ALoopingClipWrapsAround) {
    src->clip = eng::silent_clip("hum", 0.5f);
    src->loop = true;
    src->play();
    seconds(1.3);
    EXPECT_TRUE(src->is_playing());
    EXPECT_LT(src->position(), 0.5f);
}

TEST_F(AudioTest, MutedSourceKeepsPlaying) {
    src->clip = eng::silent_clip("hum", 2.0f);
    src->play();
    src->set_mute(true);
    seconds(0.5);
    EXPECT_TRUE(src->is_playing());
    EXPECT_GT(src->position(), 0.4f);
}

TEST_F(AudioTest, NothingIsHeardWithoutAnEnabledListener) {
    EXPECT_EQ(recorded_sound(*engine).listener_gain, 1.0f);
    engine->audio->set_listener_volume(0.5f);
    EXPECT_EQ(recorded_sound(*engine).listener_gain, 0.5f);
    src->object()->get<eng::AudioListener>()->set_enabled(false);
    EXPECT_EQ(recorded_sound(*engine).listener_gain, 0.0f);
}

// On a machine without a sound card ALSA and OpenAL each report the failed
// open in lines of their own; the player gets only ours.
TEST(OpenAlDeviceTest, OpeningThroughAlsaPrintsAtMostOurOneLine) {
    const auto seen = in_child([] { return true; },
                               [] {
                                   ::setenv("ALSOFT_DRIVERS", "alsa", 1);
                                   eng::set_log_quiet(false);
                                   char name[] = "/tmp/pawmont-alsa-XXXXXX";
                                   const int fd = ::mkstemp(name);
                                   ::dup2(fd, 2);
                                   const bool opened = eng::open_openal_device() != nullptr;
                                   std::ifstream in(name);
                                   ::unlink(name);
                                   std::string out = opened ? "opened\n" : "none\n";
                                   for (std::string line; std::getline(in, line);)
                                       out += line + "\n";
                                   return out;
                               });
    ASSERT_TRUE(seen);
    if (*seen == "opened\n") return;  // a sound card: nothing to report
    EXPECT_EQ(*seen, "none\naudio: no sound device could be opened; playing silently\n");
}

TEST(OpenAlDeviceTest, PlaysThroughTheNullBackend) {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    auto dev = eng::open_openal_device();
    if (!dev) GTEST_SKIP() << "this OpenAL build has no null backend";
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = "tone";
    clip->samples.assign(2205, 1000);
    const int v = dev->play(clip, 1.0f, false, "test");
    EXPECT_GE(v, 0);
    dev->set_gain(v, 0.5f);
    dev->stop(v);
    dev->set_listener_gain(0.3f);
}

}  // namespace
