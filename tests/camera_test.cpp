#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/object.h"
#include "engine/physics/colliders.h"
#include "engine/render/cutaway.h"
#include "support/test_support.h"

namespace {

// The dog stands off the origin and faces yaw 90, which is along +x, so a camera left at a default
// place or heading cannot pass for one that follows. The one frame in SetUp lets the rig take its
// starting pose before a test reads it.
class FollowCameraTest : public EngineTest {
  protected:
    eng::Object* dog = nullptr;
    eng::Object* rig = nullptr;
    eng::Object* cam = nullptr;
    eng::FollowCamera* follow = nullptr;
    void SetUp() override {
        dog = scene().create("Dog");
        dog->set_position({4, 0, 2});
        dog->set_euler_angles({0, 90, 0});
        rig = scene().create("CameraP");
        cam = scene().create("Main Camera", rig);
        cam->add<eng::Camera>();
        follow = rig->add<eng::FollowCamera>();
        follow->target = dog;
        frames(1);
    }
    // Where the camera looks, flattened onto the ground.
    eng::Vec3 looking() const {
        eng::Vec3 f = eng::forward(cam->rotation());
        f.y = 0;
        return glm::normalize(f);
    }
};

TEST_F(FollowCameraTest, StartsBehindTheDogLookingTheWayItFaces) {
    const eng::Vec3 dog_forward = eng::forward(dog->rotation());
    EXPECT_GT(glm::dot(looking(), dog_forward), 0.99f);
    const eng::Vec3 to_cam = cam->position() - dog->position();
    // The dog faces +x from x = 4, so the camera has to be at x below 1.
    EXPECT_LT(glm::dot(to_cam, dog_forward), -3);  // behind
    EXPECT_GT(to_cam.y, 1);                        // above
    // The arm is measured from the rig, not from the dog's own position.
    EXPECT_NEAR(glm::length(cam->position() - rig->position()), follow->distance, 1e-3f);
}

TEST_F(FollowCameraTest, CatchesUpWithTheDogAndNeverMovesIt) {
    dog->set_position({10, 0, 2});
    // The rig eases towards the dog, so it gets many frames and a small tolerance. The dog's own
    // pose is compared afterwards because following must not write to its target.
    frames(120);
    EXPECT_NEAR(rig->position().x, 10, 0.05f);
    EXPECT_EQ(dog->position(), eng::Vec3(10, 0, 2));
    EXPECT_FLOAT_EQ(dog->euler_angles().y, 90);
}

TEST_F(FollowCameraTest, RightMouseOrbitsAndPlainMouseDoesNot) {
    const float yaw = follow->yaw;
    engine->input.set_axis("Mouse X", 2);
    frames(1);
    EXPECT_FLOAT_EQ(follow->yaw, yaw);
    engine->input.set_mouse_button(1, true);
    frames(1);
    // The mouse axis counts as a movement for the frame, not as a speed: an axis of 2 in one frame
    // turns the rig by twice mouse_speed, with no frame time in it.
    EXPECT_FLOAT_EQ(follow->yaw, yaw + 2 * follow->mouse_speed);
}

TEST_F(FollowCameraTest, RightStickOrbitsAndPitchStaysInItsBand) {
    const float yaw = follow->yaw;
    engine->input.set_axis("Look X", 1);
    engine->input.set_axis("Look Y", 1);
    frames(60);
    // The stick is a speed in degrees a second, and 60 frames make about one second. The 3 degrees
    // allow for a frame more or less.
    EXPECT_NEAR(follow->yaw, yaw + follow->stick_speed, 3);
    // A held stick stops exactly at the band's ends, 70 at the top and 5 at the bottom, so the
    // values are compared as equal.
    EXPECT_FLOAT_EQ(follow->pitch, 70);
    engine->input.set_axis("Look Y", -1);
    frames(120);
    EXPECT_FLOAT_EQ(follow->pitch, 5);
}

// A dog that turns and walks on: the camera comes round behind it, unless
// the player has turned that off, when it keeps its heading and only follows.
TEST_F(FollowCameraTest, ComesRoundBehindAWalkingDogUnlessAutoTurnIsOff) {
    for (bool auto_turn : {true, false}) {
        follow->auto_turn = auto_turn;
        follow->snap();
        const float yaw = follow->yaw;  // behind the dog, which faces 90 degrees
        dog->set_euler_angles({0, 0, 0});
        for (int f = 0; f < 180; ++f) {
            dog->set_position(dog->position() + eng::Vec3(0, 0, 0.05f));
            frames(1);
        }
        if (auto_turn)
            EXPECT_LT(follow->yaw, yaw - 60) << "it never came round";
        else
            EXPECT_FLOAT_EQ(follow->yaw, yaw);
        EXPECT_NEAR(rig->position().z, dog->position().z, 0.5f) << auto_turn;
        dog->set_euler_angles({0, 90, 0});
    }
}

TEST_F(FollowCameraTest, KeepsTurningWhileTheGameIsPaused) {
    eng::set_time_scale(0);
    engine->input.set_axis("Look X", 1);
    frames(30);
    EXPECT_GT(follow->yaw, 45);
}

TEST_F(FollowCameraTest, WithoutATargetItStaysPut) {
    follow->target = nullptr;
    const eng::Vec3 at = rig->position();
    frames(10);
    EXPECT_EQ(rig->position(), at);
}

TEST(FindCamera, TheFirstActiveEnabledCameraIsTheOneLookedThrough) {
    auto e = make_test_engine();
    EXPECT_EQ(eng::find_camera(e->scene), nullptr);
    eng::Object* a = e->scene.create("A");
    eng::Camera* ca = a->add<eng::Camera>();
    eng::Object* b = e->scene.create("B");
    eng::Camera* cb = b->add<eng::Camera>();
    run_frames(*e, 1);
    // With both cameras on, the one created first wins.
    EXPECT_EQ(eng::find_camera(e->scene), ca);
    a->set_active(false);
    EXPECT_EQ(eng::find_camera(e->scene), cb);
    // Switching off the component hides a camera just as deactivating its object does, so both
    // ways are tried.
    cb->set_enabled(false);
    EXPECT_EQ(eng::find_camera(e->scene), nullptr);
}

// Unlike find_camera, which answers afresh, a lookup holds on to its last answer while that camera
// stays usable. An answer of none is not held: the next call searches again.
TEST(CameraLookup, KeepsItsCameraUntilItIsDestroyedOrOffThenFindsTheNext) {
    auto e = make_test_engine();
    eng::CameraLookup lookup;
    EXPECT_EQ(lookup.get(e->scene), nullptr);
    eng::Object* a = e->scene.create("A");
    eng::Camera* ca = a->add<eng::Camera>();
    eng::Object* b = e->scene.create("B");
    eng::Camera* cb = b->add<eng::Camera>();
    run_frames(*e, 1);
    EXPECT_EQ(lookup.get(e->scene), ca);  // found again after finding none
    a->set_active(false);
    EXPECT_EQ(lookup.get(e->scene), cb);
    a->set_active(true);
    // find_camera would return A's camera here, as A comes first and is active again.
    EXPECT_EQ(lookup.get(e->scene), cb);  // the one it holds is still on
    e->scene.destroy(b);
    run_frames(*e, 1);
    EXPECT_EQ(lookup.get(e->scene), ca);
    e->scene.destroy(a);
    run_frames(*e, 1);
    EXPECT_EQ(lookup.get(e->scene), nullptr);
}

}  // namespace

namespace {

TEST(FollowCameraCandidates, FollowsWhicheverDogIsOutAndStartsBehindANewOne) {
    auto e = make_test_engine();
    eng::Scene& s = e->scene;
    eng::Object* a = s.create("DogA");
    eng::Object* b = s.create("DogB");
    b->set_active(false);
    b->set_position({20, 0, 0});
    b->set_euler_angles({0, 180, 0});
    eng::Object* rig = s.create("CameraP");
    s.create("Main Camera", rig)->add<eng::Camera>();
    auto* f = rig->add<eng::FollowCamera>();
    // Given candidates and no target of its own, the camera picks the active one: A at first,
    // since B is off.
    f->candidates = {a, b};
    run_frames(*e, 2);
    // The rig's distance from the dog is the follow height, so that much is allowed for here.
    EXPECT_NEAR(glm::length(rig->position() - a->position()), f->height, 1e-3f);
    a->set_active(false);
    b->set_active(true);
    run_frames(*e, 1);
    EXPECT_NEAR(rig->position().x, 20, 1e-3f);  // snapped, not drifting across
    // 180 and -180 are the same heading, so the sign is dropped.
    EXPECT_NEAR(std::abs(f->yaw), 180, 1e-3f);
    eng::destroy(b);
    run_frames(*e, 3);  // nothing left to follow: it stays where it was
    EXPECT_NEAR(rig->position().x, 20, 1e-3f);
}

}  // namespace

namespace {

TEST(FollowCameraShared, AnotherControlsTurnOfTheRigIsKept) {
    auto e = make_test_engine();
    eng::Object* dog = e->scene.create("Dog");
    eng::Object* rig = e->scene.create("CameraP");
    e->scene.create("Main Camera", rig)->add<eng::Camera>();
    auto* f = rig->add<eng::FollowCamera>();
    f->target = dog;
    run_frames(*e, 2);
    const float before = f->yaw;
    // As the level's own mouse control does: a turn about the rig's vertical axis.
    rig->set_rotation(eng::euler({0, 30, 0}) * rig->rotation());
    run_frames(*e, 1);
    // The camera takes the outside turn into its own yaw. Had it kept its old value, its next
    // update would have turned the rig back.
    EXPECT_NEAR(f->yaw, before + 30, 0.5f);
    run_frames(*e, 5);
    // Five frames later the turn is still counted once, neither undone nor added again.
    EXPECT_NEAR(f->yaw, before + 30, 0.5f);
}

}  // namespace

namespace {

TEST(StickAxes, UpOnScreenIsAwayFromTheCameraWhicheverWayItLooks) {
    auto e = make_test_engine();
    eng::Object* cam = e->scene.create("Cam");
    cam->add<eng::Camera>();
    run_frames(*e, 1);
    struct Case {
        float yaw;
        eng::Vec2 up, right;  // world (x, z) of screen up and screen right
    };
    // At yaw 0 the camera looks along +z and screen right is world -x. In general up is (sin yaw,
    // cos yaw) and right is (-cos yaw, sin yaw), so yaw 90 gives (1, 0) and (0, 1).
    const Case cases[] = {{0, {0, 1}, {-1, 0}}, {90, {1, 0}, {0, 1}}, {180, {0, -1}, {1, 0}}};
    for (const Case& c : cases) {
        cam->set_euler_angles({25, c.yaw, 0});  // tipped down: only the heading counts
        const eng::Vec2 up = eng::stick_from_screen(e->scene, {0, 1});
        const eng::Vec2 right = eng::stick_from_screen(e->scene, {1, 0});
        EXPECT_NEAR(up.x, c.up.x, 1e-4f) << c.yaw;
        EXPECT_NEAR(up.y, c.up.y, 1e-4f) << c.yaw;
        EXPECT_NEAR(right.x, c.right.x, 1e-4f) << c.yaw;
        EXPECT_NEAR(right.y, c.right.y, 1e-4f) << c.yaw;
        // The two conversions undo each other, tried with a slanted input so that a swapped or
        // negated axis would show.
        const eng::Vec2 back =
            eng::stick_to_screen(e->scene, eng::stick_from_screen(e->scene, {0.3f, -0.6f}));
        EXPECT_NEAR(back.x, 0.3f, 1e-4f);
        EXPECT_NEAR(back.y, -0.6f, 1e-4f);
    }
}

struct WallCase {
    float gap;  // metres from the dog back to the wall's face
    float yaw;  // the dog's heading; 0 has its back to the wall
};

class CameraBeforeAWall : public EngineTest, public ::testing::WithParamInterface<WallCase> {};

// A 2.6 m wall behind the dog: once settled the camera keeps at least its
// shortest arm from the dog, tipped down no more than its most, and where the
// wall stands between them the renderer leaves it out (the line to the point
// looked at crosses it). It goes back to its full arm when the wall is gone.
TEST_P(CameraBeforeAWall, NeverDivesInAndTheWallBetweenIsLeftOut) {
    const WallCase c = GetParam();
    eng::Object* wall = scene().create("Wall");
    wall->set_position({0, 1.3f, -c.gap - 0.15f});
    wall->add<eng::BoxCollider>()->size = {20, 2.6f, 0.3f};
    eng::Object* dog = scene().create("Dog");
    dog->set_euler_angles({0, c.yaw, 0});
    eng::Object* rig = scene().create("CameraP");
    eng::Object* cam = scene().create("Main Camera", rig);
    cam->add<eng::Camera>();
    auto* follow = rig->add<eng::FollowCamera>();
    follow->target = dog;
    frames(120);
    const eng::Vec3 lo(-10, 0, -c.gap - 0.3f), hi(10, 2.6f, -c.gap);
    const eng::Vec3 eye = cam->position();
    EXPECT_GE(glm::length(eye - rig->position()), follow->min_distance - 1e-3f);
    EXPECT_LE(follow->lift(), follow->max_lift + 1e-3f);
    const bool between = eng::blocks_view(eye, rig->position(), lo, hi, 0);
    EXPECT_EQ(between, eng::blocks_view(eye, rig->position(), lo, hi, eng::kNearFocus))
        << "the wall hides the dog and stays in the picture";
    EXPECT_FLOAT_EQ(follow->pitch, 20);  // the player's own pitch is left alone
    wall->set_active(false);
    frames(300);
    EXPECT_NEAR(follow->arm(), follow->distance, 0.05f);
    EXPECT_NEAR(follow->lift(), 0, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraBeforeAWall,
                         ::testing::Values(WallCase{0.4f, 0}, WallCase{1.2f, 0}, WallCase{2.5f, 0},
                                           WallCase{1.0f, 35}, WallCase{0.6f, -60}, WallCase{8, 0}),
                         [](const auto& tp) {
                             return "gap" + test_name(tp.param.gap) + "_yaw" +
                                    test_name(tp.param.yaw);
                         });

}  // namespace
