// Stored values that the game never writes: out of range, or of the wrong
// type, for every key the game keeps (a save edited by hand, or written by
// another version). Each case starts the game on that save, walks the menu's
// screens as a player would, plays a level of each chapter and completes one,
// and must end with a log line that names the problem and a game that played.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "level/gameplay_handler.h"
#include "progress/keys.h"
#include "support/buttons.h"
#include "support/start_up.h"

namespace {

struct StoredCase {
    const char* name;
    std::string key;
    eng::SettingValue value;
    const char* logged;  // part of the line that must be logged
};

// A player's tap on a control that runs `action` (or on an object named
// `action`), when one can be tapped; otherwise nothing happens.
bool tap(eng::Engine& e, const std::string& action) {
    if (!eng::EventSystem::reacting(e.scene)) return false;
    eng::Button* b = find_button(e.scene, action);
    if (!b) return false;
    b->click();
    return true;
}

void taps(eng::Engine& e, const std::vector<std::string>& actions) {
    for (const std::string& a : actions) {
        tap(e, a);
        run_seconds(e, 0.4);
    }
}

// Every menu screen that reads a stored value, then both chapters' levels.
void walk_the_game(eng::Engine& e) {
    play_to_menu(e);
    run_seconds(e, 1);
    taps(e, {"TutorialHighlight", "TutorialHighlight", "TutorialHighlight", "TutorialHighlight"});
    taps(e, {"Claim1", "Claim2", "Claim3", "Claim4", "Claim5", "Claim6", "Claim7",
             "DailyRewardClose"});
    taps(e, {"SettingsButton", "SettingsClose"});
    taps(e, {"DogsButton", "DogSelection.OnNextButton", "DogSelection.BuyButtonClicked",
             "DogSelection.SelectButton", "DogBack"});
    taps(e, {"OwnersButton", "CharcterSelection.OnNextButton", "CharcterSelection.BuyButtonClicked",
             "CharcterSelection.SelectButton", "main_menu_handler.back"});
    taps(e,
         {"main_menu_handler.play", "main_menu_handler.Storymode", "main_menu_handler.joyland",
          "main_menu_handler.back", "main_menu_handler.farm",
          "MenuLevelSelectScript.SelectLevelowner(1)", "DogSelection.SelectButton", "StartLevel"});
    run_seconds(e, 3);
}

// The level scenes as the stored choice makes them, whatever it holds.
void play_levels(eng::Engine& e) {
    for (int scene : {2, 3}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        ASSERT_TRUE(e.scenes.load_now(e.scene, scene));
        run_seconds(e, 2.2);
        // A full-screen ad still on its way comes up over the level and
        // pauses it: the player closes it and plays on.
        if (tap(e, "AdClose")) tap(e, "Gameplay_Handler.resume");
        ASSERT_TRUE(Gameplay_Handler::_instance) << "the level scene has its controller";
        Gameplay_Handler::_instance->level_complete();
        run_seconds(e, 2);
        EXPECT_TRUE(Gameplay_Handler::_instance->Levelcomplete->active_self())
            << "the level-complete panel is up";
        tap(e, "Gameplay_Handler.HomeJump");
        run_seconds(e, 1);
    }
}

eng::SettingValue i(int v) { return int_value(v); }
eng::SettingValue f(float v) { return float_value(v); }
eng::SettingValue t(const std::string& v) { return text_value(v); }

const float kNaN = std::nanf("");
const float kInf = INFINITY;

const StoredCase kCases[] = {
    // The coin balance.
    {"XpNegative", "XP", i(-1000), "\"XP\""},
    {"XpAtTheTop", "XP", i(INT_MAX), ""},  // in range; completing levels must not overflow it
    {"XpAsText", "XP", t("lots"), "\"XP\""},
    {"XpAsFloat", "XP", f(2.5f), "\"XP\""},
    // The choice the menus hand to the level scene.
    {"ChapterUnknown", "chapter", i(7), "\"chapter\""},
    {"ChapterNegative", "chapter", i(-1), "\"chapter\""},
    {"ChapterAsText", "chapter", t("house"), "\"chapter\""},
    {"LevelZero", "Levelselected", i(0), "\"Levelselected\""},
    {"LevelTooHigh", "Levelselected", i(99), "\"Levelselected\""},
    {"LevelAsFloat", "Levelselected", f(2), "\"Levelselected\""},
    {"JoyLevelTooHigh", "Levelselectedjoy", i(6), "\"Levelselectedjoy\""},
    {"JoyLevelAsText", "Levelselectedjoy", t("3"), "\"Levelselectedjoy\""},
    {"DogTooHigh", "dog", i(4), "\"dog\""},
    {"DogNegative", "dog", i(-1), "\"dog\""},
    {"DogHuge", "dog", i(INT_MAX), "\"dog\""},
    {"DogAsText", "dog", t("Husky"), "\"dog\""},
    // The open levels.
    {"OpenLevelsTooHigh", "levelonweropen", i(99), "\"levelonweropen\""},
    {"OpenLevelsNegative", "levelonweropen", i(-3), "\"levelonweropen\""},
    {"OpenLevelsAsText", "levelonweropen", t("all"), "\"levelonweropen\""},
    {"JoyOpenLevelsHuge", "leveljoyopen", i(1000000), "\"leveljoyopen\""},
    {"JoyOpenLevelsAsFloat", "leveljoyopen", f(3), "\"leveljoyopen\""},
    // Ownership.
    {"FirstDogNotOwned", "unLockDog1", i(0), ""},
    {"DogOwnedTwice", "unLockDog2", i(2), "\"unLockDog2\""},
    {"DogOwnedNegative", "unLockDog3", i(-1), "\"unLockDog3\""},
    {"DogOwnedAsText", "unLockDog2", t("yes"), "\"unLockDog2\""},
    {"OwnerOwnedTwice", "unLockCar2", i(2), "\"unLockCar2\""},
    {"OwnerOwnedAsFloat", "unLockCar3", f(1), "\"unLockCar3\""},
    // The daily reward.
    {"DateUnreadable", "LastDateTime", t("yesterday-ish"), "LastDateTime"},
    {"DateEmpty", "LastDateTime", t(""), "LastDateTime"},
    {"DateOutOfRange", "LastDateTime", t("13/45/2026 25:61:61"), "LastDateTime"},
    {"DateAsInt", "LastDateTime", i(20261223), "\"LastDateTime\""},
    {"DayZero", "Day", i(0), "\"Day\""},
    {"DayPastTheLast", "Day", i(9), "\"Day\""},
    {"DayNegative", "Day", i(-7), "\"Day\""},
    {"DayHuge", "Day", i(INT_MAX), "\"Day\""},
    {"DayAsText", "Day", t("monday"), "\"Day\""},
    {"NotificationIdNegative", "NotificationId", i(-1), "\"NotificationId\""},
    {"NotificationIdAsText", "NotificationId", t("abc"), "\"NotificationId\""},
    // Audio.
    {"SoundTooLoud", "PBGameSoundStore", f(5), "\"PBGameSoundStore\""},
    {"SoundNegative", "PBGameSoundStore", f(-1), "\"PBGameSoundStore\""},
    {"SoundNaN", "PBGameSoundStore", f(kNaN), "\"PBGameSoundStore\""},
    {"SoundInfinite", "PBGameSoundStore", f(kInf), "\"PBGameSoundStore\""},
    {"SoundAsInt", "PBGameSoundStore", i(1), "\"PBGameSoundStore\""},
    {"MusicTooLoud", "PBGameMusicStore", f(2), "\"PBGameMusicStore\""},
    {"MusicNaN", "PBGameMusicStore", f(kNaN), "\"PBGameMusicStore\""},
    {"MusicAsText", "PBGameMusicStore", t("loud"), "\"PBGameMusicStore\""},
    // First-run flags.
    {"FirstTimePlayOdd", "FirstTimePlay", i(7), "\"FirstTimePlay\""},
    {"FirstTimePlayAsFloat", "FirstTimePlay", f(1), "\"FirstTimePlay\""},
    {"TourDoneOdd", "MainMenuFTUCompleted", i(-1), "\"MainMenuFTUCompleted\""},
    {"TourDoneAsText", "MainMenuFTUCompleted", t("done"), "\"MainMenuFTUCompleted\""},
    {"ConsentUnknown", "AdsConsent", i(3), "\"AdsConsent\""},
    {"ConsentAsText", "AdsConsent", t("yes"), "\"AdsConsent\""},
    // The player's comfort choices.
    {"CaptionsOdd", "Captions", i(5), "\"Captions\""},
    {"AutoTurnAsText", "CameraAutoTurn", t("off"), "\"CameraAutoTurn\""},
};

class StoredValueTest : public ::testing::TestWithParam<StoredCase> {
  protected:
    void SetUp() override { eng::clear_log_lines(); }
    static std::string all_logged() {
        std::string out;
        for (auto& l : eng::log_lines()) out += "  " + l + "\n";
        return out;
    }
};

TEST_P(StoredValueTest, IsReportedAndTheGamePlaysOn) {
    const StoredCase& c = GetParam();
    auto e = make_game_test_engine({{c.key, c.value}});
    walk_the_game(*e);
    play_levels(*e);
    bool found = false;
    for (auto& l : eng::log_lines()) found = found || l.find(c.logged) != std::string::npos;
    EXPECT_TRUE(found) << "nothing logged about " << c.key << "; the log:\n" << all_logged();
    EXPECT_GE(e->settings->get_int("XP", 0), 0) << "the coin balance went below zero";
}

INSTANTIATE_TEST_SUITE_P(Faults, StoredValueTest, ::testing::ValuesIn(kCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
