#include "scenes/clip_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "support/test_support.h"

namespace {

double rms(const eng::AudioClip& c) {
    double sum = 0;
    for (int16_t v : c.samples) sum += double(v) * double(v);
    return c.samples.empty() ? 0 : std::sqrt(sum / double(c.samples.size()));
}

// Every clip the scenes hand to the sound manager and the level controller.
const char* kUsed[] = {"bark",    "bark_shoot", "bone",        "break_1",      "break_2",
                       "break_3", "cat",        "click",       "coin",         "complete",
                       "dog",     "hen",        "hit",         "people",       "rat",
                       "swan",    "music-menu", "music-house", "music-joyland"};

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
    EXPECT_LE(c->length(), 2.0f) << "a sound effect that drags on";
    EXPECT_GT(c->length(), 0.04f);
}

INSTANTIATE_TEST_SUITE_P(Clips, EveryClip, ::testing::ValuesIn(kUsed),
                         [](const auto& info) { return test_name(info.param); });

TEST(ClipLibrary, EachNameIsMadeOnceAndShared) {
    EXPECT_EQ(game_clip("coin").get(), game_clip("coin").get());
}

TEST(ClipLibrary, BreakSoundsAreThreeDifferentSounds) {
    const eng::Clip a = game_clip("break_1"), b = game_clip("break_2"), c = game_clip("break_3");
    EXPECT_NE(a->samples, b->samples);
    EXPECT_NE(b->samples, c->samples);
    EXPECT_NE(a->samples, c->samples);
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
