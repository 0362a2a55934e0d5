// The obstacle that knocks the dog out: the speed that counts (with real
// Bullet contacts), what the hit shows and hides, and the 2.5 s stun.
#include "level/collion_check.h"

#include <gmock/gmock.h>

#include "engine/animal/animal_controller.h"
#include "engine/physics/collision.h"
#include "support/mini_level.h"

namespace {

using eng::Vec3;

// Hits the dog in two ways: real physics, with the dog running into a box, and direct calls to
// on_collision_begin with a Collision whose velocity is exact. The stun is read from the
// animator's "hit" flag, and its side effects from the controls, the score text, the joystick and
// the effect object. The timing tests let seconds pass and check when these change back, also
// across a pause and with two hits overlapping.
class StunTest : public MiniLevel {
  protected:
    StunTest() { stored_chapter = 9; }

    eng::Object* obstacle(Vec3 at) {
        eng::Object* o = scene().create("Vacuum");
        o->set_position(at);
        o->add<eng::BoxCollider>()->size = {1, 2, 3};
        o->add<Collion_check>();
        return o;
    }
    // Found by position, so the effect has to stay the first child of PlayerCollider.
    eng::Object* hit_fx() { return dog->find("PlayerCollider")->child(0); }
    eng::Animator* anim() { return dog->get<eng::Animator>(); }
    bool stunned() { return anim()->get_bool("hit"); }
    // The dog running along +x at `speed`, by its joystick.
    void run(float speed) {
        auto* c = dog->get<eng::AnimalController>();
        c->set_running(true);
        // The axis is the wanted share of run_speed: were run_speed 8, a speed of 6 would need
        // 0.75.
        gh->joystick->get<eng::Joystick>()->set_axis({speed / c->run_speed, 0});
    }
};

// The relative speed as Bullet measures it, against the 4.9 line.
class SpeedTest : public StunTest, public testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(SpeedTest, RunningIntoTheObstacle) {
    obstacle({2.5f, 0.5f, 0});
    run(GetParam().first);
    seconds(1);
    EXPECT_EQ(stunned(), GetParam().second);
    EXPECT_EQ(gh->ComboScore->text == "Hit Hard", GetParam().second);
}

// 4.8 and 5.0 lie 0.1 either side of the line, which leaves room for the simulation; the exact
// edge is tested below without physics.
INSTANTIATE_TEST_SUITE_P(Speeds, SpeedTest,
                         testing::Values(std::pair{4.8f, false}, std::pair{5.0f, true},
                                         std::pair{6.0f, true}, std::pair{2.0f, false}),
                         [](const auto& tp) { return "At" + test_name(tp.param.first); });

TEST_F(StunTest, FloatFourPointNineIsAboveTheLine) {
    Collion_check* c = obstacle({5, 0, 5})->get<Collion_check>();
    eng::Collider* player = dog->find("PlayerCollider")->get<eng::Collider>();
    // The float nearest to 4.9 is about 4.9000001, a little over the decimal 4.9, so it counts as
    // above the line while 4.89999 does not.
    for (auto [speed, stuns] : {std::pair{4.89999f, false}, std::pair{4.9f, true}}) {
        // Cleared so that each speed starts from a dog that is not stunned.
        anim()->set_bool("hit", false);
        c->on_collision_begin(eng::Collision{player, {0, 0, speed}, {}, {}});
        EXPECT_EQ(stunned(), stuns) << speed;
    }
}

TEST_F(StunTest, OnlyThePlayerColliderIsStunned) {
    Collion_check* c = obstacle({5, 0, 5})->get<Collion_check>();
    // 9 is far over the line, so only the choice of collider, the dog's own capsule, can explain
    // why nothing happens.
    c->on_collision_begin(eng::Collision{dog->get<eng::CapsuleCollider>(), {9, 0, 0}, {}, {}});
    EXPECT_FALSE(stunned());
    EXPECT_TRUE(gh->Controls->active_self());
}

TEST_F(StunTest, HitShowsItselfAndTakesTheControlsForTwoAndAHalfSeconds) {
    obstacle({2.5f, 0.5f, 0});
    auto* stick = gh->joystick->get<eng::Joystick>();
    run(6);
    // Counted beforehand, so that the check below sees just the one sound this hit adds.
    const int hits = plays_of("hit");
    // One frame at a time, so the checks below look at the moment the stun begins and the waits
    // count from there.
    for (int i = 0; i < 60 && !stunned(); ++i) frames(1);
    ASSERT_TRUE(stunned());
    EXPECT_TRUE(hit_fx()->active_self());
    EXPECT_FALSE(gh->Controls->active_self());
    EXPECT_EQ(gh->ComboScore->text, "Hit Hard");
    EXPECT_EQ(gh->ComboScore->color, eng::Vec4(1, 0, 0, 1));
    EXPECT_EQ(gh->ComboScore->object()->get<eng::Animator>()->layers[0].plays, 1);
    // run() left the stick pushed over, so a zero here means the hit itself let go of it.
    EXPECT_EQ(stick->axis(), eng::Vec2(0, 0));
    EXPECT_EQ(gh->joystick->child(0)->local_position(), Vec3(0));
    EXPECT_EQ(plays_of("hit"), hits + 1);

    seconds(0.3);
    gh->Controls->set_active(true);  // shown again by something else meanwhile
    seconds(0.25);
    EXPECT_FALSE(gh->Controls->active_self()) << "hidden again at 0.5 s";
    // 0.3 + 0.25 + 1.9 = 2.45 s is just short of the 2.5 s stun; the 0.1 s after it passes the
    // end.
    seconds(1.9);
    EXPECT_TRUE(stunned());
    seconds(0.1);
    EXPECT_FALSE(stunned());
    EXPECT_FALSE(hit_fx()->active_self());
    EXPECT_TRUE(gh->Controls->active_self());
    EXPECT_EQ(gh->ComboScore->color, eng::Vec4(1, 0, 0, 1)) << "the colour stays red";
}

TEST_F(StunTest, StunWaitsWhileTheGameIsPaused) {
    Collion_check* c = obstacle({5, 0, 5})->get<Collion_check>();
    c->on_collision_begin(
        eng::Collision{dog->find("PlayerCollider")->get<eng::Collider>(), {6, 0, 0}, {}, {}});
    gh->pause();
    // Twice the length of the stun, so it would be over if paused time counted.
    seconds(5);
    EXPECT_TRUE(stunned());
    gh->resume();
    seconds(2.6);
    EXPECT_FALSE(stunned());
}

TEST_F(StunTest, EachHitRunsItsOwnStunAndTheFirstToEndGivesTheControlsBack) {
    Collion_check* c = obstacle({5, 0, 5})->get<Collion_check>();
    const eng::Collision hard{dog->find("PlayerCollider")->get<eng::Collider>(), {6, 0, 0}, {}, {}};
    c->on_collision_begin(hard);
    seconds(1);
    c->on_collision_begin(hard);
    // 2.55 s after the first hit but only 1.55 s after the second.
    seconds(1.55);
    EXPECT_TRUE(gh->Controls->active_self()) << "the first stun is over";
    EXPECT_FALSE(stunned());
    // Set by hand because the first stun's end has cleared it. The second is due at 1 + 2.5 = 3.5
    // s, and the next wait reaches 3.55 s.
    anim()->set_bool("hit", true);
    seconds(1);
    EXPECT_FALSE(stunned()) << "the second stun ends on its own clock";
    EXPECT_TRUE(gh->Controls->active_self());
}

}  // namespace
