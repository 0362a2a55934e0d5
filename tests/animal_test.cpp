// The animal locomotion controller and its on-screen joystick, on real
// physics: walking, running, turning, jumping, steps and slopes.
#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/animal/animal_controller.h"
#include "engine/animal/joystick.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "support/test_support.h"

namespace {

using eng::Vec3;

// Walks a dog about on simulated physics and checks where it ends up. SetUp builds a floor whose
// top is at height 0, a joystick with its knob, and a dog with body, capsule, animator and
// controller. Tests steer through the stick or the controller, let time run, then read position,
// heading or animator parameters. Stick right moves the dog along +x and stick up along +z.
class AnimalTest : public EngineTest {
  protected:
    eng::Object* dog = nullptr;
    eng::AnimalController* ctl = nullptr;
    eng::Joystick* stick = nullptr;

    void SetUp() override {
        block("Floor", {40, 1, 40}, {0, -0.5f, 0});
        eng::Object* pad = scene().create("Joystick");
        // The knob has to be the pad's first child: the joystick test reads its place through
        // child(0).
        scene().create("Knob", pad);
        stick = pad->add<eng::Joystick>();
        dog = scene().create("Dog");
        auto* body = dog->add<eng::RigidBody>();
        body->set_mass(20);
        // Physics may not tip the capsule over; turning is left to the controller.
        body->set_freeze_rotation(true);
        // With no friction of its own, the dog needs the controller to keep it from sliding down a
        // slope.
        body->set_friction(0);
        auto* c = dog->add<eng::CapsuleCollider>();
        c->radius = 0.3f;
        c->height = 0.9f;
        // Half the height of 0.9, so the capsule's lowest point is at the object's origin and
        // position().y is the height of the feet.
        c->set_center({0, 0.45f, 0});
        dog->add<eng::Animator>();
        ctl = dog->add<eng::AnimalController>();
        ctl->joystick = stick;
        // Lets the dog settle on the floor before a test measures anything.
        seconds(0.5);
    }
    eng::Object* block(const char* name, Vec3 size, Vec3 centre, Vec3 euler = Vec3(0)) {
        eng::Object* o = scene().create(name);
        o->set_position(centre);
        o->set_euler_angles(euler);
        o->add<eng::BoxCollider>()->size = size;
        return o;
    }
    float yaw() {
        // Taking x before z gives 0 degrees when facing +z and 90 when facing +x.
        const Vec3 f = eng::forward(dog->rotation());
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

TEST_F(AnimalTest, JoystickKeepsInsideTheCircleAndMovesItsKnob) {
    // The length is 5, so the axis is cut to (0.6, 0.8), which puts the knob at 0.6 of its range.
    stick->set_axis({3, 4});
    EXPECT_NEAR(glm::length(stick->axis()), 1.0f, 1e-5f);
    EXPECT_NEAR(stick->object()->child(0)->local_position().x, 0.6f * stick->handle_range, 1e-3f);
    stick->drag({30, 0});
    EXPECT_NEAR(stick->axis().x, 0.5f, 1e-5f);
    stick->release();
    EXPECT_EQ(stick->axis(), eng::Vec2(0));
    EXPECT_EQ(stick->object()->child(0)->local_position(), Vec3(0));
}

TEST_F(AnimalTest, StandsStillWithoutInput) {
    const Vec3 at = dog->position();
    seconds(2);
    EXPECT_NEAR(glm::length(dog->position() - at), 0.0f, 0.01f);
    EXPECT_TRUE(ctl->grounded());
    EXPECT_FLOAT_EQ(dog->get<eng::Animator>()->get_float("speed"), 0.0f);
}

TEST_F(AnimalTest, WalksWhereTheStickPointsAndTurnsToFaceIt) {
    stick->set_axis({1, 0});
    seconds(1);
    // One second at walking speed; the tolerance leaves room for getting under way.
    EXPECT_NEAR(dog->position().x, ctl->walk_speed * 1.0f, 0.2f);
    EXPECT_NEAR(dog->position().z, 0.0f, 0.05f);
    EXPECT_NEAR(yaw(), 90.0f, 1.0f);
    EXPECT_TRUE(dog->get<eng::Animator>()->get_bool("walk"));
    EXPECT_FALSE(dog->get<eng::Animator>()->get_bool("run"));
}

TEST_F(AnimalTest, RunsFasterAfterTheRunButtonAndHalfTiltIsHalfSpeed) {
    ctl->toggle_run();
    stick->set_axis({0, 0.5f});
    seconds(1);
    EXPECT_NEAR(dog->position().z, ctl->run_speed * 0.5f, 0.2f);
    EXPECT_FLOAT_EQ(dog->get<eng::Animator>()->get_float("speed"), 2.0f);
    ctl->toggle_run();
    EXPECT_FALSE(ctl->running());
}

TEST_F(AnimalTest, JumpsFromTheGroundOnlyAndComesBack) {
    ctl->jump();
    frames(10);
    EXPECT_GT(dog->position().y, 0.5f);
    EXPECT_FALSE(ctl->grounded());
    ctl->jump();  // in the air: nothing more
    frames(1);
    // A second jump would bring the upward speed back near jump_speed. Eleven frames of gravity
    // must have taken more than 1.5 off it instead.
    EXPECT_LT(dog->get<eng::RigidBody>()->velocity().y, ctl->jump_speed - 1.5f);
    seconds(2);
    EXPECT_NEAR(dog->position().y, 0.0f, 0.03f);
    EXPECT_TRUE(ctl->grounded());
}

TEST_F(AnimalTest, ClimbsALowStepButNotAWall) {
    // The top is at 0.2 and the step reaches from z 1 to 5.5, where the wall's near face stands.
    block("Step", {4, 0.2f, 4.5f}, {0, 0.1f, 3.25f});
    block("Wall", {4, 0.6f, 1}, {0, 0.5f, 6});  // on the step, twice as high as a step
    stick->set_axis({0, 1});
    seconds(2);
    EXPECT_NEAR(dog->position().y, 0.2f, 0.05f) << "up on the step";
    EXPECT_LT(dog->position().z, 5.5f) << "held at the wall";
    // Far beyond the step's edge at z 1, so the dog was stopped by the wall and not by the step.
    EXPECT_GT(dog->position().z, 4.5f);
}

TEST_F(AnimalTest, WalksUpARampAndStandsOnItWithoutSliding) {
    // A 20 degree ramp rising towards +z.
    block("Ramp", {4, 0.2f, 6}, {0, 0.8f, 4}, {-20, 0, 0});
    stick->set_axis({0, 1});
    seconds(1.2);
    stick->release();
    // Time to come to rest before the reference position is taken.
    seconds(0.3);
    const Vec3 at = dog->position();
    // Proves the dog is up on the ramp; on the flat floor, standing still would show nothing.
    EXPECT_GT(at.y, 0.5f);
    seconds(2);
    EXPECT_NEAR(glm::length(dog->position() - at), 0.0f, 0.03f);
}

}  // namespace
