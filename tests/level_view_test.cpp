#include "scenes/level_view.h"

#include <gtest/gtest.h>

#include "engine/object.h"
#include "engine/render/camera.h"
#include "support/test_support.h"

namespace {

// The level's camera rig has two controls that read the mouse: the level's
// own (10 degrees per unit of "Mouse X" with the right button held) and the
// follow that keeps the dog in view. A drag must turn the view once.
class LevelCamera : public EngineTest {
  protected:
    eng::Object* dog = nullptr;
    eng::Object* rig = nullptr;
    eng::FollowCamera* follow = nullptr;
    void SetUp() override {
        dog = scene().create("Dog");
        rig = build_level_camera(scene(), {dog});
        follow = rig->get<eng::FollowCamera>();
        frames(2);
    }
};

TEST_F(LevelCamera, ARightDragTurnsTheViewByTheLevelsOwnRateOnly) {
    const float before = follow->yaw;
    engine->input.set_mouse_button(1, true);
    engine->input.set_axis("Mouse X", 0.5f);
    frames(1);
    engine->input.set_axis("Mouse X", 0);
    frames(3);
    EXPECT_NEAR(follow->yaw - before, 5, 0.5f);
}

TEST_F(LevelCamera, TheRightStickStillTurnsIt) {
    const float before = follow->yaw;
    engine->input.set_axis("Look X", 1);
    frames(30);
    EXPECT_GT(follow->yaw - before, 10);
}

}  // namespace
