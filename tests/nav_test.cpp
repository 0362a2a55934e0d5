// Navigation: the walkable area, agents walking over it, and the AI brain
// that makes characters wander or seek, enabled and disabled.
#include <gmock/gmock.h>

#include "engine/engine.h"
#include "engine/nav/ai_controller.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_area.h"
#include "engine/object.h"
#include "support/test_support.h"

namespace {

// An L of ground: a 10 by 4 strip along x and a 4 by 10 strip along z,
// with the area object standing at (100, 0, 0).
class NavTest : public EngineTest {
  protected:
    // The scene owns all three; SetUp fills them afresh for each test.
    eng::NavArea* area = nullptr;
    eng::Object* walker = nullptr;
    eng::NavAgent* agent = nullptr;

    void SetUp() override {
        eng::Object* ground = scene().create("Ground");
        ground->set_position({100, 0, 0});
        area = ground->add<eng::NavArea>();
        // In world terms the strips cover x 100 to 110 with z 0 to 4, and x 100 to 104 with z 0 to
        // 10. They overlap in a 4 by 4 corner.
        area->rects = {{{0, 0}, {10, 4}}, {{0, 0}, {4, 10}}};
        walker = scene().create("Walker");
        // The walker starts inside that corner, half a metre up, so a test can tell whether its
        // height was kept.
        walker->set_position({101, 0.5f, 1});
        agent = walker->add<eng::NavAgent>();
        agent->speed = 2;
    }
    eng::Vec3 pos() const { return walker->position(); }
};

TEST_F(NavTest, AreaKnowsItsGroundAndTheNearestPointOnIt) {
    // Relative to the area object this is (9, 3), inside the x strip; the height of 5 does not
    // count.
    EXPECT_TRUE(area->contains({109, 5, 3}));
    EXPECT_TRUE(area->contains({102, 0, 9}));
    EXPECT_FALSE(area->contains({108, 0, 8})) << "the corner of the L is not ground";
    EXPECT_FALSE(area->contains({5, 0, 1})) << "rectangles follow the area object";
    const eng::Vec3 n = area->nearest({108, 7, 9});  // 4 from the z strip, 5 from the x strip
    EXPECT_NEAR(n.x, 104, 1e-4);
    EXPECT_NEAR(n.z, 9, 1e-4);
    EXPECT_FLOAT_EQ(n.y, 7) << "the height is not the area's business";
}

TEST_F(NavTest, RandomPointsAreAlwaysOnTheGroundAndNearWhenAsked) {
    for (int i = 0; i < 300; ++i) {
        const eng::Vec3 p = area->random_point(engine->random, {101, 0, 1});
        ASSERT_TRUE(area->contains(p)) << p.x << "," << p.z;
        // A circle of 1.5 round this point reaches past the edges 1 away, so the point has to
        // satisfy both the ground and the radius.
        const eng::Vec3 q = area->random_point(engine->random, {101, 0, 1}, 1.5f);
        ASSERT_TRUE(area->contains(q));
        ASSERT_LE(glm::distance(eng::Vec2(q.x, q.z), eng::Vec2(101, 1)), 1.5f + 1e-4);
    }
}

TEST_F(NavTest, AgentWalksAtItsSpeedFacingTheWayItGoesAndStops) {
    agent->set_destination({109, 0, 1});
    frames(60);
    EXPECT_NEAR(pos().x, 103, 0.05) << "2 m/s for one second";
    EXPECT_FLOAT_EQ(pos().y, 0.5f) << "the height is left alone";
    EXPECT_NEAR(eng::forward(walker->rotation()).x, 1, 1e-3);
    // The whole way is 8 m, 4 s at this speed; 300 frames in all leave a second to spare.
    frames(240);
    EXPECT_TRUE(agent->arrived());
    EXPECT_NEAR(pos().x, 109, agent->stopping_distance + 1e-3);
}

TEST_F(NavTest, AgentNeverStepsOffTheGround) {
    agent->set_destination({130, 0, 30});  // far off: the nearest ground is the L's end
    for (int i = 0; i < 600; ++i) {
        // Looking after every single frame catches a short cut across the missing corner, which
        // the end position would not show.
        frames(1);
        ASSERT_TRUE(area->contains(pos())) << "frame " << i;
    }
}

TEST_F(NavTest, DisabledAgentStandsStillAndStepsBackOnWhenEnabled) {
    agent->set_destination({109, 0, 1});
    frames(10);
    agent->set_enabled(false);
    const eng::Vec3 held = pos();
    frames(60);
    EXPECT_EQ(pos(), held);
    walker->set_position({108, 3, 9});  // carried off and dropped beside the ground
    // Enabling alone must put the walker back on the ground: no frame runs before the check. Only
    // x and z may change.
    agent->set_enabled(true);
    EXPECT_TRUE(area->contains(pos()));
    EXPECT_FLOAT_EQ(pos().y, 3);
}

TEST_F(NavTest, BrainWandersFromStopToStopOnTheGround) {
    eng::AiController* ai = walker->add<eng::AiController>();
    // Equal limits make every pause exactly half a second.
    ai->pause_min = ai->pause_max = 0.5f;
    std::set<std::pair<int, int>> visited;
    for (int i = 0; i < 60 * 30; ++i) {
        frames(1);
        ASSERT_TRUE(area->contains(pos()));
        // Positions are cut down to whole metres, so the set counts the one-metre squares entered
        // during 30 seconds.
        visited.insert({int(pos().x), int(pos().z)});
    }
    EXPECT_GT(visited.size(), 5u) << "it gets about";
}

TEST_F(NavTest, BrainSeeksItsTargetAndGoesQuietWhenDisabled) {
    eng::Object* bone = scene().create("Bone");
    bone->set_position({109, 0, 3});
    eng::AiController* ai = walker->add<eng::AiController>();
    ai->mode = eng::AiController::Mode::Seek;
    ai->target = bone;
    frames(60 * 6);
    // The bone lies at height 0, but the walker keeps its own 0.5, so that is the height to
    // compare with.
    EXPECT_LT(glm::distance(pos(), eng::Vec3(109, 0.5f, 3)), 0.3f);
    bone->set_position({102, 0, 9});
    ai->set_enabled(false);
    EXPECT_FALSE(agent->has_destination()) << "disabling the brain stops the walk";
    const eng::Vec3 held = pos();
    frames(120);
    EXPECT_EQ(pos(), held);
    ai->set_enabled(true);
    // The straight line to the bone leaves the ground. Round the inner corner at (104, 4) it is
    // about 10.5 m, a little over 5 s of walking.
    frames(60 * 8);
    EXPECT_LT(glm::distance(pos(), eng::Vec3(102, 0.5f, 9)), 0.3f) << "it resumes the chase";
}

}  // namespace
