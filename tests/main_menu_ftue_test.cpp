// The first-run tour: when it shows, how the highlight moves and pulses, which
// taps it accepts and what it leaves behind.
#include "menu/main_menu_ftue.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "support/test_support.h"

namespace {

// Indexed by step, in the same order as the targets: step 0 is the joystick and step 4 is the
// defend button.
const char* kTexts[] = {"Tap to Use Joystick", "Punch", "This Button Is For Kick",
                        "This Button Is For Jump", "This Button Is To Defend Yourself"};

class TourTest : public ::testing::Test {
  protected:
    // Owns the scene that all the raw pointers below point into, so each start() makes the earlier
    // pointers invalid and sets them again.
    std::unique_ptr<eng::Engine> engine;
    MainMenuFTUE* tour = nullptr;
    eng::Canvas* canvas = nullptr;
    eng::Object *panel = nullptr, *highlight = nullptr, *events = nullptr;
    std::vector<eng::Object*> targets;
    // Grows in the order of the presses, and start() does not clear it, so tests look at the last
    // entry or at the growth in size.
    std::vector<int> pressed;  // which target's own action ran

    // Builds a small menu with five targets and the tour overlay, then runs one frame. It may be
    // called repeatedly within a test, each time with other stored settings.
    void start(eng::SettingValues stored = {}, const char* fifth_name = "Defend") {
        // Lets a later search of the log see only what this run wrote.
        eng::clear_log_lines();
        targets.clear();
        engine.reset();  // engines nest: the old one must go first
        engine = make_test_engine(std::move(stored));
        eng::Scene& s = engine->scene;
        // Holds back the tour's start until all its fields are assigned further down.
        s.begin_build();
        events = s.create("EventSystem");
        events->add<eng::EventSystem>();
        eng::Object* cam = s.create("MainCam");
        cam->add<eng::Camera>();
        eng::Object* main = s.create("MenuCanvas");
        canvas = main->add<eng::Canvas>();
        const char* names[] = {"Run", "Play", "Bark", "Jump", fifth_name};
        for (int i = 0; i < 5; ++i) {
            eng::Object* t = s.create(names[i], main);
            auto* r = t->add<eng::UiRect>();
            // The targets start at x = 100, 400, 700, 1000 and 1300 and are 200 wide. They never
            // overlap, so a highlight within one unit of a centre can belong to only one of them.
            r->position = {100.0f + 300 * i, 800};
            r->size = {200, 100};
            t->add<eng::Image>()->sprite = std::string("sprite_") + names[i];
            // Captures i by value, so each button records its own index after the loop has ended.
            t->add<eng::Button>()->add_action("press", [this, i] { pressed.push_back(i); });
            targets.push_back(t);
        }
        eng::Object* over = s.create("ExtrasCanvas");
        over->add<eng::Canvas>()->sort_order = 10;
        panel = s.create("TutorialPanel", over);
        panel->set_active(false);
        highlight = s.create("TutorialHighlight", panel);
        auto* hr = highlight->add<eng::UiRect>();
        // Starts away from every target and at half their width, so both the move and the change
        // of size have something to do.
        hr->position = {960, 540};
        hr->size = {100, 100};
        hr->pivot = {0.5f, 0.5f};
        auto* img = highlight->add<eng::Image>();
        img->sprite = "glow";
        highlight->add<eng::Button>();
        eng::Object* text = s.create("TutorialText", panel);
        text->add<eng::UiRect>();
        auto* label = text->add<eng::Text>();

        tour = s.create("Tour")->add<MainMenuFTUE>();
        tour->Joystick = targets[0];
        tour->PunchBtn = targets[1];
        tour->KickBtn = targets[2];
        tour->JumpBtn = targets[3];
        tour->DefendBtn = targets[4];
        tour->tutorialImage = img;
        tour->tutorialText = label;
        tour->tutorialPanel = panel;
        tour->MainCanvas = main;
        tour->MainCam = cam;
        tour->EventSystems = events;
        s.end_build();
        run_frames(*engine, 1);
    }
    eng::Text* text() { return tour->tutorialText.get(); }
    bool text_shown() { return text()->object()->active_self(); }
    eng::Vec2 highlight_centre() { return eng::ui_box(*highlight).center(); }
    eng::Vec2 target_centre(int i) { return eng::ui_box(*targets[size_t(i)]).center(); }
    // True means that the button took the click, not that the tour moved on: a click too soon
    // after the last accepted one also returns true. It is false while the event system is
    // switched off.
    bool tap() { return highlight->get<eng::Button>()->click(); }
    int completed() { return engine->settings->get_int("MainMenuFTUCompleted"); }
};

TEST_F(TourTest, ASeenTourShowsNothing) {
    // Any value other than 0 counts as seen, negative ones included. The canvas must then stay in
    // its normal mode and taps must keep working.
    for (int stored : {1, 7, -1}) {
        start({{"MainMenuFTUCompleted", int_value(stored)}});
        run_seconds(*engine, 2);
        EXPECT_FALSE(panel->active_self()) << stored;
        EXPECT_EQ(canvas->mode, eng::CanvasMode::Screen) << stored;
        EXPECT_TRUE(events->active_self());
    }
}

TEST_F(TourTest, TheFirstStepGlidesOntoItsTargetThenShowsItsTextAndPulses) {
    start();
    EXPECT_TRUE(panel->active_self());
    // The menu canvas is drawn through the main camera while the tour runs, and goes back to
    // Screen mode when it ends.
    EXPECT_EQ(canvas->mode, eng::CanvasMode::Camera);
    EXPECT_FLOAT_EQ(canvas->plane_distance, 1);
    EXPECT_EQ(canvas->camera.get(), engine->scene.find("MainCam"));
    // Taps are not taken for the first 0.3 seconds.
    EXPECT_FALSE(events->active_self());
    EXPECT_FALSE(tap());
    run_seconds(*engine, 0.3);
    EXPECT_TRUE(events->active_self());
    EXPECT_EQ(highlight->get<eng::Image>()->sprite, "sprite_Run");
    EXPECT_FALSE(text_shown());
    // Measured 0.3 seconds in, as the glide begins. The check 0.15 seconds later must find the
    // highlight nearer but not yet there, which rules out a jump; 0.2 seconds after that it has
    // arrived.
    const float start_gap = glm::length(highlight_centre() - target_centre(0));
    run_seconds(*engine, 0.15);
    const float mid_gap = glm::length(highlight_centre() - target_centre(0));
    EXPECT_LT(mid_gap, start_gap);
    EXPECT_GT(mid_gap, 1);
    run_seconds(*engine, 0.2);
    EXPECT_LT(glm::length(highlight_centre() - target_centre(0)), 1.0f);
    EXPECT_TRUE(text_shown());
    EXPECT_EQ(text()->text, "Tap to Use Joystick");
    // Settled at the target's size, then pulsing up to 1.2 times and back.
    run_seconds(*engine, 0.3);
    EXPECT_NEAR(highlight->local_scale().x, 1.0f, 0.05f);
    // The starting values lie outside the pulse's range, so the first sample replaces both.
    float biggest = 0, smallest = 10;
    for (int f = 0; f < 150; ++f) {
        run_frames(*engine, 1);
        biggest = std::max(biggest, highlight->local_scale().x);
        smallest = std::min(smallest, highlight->local_scale().x);
    }
    EXPECT_NEAR(biggest, 1.2f, 0.02f);
    EXPECT_NEAR(smallest, 1.0f, 0.05f);
    // The drawn box must follow the pulse: the target is 200 wide, so at a scale of 1.2 the box
    // should measure about 240, and 240 / 200 gives the scale back.
    const eng::Vec2 size = eng::ui_box(*highlight).max - eng::ui_box(*highlight).min;
    EXPECT_NEAR(size.x / 200.0f, highlight->local_scale().x, 0.02f);
}

TEST_F(TourTest, FiveAcceptedTapsWalkThroughEveryStepAndEndTheTour) {
    start();
    for (int step = 0; step < 5; ++step) {
        // Long enough for the glide and the text, and longer than the 0.8 seconds that must pass
        // between accepted taps.
        run_seconds(*engine, 0.9);
        ASSERT_TRUE(panel->active_self()) << step;
        EXPECT_EQ(text()->text, kTexts[step]);
        EXPECT_LT(glm::length(highlight_centre() - target_centre(step)), 1.0f) << step;
        ASSERT_TRUE(tap()) << step;
        // The tap did the target's own job, and hid the overlay until the next step.
        EXPECT_EQ(pressed.back(), step);
        EXPECT_FALSE(panel->active_self());
        // Written at the first step already, so a player who leaves halfway does not get the tour
        // again.
        EXPECT_EQ(completed(), 1) << "stored at the first accepted tap";
    }
    run_seconds(*engine, 1);
    EXPECT_FALSE(panel->active_self());
    EXPECT_EQ(canvas->mode, eng::CanvasMode::Screen);
    // Looks through the whole log because other lines may surround this one.
    bool said = false;
    for (auto& l : eng::log_lines()) said |= l == "Here in FTUE";
    EXPECT_TRUE(said);
    // The targets keep the advance action: a later tap on one runs it harmlessly.
    targets[0]->get<eng::Button>()->click();
    // The last entry was 4 from the final step, so a 0 proves that this click ran the first
    // target's own action.
    EXPECT_EQ(pressed.back(), 0);
    run_seconds(*engine, 1);
    EXPECT_FALSE(panel->active_self());
}

TEST_F(TourTest, ATapWithinPointEightSecondsIsNotAcceptedButTheTargetStillActs) {
    start();
    run_seconds(*engine, 0.9);
    ASSERT_TRUE(tap());
    // Falls between two limits: taps work again after 0.3 seconds, but the tour accepts one only
    // 0.8 seconds after the last. The click therefore runs the target's action and hides the panel
    // without starting a step.
    run_seconds(*engine, 0.4);  // step 1 takes taps again from 0.3 s on
    ASSERT_TRUE(panel->active_self());
    ASSERT_TRUE(tap());
    EXPECT_EQ(pressed.back(), 1);
    EXPECT_FALSE(panel->active_self());
    run_seconds(*engine, 1.5);
    EXPECT_FALSE(panel->active_self()) << "no step was started";
    // The current target's own button carries the advance action and moves on.
    ASSERT_TRUE(targets[1]->get<eng::Button>()->click());
    run_seconds(*engine, 0.9);
    EXPECT_TRUE(panel->active_self());
    // Step 2 and not step 3: the tap that came too soon did not count as progress.
    EXPECT_EQ(text()->text, kTexts[2]);
}

TEST_F(TourTest, AStorybuttonTargetKeepsTheHighlightsPictureAndActions) {
    // Only the fifth target gets the special name, so the first four steps behave as usual.
    start({}, "Storybutton");
    for (int step = 0; step < 4; ++step) {
        run_seconds(*engine, 0.9);
        tap();
    }
    run_seconds(*engine, 0.9);
    EXPECT_EQ(text()->text, kTexts[4]);
    // The picture from step 3 remains although the text has already moved on to step 4.
    EXPECT_EQ(highlight->get<eng::Image>()->sprite, "sprite_Jump");
    const size_t before = pressed.size();
    tap();
    EXPECT_EQ(pressed.back(), 3) << "still the Jump target's own action";
    // Exactly one action ran, so the Jump action was neither added a second time nor joined by the
    // fifth target's.
    EXPECT_EQ(pressed.size(), before + 1);
}

}  // namespace
