// The comfort choices as a player meets them in a level: the run key held or
// toggled, and the camera left where the player put it.
#include "scenes/comfort.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animal/animal_controller.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/scene_manager.h"
#include "level/gameplay_handler.h"
#include "support/test_support.h"

namespace {

// Boots the game with chosen settings, loads a level and plays it through simulated keys and axes.
// start() has to come first in each test, as it fills in the engine and the dog that the rest
// relies on; a second call replaces the engine. The run key is judged by dog->running(), the
// camera by how far its yaw has turned. Settings are given either at the start or during play,
// followed by a frame for them to take hold.
class Comfort : public ::testing::Test {
  protected:
    std::unique_ptr<eng::Engine> e;
    eng::AnimalController* dog = nullptr;
    void start(eng::SettingValues stored) {
        e = make_game_test_engine(std::move(stored));
        ASSERT_TRUE(e->scenes.load_now(e->scene, 2));
        run_frames(*e, 2);
        for (auto& d : Gameplay_Handler::_instance->Dog)
            if (d && d->active_in_hierarchy()) dog = d->get<eng::AnimalController>();
        ASSERT_TRUE(dog);
    }
    void press_and_let_go(const char* key) {
        // Held and then released for a few frames each, so the game sees the press and the release
        // in separate frames.
        e->input.press(key);
        run_frames(*e, 3);
        e->input.release(key);
        run_frames(*e, 3);
    }
};

TEST_F(Comfort, HeldTheRunKeyRunsOnlyWhileItIsDown) {
    start({});
    e->input.press("left shift");
    run_frames(*e, 3);
    EXPECT_TRUE(dog->running());
    e->input.release("left shift");
    run_frames(*e, 3);
    EXPECT_FALSE(dog->running());
}

TEST_F(Comfort, ToggledTheRunKeyLatchesUntilItIsPressedAgain) {
    start({{"RunToggle", int_value(1)}});
    press_and_let_go("left shift");
    EXPECT_TRUE(dog->running());
    // A second with no key down shows that the latch does not run out.
    run_frames(*e, 60);
    EXPECT_TRUE(dog->running());
    press_and_let_go("left shift");
    EXPECT_FALSE(dog->running());
    // The pad's run button is the same key.
    press_and_let_go("pad leftshoulder");
    EXPECT_TRUE(dog->running());
}

TEST_F(Comfort, TheChoiceHoldsFromTheFrameItIsStored) {
    start({});
    e->settings->set_int("RunToggle", 1);
    run_frames(*e, 1);
    press_and_let_go("left shift");
    EXPECT_TRUE(dog->running());
    e->settings->set_int("RunToggle", 0);
    e->settings->set_int("CameraAutoTurn", 0);
    run_frames(*e, 1);
    EXPECT_FALSE(e->scene.find("CameraP")->get<eng::FollowCamera>()->auto_turn);
}

// Walking sideways for four seconds: the view heads where it did.
TEST_F(Comfort, WithAutoTurnOffTheCameraKeepsItsHeadingAsTheDogWalks) {
    // The pass with auto turn on is the control: it proves that this walk does swing the camera,
    // so a still camera in the other pass means something.
    for (int turn : {1, 0}) {
        start({{"CameraAutoTurn", int_value(turn)}});
        const auto* follow = e->scene.find("CameraP")->get<eng::FollowCamera>();
        e->input.press("w");
        e->input.set_axis("Vertical", 1);
        run_frames(*e, 60);  // out from the wall behind it
        e->input.release("w");
        e->input.set_axis("Vertical", 0);
        // Read only after the walk away from the wall, so turning done on the way out is not
        // counted.
        const float yaw = follow->yaw;
        e->input.press("d");
        e->input.set_axis("Horizontal", 1);
        run_frames(*e, 4 * 60);
        // Takes the shorter way round the circle. From 350 to 10 the difference is -340; adding
        // 540 gives 200, and taking off 180 leaves 20 degrees. fmod keeps the sign, so this holds
        // for differences down to -540.
        const float turned = std::abs(std::fmod(follow->yaw - yaw + 540.0f, 360.0f) - 180.0f);
        if (turn)
            EXPECT_GT(turned, 30) << "it never came round";
        else
            EXPECT_NEAR(turned, 0, 1e-3f);
    }
}

}  // namespace
