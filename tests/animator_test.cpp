// Animation parameters and states as data.
#include "engine/anim/animator.h"

#include <gmock/gmock.h>

#include "support/test_support.h"

namespace {

// Plays named states on two layers of one animator and reads back states, times and parameters.
// Layer 0 has a two-second looping idle and a half-second jump that does not loop; layer 1 has
// wave alone. Time moves as frames run, sixty to a second, and normalized_time is the share of the
// state's length.
class AnimatorTest : public EngineTest {
  protected:
    eng::Animator* anim = nullptr;
    void SetUp() override {
        anim = scene().create("Dog")->add<eng::Animator>();
        anim->add_state("idle", 2.0f).add_state("jump", 0.5f, false);
        anim->add_state("wave", 1.0f, true, 1);
    }
};

TEST_F(AnimatorTest, ParametersReadBackAndDefaultToNothing) {
    EXPECT_FALSE(anim->get_bool("hit"));
    EXPECT_EQ(anim->get_int("pose"), 0);
    anim->set_bool("hit", true);
    anim->set_float("speed", 1.5f);
    anim->set_int("pose", 7);
    EXPECT_TRUE(anim->get_bool("hit"));
    EXPECT_FLOAT_EQ(anim->get_float("speed"), 1.5f);
    EXPECT_EQ(anim->get_int("pose"), 7);
}

TEST_F(AnimatorTest, LayerStartsInItsFirstStateAndLoops) {
    EXPECT_EQ(anim->state(0), "idle");
    frames(60);  // one second of a two-second loop
    EXPECT_NEAR(anim->normalized_time(0), 0.5f, 0.02f);
    // 150 frames in all are 2.5 seconds, or 1.25 loops, which wraps to 0.25.
    frames(90);
    EXPECT_NEAR(anim->normalized_time(0), 0.25f, 0.02f);
}

TEST_F(AnimatorTest, PlayFindsTheFirstLayerWithTheStateAndStartsWhereAsked) {
    // Layer -1 searches the layers, while 0 below looks in that layer alone.
    EXPECT_TRUE(anim->play("wave", -1, 0.25f));
    EXPECT_EQ(anim->state(1), "wave");
    EXPECT_FLOAT_EQ(anim->normalized_time(1), 0.25f);
    EXPECT_EQ(anim->state(0), "idle");
    EXPECT_FALSE(anim->play("wave", 0)) << "not on the base layer";
    EXPECT_FALSE(anim->play("fly"));
    EXPECT_EQ(anim->layers[1].plays, 1);
}

TEST_F(AnimatorTest, StateThatDoesNotLoopHoldsItsEnd) {
    anim->play("jump");
    frames(60);
    EXPECT_FLOAT_EQ(anim->normalized_time(0), 1.0f);
    // Playing the state it is already in starts it over.
    anim->play("jump");
    EXPECT_FLOAT_EQ(anim->normalized_time(0), 0.0f);
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsItsTimeAndFrozenTimeStopsIt) {
    anim->set_enabled(false);
    frames(30);
    EXPECT_FLOAT_EQ(anim->normalized_time(0), 0.0f);
    anim->set_enabled(true);
    eng::set_time_scale(0);
    frames(30);
    EXPECT_FLOAT_EQ(anim->normalized_time(0), 0.0f);
    // The time scale outlives this animator, so it is put back for later tests.
    eng::set_time_scale(1);
}

}  // namespace
