/*
 * Checks that moving objects are drawn between their last two fixed-step positions while their own
 * positions stay untouched. The engine's physics step is replaced by a hook that records the
 * scene's poses, and after each engine frame the history is told the frame time so it can work out
 * how far into the next step it is. Only then is a drawn position read, so tests advance through
 * the fixture's frame() and not through the engine directly.
 */
#include "engine/render/pose_history.h"

#include <gtest/gtest.h>

#include "engine/object.h"
#include "engine/render/mesh_renderer.h"
#include "support/test_support.h"

namespace {

// Moves its object one metre along x in every fixed step, as a body would.
class Stepper : public eng::ComponentOf<Stepper> {
  public:
    void on_fixed_update() override {
        object()->set_position(object()->position() + eng::Vec3(1, 0, 0));
    }
};

class PoseHistoryTest : public EngineTest {
  protected:
    eng::PoseHistory poses;
    eng::Object* body = nullptr;
    void SetUp() override {
        engine->physics_step = [this](float) { poses.record_step(scene()); };
        body = scene().create("Body");
        body->add<eng::MeshRenderer>();
        body->add<Stepper>();
    }
    void frame(float dt) {
        engine->frame(dt);
        poses.end_frame(engine->time.delta, engine->time.fixed_delta, engine->max_fixed_steps);
    }
    float drawn_x(const eng::Object& o) const { return poses.world(o)[3].x; }
};

TEST_F(PoseHistoryTest, DrawsBetweenTheLastTwoStepsByTheTimeIntoTheNext) {
    const float step = engine->time.fixed_delta;
    frame(step);  // the stepper starts
    const float x0 = body->position().x;
    frame(step * 2);     // two steps: x0 + 1, then x0 + 2
    frame(step * 0.5f);  // no step, half way into the next
    EXPECT_NEAR(poses.alpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(drawn_x(*body), x0 + 1.5f, 1e-3f);
    // Half a step plus a quarter makes 0.75 of the way from x0 + 1 to x0 + 2, hence x0 + 1.75.
    frame(step * 0.25f);
    EXPECT_NEAR(drawn_x(*body), x0 + 1.75f, 1e-3f);
    EXPECT_FLOAT_EQ(body->position().x, x0 + 2);  // the body itself is where physics put it
}

TEST_F(PoseHistoryTest, SomethingMovedOutsideTheStepsIsDrawnWhereItIs) {
    const float step = engine->time.fixed_delta;
    frame(step * 2);
    body->set_position({7, 0, 0});  // a teleport by a frame update
    // No step runs here, so blending the recorded poses would draw the body far from 7.
    frame(step * 0.5f);
    EXPECT_FLOAT_EQ(drawn_x(*body), 7);
}

TEST_F(PoseHistoryTest, StillAndNewObjectsAreDrawnWhereTheyAre) {
    eng::Object* box = scene().create("Box");
    box->add<eng::MeshRenderer>();
    box->set_position({3, 0, 0});
    EXPECT_FLOAT_EQ(drawn_x(*box), 3);  // never seen at a step
    frame(engine->time.fixed_delta * 1.5f);
    EXPECT_FLOAT_EQ(drawn_x(*box), 3);
}

TEST_F(PoseHistoryTest, FrozenTimeHoldsThePicture) {
    const float step = engine->time.fixed_delta;
    // Leaves half a step over, so a blend is in progress when time stops.
    frame(step * 2.5f);
    const float x = drawn_x(*body);
    eng::set_time_scale(0);
    for (int i = 0; i < 5; ++i) frame(step);
    EXPECT_FLOAT_EQ(drawn_x(*body), x);
}

TEST_F(PoseHistoryTest, DestroyedObjectsAreForgotten) {
    const float step = engine->time.fixed_delta;
    frame(step);
    eng::destroy(body);
    frame(step);
    frame(step);
    // A new object may get the destroyed one's address, and a leftover entry would then draw it in
    // the wrong place.
    eng::Object* other = scene().create("Other");
    other->add<eng::MeshRenderer>();
    other->set_position({-4, 0, 0});
    EXPECT_FLOAT_EQ(drawn_x(*other), -4);
}

}  // namespace
