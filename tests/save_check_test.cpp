// The start-up look over the save: values the game itself stores, at the
// edges of what it stores, are never reported; anything else is, once.
#include "progress/save_check.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/settings.h"
#include "support/test_support.h"

namespace {

// Runs the check over an in-memory save and returns how many values it reported. The log is
// emptied first, so its lines are this check's alone, and their number must match the count
// returned. The lines are left in place for a caller to read.
int reported(eng::SettingValues stored) {
    eng::set_log_quiet(true);
    eng::clear_log_lines();
    eng::Settings s(eng::memory_settings(std::move(stored)));
    const int n = check_saved_values(s);
    EXPECT_EQ(size_t(n), eng::log_lines().size());
    return n;
}

TEST(SaveCheckTest, WhatTheGameStoresIsNeverReported) {
    // A new player's save has no keys, and a missing key is not a bad value.
    EXPECT_EQ(reported({}), 0);
    // Many of these sit on a limit: Day at 8, stars at 0 and 3, the sound volume at 1 and the
    // music at 0. A range drawn one too tight would report them.
    EXPECT_EQ(reported({{"XP", int_value(0)},
                        {"chapter", int_value(1)},
                        {"Levelselected", int_value(5)},
                        {"Levelselectedjoy", int_value(1)},
                        {"levelonweropen", int_value(5)},
                        {"leveljoyopen", int_value(0)},
                        {"dog", int_value(3)},
                        {"LastDateTime", text_value("12/31/2026 23:50:00")},
                        {"Day", int_value(8)},
                        {"NotificationId", int_value(12)},
                        {"PBGameSoundStore", float_value(1.0f)},
                        {"PBGameMusicStore", float_value(0.0f)},
                        {"FirstTimePlay", int_value(1)},
                        {"MainMenuFTUCompleted", int_value(1)},
                        {"AdsConsent", int_value(2)},
                        {"unLockDog4", int_value(1)},
                        {"unLockCar1", int_value(0)},
                        {"housebest1", int_value(0)},
                        {"joybest5", int_value(99999)},
                        {"housestars3", int_value(3)},
                        {"joystars1", int_value(0)},
                        {"Captions", int_value(1)},
                        {"CameraAutoTurn", int_value(0)},
                        {"RunToggle", int_value(1)},
                        {"HighContrast", int_value(0)}}),
              0);
}

// The values here would be bad ones under a real key, so only the names can keep them from being
// reported: "unLockCar" has no number, "unLockDogs" has a letter in its place, and "xp" differs
// from "XP" in case alone.
TEST(SaveCheckTest, KeysTheGameDoesNotKeepAreLeftAlone) {
    // Not ours, or not a member of a numbered family: nothing to say about them.
    EXPECT_EQ(reported({{"unLockDogs", text_value("all")},
                        {"unLockCar", int_value(9)},
                        {"xp", text_value("lots")},
                        {"SomethingElse", float_value(-1)}}),
              0);
}

TEST(SaveCheckTest, EachBadValueGetsOneLineNamingItsKey) {
    // Several values are just one step out of range, such as Day at 9 and stars at 4; others have
    // the wrong type.
    EXPECT_EQ(reported({{"Day", int_value(9)},
                        {"PBGameSoundStore", float_value(-0.5f)},
                        {"unLockCar12", int_value(2)},
                        {"XP", text_value("1500")},
                        {"housestars2", int_value(4)},
                        {"joybest3", int_value(-10)},
                        {"Captions", int_value(2)},
                        {"RunToggle", text_value("toggle")}}),
              8);
    // Still the lines of the call above, since only the next reported() clears them.
    const auto& lines = eng::log_lines();
    // Looks for the text anywhere in a line, so neither the order of the reports nor what a line
    // says around it matters.
    auto has = [&](const std::string& part) {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("\"Day\" holds 9 where the game keeps 1 to 8"));
    EXPECT_TRUE(has("\"PBGameSoundStore\" holds -0.5 where the game keeps 0 to 1"));
    EXPECT_TRUE(has("\"unLockCar12\" holds 2 where the game keeps 0 to 1"));
    // The text would read as a number, but it is the stored type that counts, so it is reported
    // and not converted.
    EXPECT_TRUE(has("\"XP\" holds a text (\"1500\") where the game keeps a whole number"));
    EXPECT_TRUE(has("\"housestars2\" holds 4 where the game keeps 0 to 3"));
    // A best score has a lower limit only, which is why the message gives no upper one.
    EXPECT_TRUE(has("\"joybest3\" holds -10 where the game keeps 0 or more"));
    EXPECT_TRUE(has("\"Captions\" holds 2 where the game keeps 0 to 1"));
    EXPECT_TRUE(has("\"RunToggle\" holds a text (\"toggle\") where the game keeps a whole number"));
}

}  // namespace
