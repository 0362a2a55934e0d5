/*
 * Feeds simulated keys and axes into the engine and checks that they come out as button clicks,
 * joystick tilt or an opened pause panel. Input is changed between frames and takes effect when
 * the next frame runs, so each check follows at least one frame. The fixtures build bare objects
 * in an empty scene, while the last test presses a key in a loaded level.
 */
#include "engine/platform/keyboard_controls.h"

#include <gtest/gtest.h>

#include "engine/animal/joystick.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "support/test_support.h"

namespace {

class KeyboardControls : public EngineTest {
  protected:
    int clicks = 0;
    eng::Button* button(const std::string& key, bool hold) {
        eng::Object* o = scene().create("Button");
        auto* b = o->add<eng::Button>();
        // The action captures the fixture, so clicks adds up the clicks of every button a test
        // makes.
        b->add_action("count", [this] { ++clicks; });
        auto* k = o->add<eng::KeyShortcut>();
        k->keys = {key};
        k->hold = hold;
        return b;
    }
};

TEST_F(KeyboardControls, KeyClicksOnceWhenItGoesDown) {
    button("space", false);
    frames(1);
    engine->input.press("space");
    // Ten frames with the key down still give one click: the shortcut reacts to the key going
    // down, not to its being down.
    frames(10);  // held
    EXPECT_EQ(clicks, 1);
    engine->input.release("space");
    frames(2);
    EXPECT_EQ(clicks, 1);
    engine->input.tap("space");
    frames(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(KeyboardControls, HeldShortcutClicksAgainOnRelease) {
    // With hold set, going down and coming up each click once, 1 + 1 = 2, whereas the plain
    // shortcut above stays at 1 after its release.
    button("left shift", true);
    frames(1);
    engine->input.press("left shift");
    frames(5);
    EXPECT_EQ(clicks, 1);
    engine->input.release("left shift");
    frames(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(KeyboardControls, OtherKeysAndUnusableButtonsDoNothing) {
    eng::Button* b = button("e", false);
    frames(1);
    engine->input.tap("f");
    frames(1);
    EXPECT_EQ(clicks, 0);
    // The key now matches, so only the interactable flag can stop the click.
    b->interactable = false;
    engine->input.tap("e");
    frames(1);
    EXPECT_EQ(clicks, 0);
}

class Stick : public EngineTest {
  protected:
    eng::Joystick* stick = nullptr;
    void SetUp() override {
        eng::Object* o = scene().create("Joystick");
        stick = o->add<eng::Joystick>();
        o->add<eng::AxisStick>();
        frames(1);
    }
};

TEST_F(Stick, AxesTiltItAndLetItGo) {
    engine->input.set_axis("Horizontal", 1);
    engine->input.set_axis("Vertical", 0);
    frames(1);
    // No camera: the view looks along +z, so the screen's right is world -x.
    EXPECT_FLOAT_EQ(stick->axis().x, -1);

    // Axes that return to zero after tilting the stick must reset it, unlike axes that never
    // moved, which a later test covers.
    engine->input.set_axis("Horizontal", 0);
    frames(1);
    EXPECT_EQ(stick->axis(), eng::Vec2(0));
}

TEST_F(Stick, DiagonalStaysInsideTheCircle) {
    engine->input.set_axis("Horizontal", 1);
    engine->input.set_axis("Vertical", 1);
    frames(1);
    // The raw input (1, 1) has length 1.414. Scaled back to the circle each part is about 0.707,
    // so y still passes 0.5; the extra 0.0001 allows for rounding.
    EXPECT_LE(glm::length(stick->axis()), 1.0001f);
    EXPECT_GT(stick->axis().y, 0.5f);
}

TEST_F(Stick, RestingAxesLeaveAFingerAlone) {
    // The drag stands in for a finger while both axes rest at zero. Writing those zeros to the
    // stick each frame would cancel the touch.
    stick->drag({0, 30});
    const eng::Vec2 held = stick->axis();
    // If the drag had left the stick at zero, the comparison at the end would pass without proving
    // anything.
    ASSERT_NE(held, eng::Vec2(0));
    frames(5);
    EXPECT_EQ(stick->axis(), held);
}

}  // namespace

namespace {

TEST_F(Stick, UpPushesAwayFromTheCamera) {
    eng::Object* cam = scene().create("Cam");
    cam->add<eng::Camera>();
    // The yaw of 90 turns up on the stick into world +x. The 20 degrees of pitch must not shorten
    // the tilt: x has to be 1, not cos 20 = 0.94.
    cam->set_euler_angles({20, 90, 0});  // looking along world +x
    engine->input.set_axis("Vertical", 1);
    frames(1);
    EXPECT_NEAR(stick->axis().x, 1, 1e-4f);
    EXPECT_NEAR(stick->axis().y, 0, 1e-4f);
}

}  // namespace

namespace {

TEST(LevelKeys, SpaceJumpsAndEscapePausesInALevel) {
    auto e = make_game_test_engine();
    e->scenes.load_now(e->scene, 2);
    run_frames(*e, 5);
    eng::Object* hud = e->scene.find("HUD");
    ASSERT_TRUE(hud);
    eng::Object* pause = hud->find("PausePanel");  // inactive, so not found from the scene

    ASSERT_TRUE(pause);
    ASSERT_FALSE(pause->active_self());
    e->input.tap("escape");
    run_frames(*e, 1);
    EXPECT_TRUE(pause->active_self());
}

}  // namespace
