/*
 * Loads the house level scene and checks the HUD as the player meets it: what is shown, what a tap
 * reaches and what the labels say. Each test starts from a fresh engine with the log cleared
 * before loading, so complaints made while the HUD is built can be found afterwards. The panel
 * tests switch panels on and off directly and expect the controls and the backdrop to follow at
 * once, with no frame in between. The objective row and the coin pill, in contrast, are read only
 * after a frame has copied the new text or balance into them.
 */
#include "scenes/level_hud.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "level/gameplay_handler.h"
#include "support/test_support.h"

namespace {

class LevelHud : public ::testing::Test {
  protected:
    std::unique_ptr<eng::Engine> e = make_game_test_engine();
    eng::Object* hud = nullptr;
    void SetUp() override {
        eng::clear_log_lines();
        e->scenes.load_now(e->scene, 2);
        run_frames(*e, 1);
        hud = e->scene.find("HUD");
        ASSERT_TRUE(hud);
    }
    eng::Object* at(const char* path) { return hud->find(path); }
    // What a tap on the middle of `path` reaches: the topmost thing drawn there.
    eng::Object* on_top_of(const char* path) {
        // Uses the same hit test as a real tap, so an object that is active but covered is not
        // returned.
        return eng::EventSystem::hit(e->scene, eng::ui_box(*at(path)).center());
    }
    // Climbs from `o` to the top of the tree and counts `o` itself as within `root`. A null `o`,
    // when nothing was hit, gives false.
    static bool within(const eng::Object* o, const eng::Object* root) {
        for (; o; o = o->parent())
            if (o == root) return true;
        return false;
    }
};

// A sample of the parts that must vanish under a panel, from both the controls and the score
// texts. Their middles also serve as the points tapped to see what lies on top.
const char* kCovered[] = {"Controls/JumpButton", "Controls/Joystick", "PauseButton",
                          "BoostVideoButton",    "ComboScore",        "PraiseText",
                          "RemainText"};

TEST_F(LevelHud, TheLayoutBuildsEverythingTheLevelBindsWithoutAComplaint) {
    EXPECT_TRUE(hud->get<eng::Canvas>());
    for (const std::string& line : eng::log_lines()) {
        EXPECT_EQ(line.find("ui layout"), std::string::npos) << line;
        EXPECT_EQ(line.find("stars:"), std::string::npos) << line;
    }
    // Every control the player taps has a place of its own on the screen.
    for (const char* name : {"Controls/JumpButton", "Controls/Joystick", "PauseButton",
                             "LevelCompletePanel/HomeButton", "PausePanel/ControlsButton"})
        EXPECT_TRUE(at(name)->get<eng::UiRect>()) << name;
    auto* gh = Gameplay_Handler::_instance.get();
    ASSERT_TRUE(gh);
    for (const eng::Ref<eng::Text>* t :
         {&gh->gameplaytext, &gh->obj1text, &gh->obj3text, &gh->ComboScore, &gh->completecointext,
          &gh->failedscoretxt})
        EXPECT_TRUE(*t);
    EXPECT_EQ(gh->Levelpause.get(), at("PausePanel"));
    EXPECT_EQ(at("LevelCompletePanel/Reward")->get<eng::Text>()->text,
              "+" + std::to_string(Gameplay_Handler::kLevelReward));
}

TEST_F(LevelHud, APanelIsAllThatIsOnTopAndTheControlsAreAway) {
    EXPECT_EQ(on_top_of("Controls/JumpButton"), at("Controls/JumpButton"));
    for (const char* name : {"LevelCompletePanel", "LevelFailedPanel", "PausePanel"}) {
        eng::Object* panel = at(name);
        panel->set_active(true);
        for (const char* c : kCovered) {
            // Being shown is a different thing from being active: the controls stay active under a
            // panel, so testing active_self here would give the wrong answer.
            EXPECT_FALSE(eng::ui_shown(*at(c))) << name << " over " << c;
            const eng::Object* top = on_top_of(c);
            // A tap may land on the panel or beside it on the backdrop, depending on the panel's
            // size. Either one keeps it from the controls.
            EXPECT_TRUE(within(top, panel) || top == at("PanelBackdrop")) << name << " over " << c;
        }
        // The level itself runs on under it: its controls are only put away.
        EXPECT_TRUE(at("Controls")->active_self());
        panel->set_active(false);
        for (const char* c : kCovered) EXPECT_TRUE(eng::ui_shown(*at(c))) << c;
        EXPECT_FALSE(at("PanelBackdrop")->active_self());
    }
}

// Guards against a plain on/off switch, where the pause panel closing would bring the controls
// back under the failed panel.
TEST_F(LevelHud, ClosingOnePanelLeavesTheControlsAwayWhileAnotherShows) {
    at("LevelFailedPanel")->set_active(true);
    at("PausePanel")->set_active(true);
    at("PausePanel")->set_active(false);
    EXPECT_FALSE(eng::ui_shown(*at("Controls/JumpButton")));
    EXPECT_TRUE(at("PanelBackdrop")->active_self());
}

TEST_F(LevelHud, AnObjectiveRowShowsItsLabelAsThePlayerReadsIt) {
    auto* gh = Gameplay_Handler::_instance.get();
    ASSERT_TRUE(gh);
    gh->obj2text->text = "RubikCube 3/3";
    // The row's name, icon and tick are brought up to date from the label during a frame, so they
    // are stale until one has run.
    run_frames(*e, 1);
    // The label keeps the objectives' own text; the row shows it spelt out.
    EXPECT_EQ(at("Objective2")->get<eng::Text>()->text, "RubikCube 3/3");
    EXPECT_EQ(at("Objective2/Name")->get<eng::Text>()->text, "Rubik's Cube 3/3");
    EXPECT_FALSE(at("Objective2/Icon")->get<eng::Text>()->text.empty());
    // The tick follows the count: 3/3 shows it, and 0/3 below must take it away again, so it does
    // not stick once earned.
    EXPECT_TRUE(at("Objective2/Tick")->active_self());
    gh->obj2text->text = "RubikCube 0/3";
    run_frames(*e, 1);
    EXPECT_FALSE(at("Objective2/Tick")->active_self());
}

TEST_F(LevelHud, TheCoinPillShowsTheBalanceAsItIsNow) {
    eng::Text* amount = at("CoinBadge/Amount")->get<eng::Text>();
    EXPECT_EQ(amount->text, "0");
    // The balance is kept under "XP". Changing the setting behind the HUD's back shows that the
    // pill reads it afresh and not just at load.
    e->settings->set_int("XP", 1250);  // a completed level's pay, say
    run_frames(*e, 1);
    EXPECT_EQ(amount->text, "1250");
}

}  // namespace
