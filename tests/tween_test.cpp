// Tweens: easing, turning, moving and scaling over time, loops, sequences
// with callbacks, scaled time and the death of a tween's object.
#include "engine/tween/tween.h"

#include <gmock/gmock.h>

#include "engine/engine.h"
#include "engine/object.h"
#include "support/test_support.h"

using ::testing::ElementsAre;

namespace {

class TweenTest : public EngineTest {
  protected:
    // The base class has already made the engine when this initialiser runs, so the scene can be
    // used here.
    eng::Object* obj = scene().create("Thing");
    eng::Tweens& tw() { return engine->tweens; }
    float x() const { return obj->position().x; }
};

constexpr float kFrame = 1.0f / 60.0f;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (eng::Ease e :
         {eng::Ease::Linear, eng::Ease::InQuad, eng::Ease::OutQuad, eng::Ease::InOutQuad,
          eng::Ease::InCubic, eng::Ease::OutCubic, eng::Ease::InOutCubic, eng::Ease::InOutSine}) {
        EXPECT_NEAR(eng::eased(e, 0), 0, 1e-6) << int(e);
        EXPECT_NEAR(eng::eased(e, 1), 1, 1e-6) << int(e);
        EXPECT_NEAR(eng::eased(e, 2), 1, 1e-6) << "beyond the end stays at the end";
    }
    // At half time the two curves fall on opposite sides of the straight line, which tells a slow
    // start from a fast one.
    EXPECT_LT(eng::eased(eng::Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(eng::eased(eng::Ease::OutQuad, 0.5f), 0.5f);
}

TEST_F(TweenTest, MoveReachesItsTargetInItsDurationAndStopsThere) {
    // Linear is asked for so that the half-way value can be worked out: 30 frames are 0.5 s, hence
    // x = 5.
    tw().move_to(obj, {10, 0, 0}, 1.0f).ease(eng::Ease::Linear);
    frames(30);
    EXPECT_NEAR(x(), 5, 0.01);
    frames(30);
    EXPECT_NEAR(x(), 10, 1e-4);
    EXPECT_EQ(tw().playing(), 0u);
    // Moved by hand after the end: a tween still holding on would pull x back to 10 within these
    // frames.
    obj->set_position({3, 0, 0});
    frames(5);
    EXPECT_FLOAT_EQ(x(), 3) << "a finished tween lets go of its object";
}

TEST_F(TweenTest, RotateTakesTheShortestWayToAWorldRotation) {
    eng::Object* parent = scene().create("Parent");
    parent->set_euler_angles({0, 90, 0});
    obj->set_parent(parent, true);
    // The parent is already turned by 90 degrees, so a goal wrongly taken as a local rotation
    // would miss.
    const eng::Quat goal = eng::euler({-90, 0, -120});
    tw().rotate_to(obj, goal, 1.0f);
    frames(60);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(obj->rotation(), goal)), 1, 1e-5);
    // Half way from 0 to 350 degrees of yaw is 355, not 175.
    eng::Object* b = scene().create("B");
    tw().rotate_to(b, eng::euler({0, 350, 0}), 1.0f).ease(eng::Ease::Linear);
    frames(30);
    EXPECT_NEAR(b->euler_angles().y, 355, 0.5);
}

TEST_F(TweenTest, ScaleWorksOnTheLocalScale) {
    eng::Object* parent = scene().create("Parent");
    parent->set_local_scale({2, 2, 2});
    obj->set_parent(parent, false);
    tw().scale_to(obj, {1.2f, 1.2f, 0}, 0.5f);
    frames(30);
    // The parent doubles every size, so a target taken as world scale would leave 0.6 here.
    EXPECT_NEAR(obj->local_scale().x, 1.2f, 1e-5);
    EXPECT_NEAR(obj->local_scale().z, 0, 1e-5);
}

TEST_F(TweenTest, FollowsTheTimeScaleAndHoldsStillWhilePaused) {
    tw().move_to(obj, {10, 0, 0}, 1.0f).ease(eng::Ease::Linear);
    eng::set_time_scale(0);
    frames(120);
    EXPECT_FLOAT_EQ(x(), 0);
    // At double speed 15 frames count as 0.5 s, half the move. The 120 paused frames must add
    // nothing to that.
    eng::set_time_scale(2);
    frames(15);
    EXPECT_NEAR(x(), 5, 0.01);
}

struct LoopCase {
    const char* name;
    eng::LoopKind kind;
    // How many one-way runs to play; -1 never ends.
    int loops;
    float seconds;
    float expected_x;
};

class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, EndsWhereItsLoopsLeaveIt) {
    const LoopCase& c = GetParam();
    tw().move_to(obj, {10, 0, 0}, 1.0f).ease(eng::Ease::Linear).loop(c.loops, c.kind);
    seconds(c.seconds);
    EXPECT_NEAR(x(), c.expected_x, 0.02) << c.name;
}

// Each run lasts 1 s over 10 units. At 1.25 s the second run is a quarter done: a restart stands
// at 2.5, a yoyo coming back at 7.5. At 100.5 s an endless yoyo has finished 100 runs, is back at
// 0 and half way out again, at 5. The 5 s cases look well after the last run has ended.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopTest,
    ::testing::Values(LoopCase{"restart jumps back", eng::LoopKind::Restart, 3, 1.25f, 2.5f},
                      LoopCase{"restart ends at the target", eng::LoopKind::Restart, 3, 5, 10},
                      LoopCase{"yoyo runs back", eng::LoopKind::Yoyo, 2, 1.25f, 7.5f},
                      LoopCase{"an even yoyo ends at the start", eng::LoopKind::Yoyo, 2, 5, 0},
                      LoopCase{"an odd yoyo ends at the target", eng::LoopKind::Yoyo, 3, 5, 10},
                      LoopCase{"forever keeps swinging", eng::LoopKind::Yoyo, -1, 100.5f, 5}),
    [](const auto& tp) {
        // gtest takes only letters, digits and "_" in a name, so the spaces of the case texts are
        // replaced.
        std::string n = tp.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(TweenTest, SequencePlaysItsPartsInOrderAndCallsBackBetweenThem) {
    std::vector<std::string> calls;
    eng::Tween slide = tw().move_to(obj, {4, 0, 0}, 0.5f);
    eng::Tween grow = tw().scale_to(obj, {2, 2, 2}, 0.5f);
    // The timeline is: slide until 0.5 s, the call, a wait until 0.75 s, grow until 1.25 s. The
    // checks below fall at 0.25, 0.70 and 1.25 s, so the second one lands inside the wait.
    tw().sequence()
        .then(slide)
        .then_call([&] { calls.push_back("arrived at " + std::to_string(int(x() + 0.5f))); })
        .then_wait(0.25f)
        .then(grow)
        .when_done([&] { calls.push_back("done"); });
    seconds(0.25);
    EXPECT_FLOAT_EQ(obj->local_scale().x, 1) << "the second part waits for the first";
    EXPECT_TRUE(calls.empty());
    seconds(0.45);
    EXPECT_THAT(calls, ElementsAre("arrived at 4"));
    EXPECT_FLOAT_EQ(obj->local_scale().x, 1) << "the wait holds the next part back";
    seconds(0.55);
    EXPECT_NEAR(obj->local_scale().x, 2, 1e-5);
    EXPECT_THAT(calls, ElementsAre("arrived at 4", "done"));
    EXPECT_EQ(tw().playing(), 0u);
}

TEST_F(TweenTest, AnAppendedTweenIsDrivenByItsSequenceOnly) {
    eng::Tween slide = tw().move_to(obj, {10, 0, 0}, 1.0f).ease(eng::Ease::Linear);
    tw().sequence().then(slide);
    // Only the sequence counts as playing; the tween handed to it no longer does.
    EXPECT_EQ(tw().playing(), 1u);
    frames(30);
    // Driven by both the engine and the sequence, it would already be at 10.
    EXPECT_NEAR(x(), 5, 0.01) << "not advanced twice a frame";
}

TEST_F(TweenTest, ALaterPartStartsFromWhereTheEarlierOneLeftTheObject) {
    // The highlight's pattern: settle at 1, then pulse to 1.2 and back, forever.
    eng::Tween settle = tw().scale_to(obj, {1, 1, 0}, 0.3f);
    eng::Tween pulse = tw().scale_to(obj, {1.2f, 1.2f, 0}, 1.2f)
                           .ease(eng::Ease::Linear)
                           .loop(10000, eng::LoopKind::Yoyo);
    eng::Sequence seq = tw().sequence();
    seq.then(settle).then(pulse);
    // Settling ends at 0.3 s and one run of the pulse takes 1.2 s, so this is its first peak. The
    // next 1.2 s bring it down again, and 0.6 s more is half way up, at 1.1.
    seconds(0.3 + 1.2);
    EXPECT_NEAR(obj->local_scale().x, 1.2f, 0.01);
    seconds(1.2);
    EXPECT_NEAR(obj->local_scale().x, 1.0f, 0.01) << "back down to where the pulse began";
    seconds(0.6);
    EXPECT_NEAR(obj->local_scale().x, 1.1f, 0.01);
    EXPECT_TRUE(seq.playing());
}

TEST_F(TweenTest, AYoyoSequenceRunsItsPartsBackwardsOnTheWayBack) {
    std::vector<float> seen;
    eng::Tween a = tw().move_to(obj, {2, 0, 0}, 0.5f).ease(eng::Ease::Linear);
    eng::Tween b = tw().move_to(obj, {6, 0, 0}, 0.5f).ease(eng::Ease::Linear);
    // Forward, a goes from 0 to 2 by 0.5 s and b from 2 to 6 by 1 s. On the way back b returns to
    // 2 by 1.5 s and a to 0 by 2 s, so b must remember the 2 it started from.
    tw().sequence()
        .then(a)
        .then_call([&] { seen.push_back(x()); })
        .then(b)
        .loop(2, eng::LoopKind::Yoyo);
    seconds(1.0);
    EXPECT_NEAR(x(), 6, 0.01);
    seconds(0.5);
    EXPECT_NEAR(x(), 2, 0.05) << "b runs back first";
    seconds(0.6);
    EXPECT_NEAR(x(), 0, 1e-4);
    ASSERT_EQ(seen.size(), 2u) << "the callback is passed on both ways";
    EXPECT_NEAR(seen[1], 2, 0.05);
}

TEST_F(TweenTest, DiesWithItsObjectAndCanBeKilled) {
    eng::Tween t = tw().move_to(obj, {10, 0, 0}, 1.0f);
    eng::destroy(obj);
    // The handle outlives the object: it can still be asked and answers that nothing plays.
    frames(2);
    EXPECT_FALSE(t.playing());
    EXPECT_EQ(tw().playing(), 0u);

    eng::Object* b = scene().create("B");
    bool done = false;
    eng::Tween k = tw().move_to(b, {10, 0, 0}, 1.0f).when_done([&] { done = true; });
    frames(10);
    // Killing leaves the object where it is, part of the way along, rather than sending it to the
    // target.
    k.kill();
    const float stopped = b->position().x;
    frames(60);
    EXPECT_FLOAT_EQ(b->position().x, stopped);
    EXPECT_FALSE(done) << "a killed tween does not report done";
}

TEST_F(TweenTest, AZeroDurationTweenSnapsAtOnce) {
    // With no length there is no fraction of time to ease over, so the target must be reached
    // outright in a single frame.
    tw().move_to(obj, {3, 0, 0}, 0);
    frames(1);
    EXPECT_FLOAT_EQ(x(), 3);
}

TEST_F(TweenTest, ADoneCallbackMayStartTheNextTween) {
    // The callback adds a tween to the same set whose tween is just ending, on the same object.
    tw().move_to(obj, {1, 0, 0}, 0.25f).when_done([&] {
        tw().move_to(obj, {5, 0, 0}, 0.25f).ease(eng::Ease::Linear);
    });
    // The extra frame makes sure the first move is over. The one tween playing is then the second,
    // which needs 0.25 s and gets 0.3 s more.
    seconds(0.25 + kFrame);
    EXPECT_EQ(tw().playing(), 1u);
    seconds(0.3);
    EXPECT_NEAR(x(), 5, 1e-4);
}

}  // namespace
