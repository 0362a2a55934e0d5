// The level's pickups and triggers: food, bones, coins, the gate and the
// booster with its rewarded video.
#include <gmock/gmock.h>

#include "engine/physics/rigid_body.h"
#include "level/bone_trigger.h"
#include "level/booster.h"
#include "level/coin_trigger.h"
#include "level/eat_trigger.h"
#include "level/front_door.h"
#include "level/score_of_breaking_object.h"
#include "services/mediation_settings.h"
#include "support/mini_level.h"

namespace {

// The game's own dog in a small level: its root is the "Animal" collider,
// its "PlayerCollider" child the "Player" one, with the eating effect as
// that child's second child.
class PickupsTest : public MiniLevel {
  protected:
    // Far from the dog, so that physics starts no trigger by itself. Most tests here call
    // on_trigger_begin by hand and count on being the only touch.
    static constexpr eng::Vec3 kAway{6, 0.3f, 6};
    eng::Collider* player = nullptr;
    eng::Collider* animal = nullptr;
    eng::Object* eat_fx = nullptr;
    eng::Animator* dog_anim = nullptr;

    // Set in the constructor because googletest runs it before SetUp, so the value is in place
    // when the level is built.
    PickupsTest() { stored_chapter = 9; }  // no objectives: the level never completes
    void SetUp() override {
        MiniLevel::SetUp();
        eng::Object* body = dog->find("PlayerCollider");
        player = body->get<eng::Collider>();
        eat_fx = body->child(1);
        animal = dog->get<eng::CapsuleCollider>();
        dog_anim = dog->get<eng::Animator>();
        // Every health figure below starts from 50: a meal makes it 60 and a bone 65.
        gh->playerHealth = 50;
        // Silent clips with known names, so plays_of can count which sound was asked for without
        // any sound files.
        gh->bone = eng::silent_clip("bone", 0.2f);
        gh->coin_sound = eng::silent_clip("coin", 0.2f);
    }
    // A pickup object with the parts the scene gives bones and boosters:
    // a mesh, a box trigger and a first child (its glow).
    // Away from the dog, so that only the test's own touches count.
    template <class T>
    T* pickup(const std::string& name) {
        eng::Object* o = scene().create(name);
        o->set_position(kAway);
        o->add<eng::MeshRenderer>();
        o->add<eng::BoxCollider>()->set_trigger(true);
        // The glow has to be the first child, because that is the one `spent` looks at.
        scene().create("Glow", o);
        // Added last, when the mesh, the trigger and the glow are already on the object for it to
        // find.
        return o->add<T>();
    }
    // The name given here is what the combo text shows, as in "Bone x1  +25", so the expected
    // strings below depend on it.
    ScoreOfBreakingObject* scores_as(eng::Object& o, const std::string& name, int score) {
        auto* sc = o.add<ScoreOfBreakingObject>();
        sc->name = name;
        sc->score = score;
        return sc;
    }
    // Used up means all three: mesh off, trigger off and glow hidden. The object itself may still
    // be active, and for bones it must be.
    bool spent(const eng::Object& o) {
        return !o.get<eng::MeshRenderer>()->enabled() && !o.get<eng::BoxCollider>()->enabled() &&
               !o.child(0)->active_self();
    }
};

// --- food ----------------------------------------------------------------------

TEST_F(PickupsTest, FoodHealsShowsTheMealAndTakesTheControlsForTwoSeconds) {
    auto* food = pickup<Eat_Trigger>("Food");
    auto* stick = gh->joystick->get<eng::Joystick>();
    // The stick is pushed and its knob moved off centre first; otherwise the two checks for zero
    // below would pass even if eating reset nothing.
    stick->set_axis({0.5f, 0.8f});
    gh->joystick->child(0)->set_local_position({20, 30, 0});
    food->on_trigger_begin(*player);
    EXPECT_FLOAT_EQ(gh->playerHealth, 60);
    EXPECT_TRUE(dog_anim->get_bool("eat"));
    EXPECT_TRUE(eat_fx->active_self());
    EXPECT_FALSE(gh->Controls->active_self());
    EXPECT_EQ(stick->axis(), eng::Vec2(0, 0));
    EXPECT_EQ(gh->joystick->child(0)->local_position(), eng::Vec3(0));
    EXPECT_EQ(plays_of("bone"), 1);
    // 1.9 and then 2.1 seconds after the bite, on either side of the two-second meal.
    seconds(1.9);
    EXPECT_FALSE(gh->Controls->active_self());
    seconds(0.2);
    EXPECT_TRUE(gh->Controls->active_self());
    EXPECT_FALSE(eat_fx->active_self());
    EXPECT_FALSE(dog_anim->get_bool("eat"));
    EXPECT_TRUE(food->object()->get<eng::BoxCollider>()->enabled()) << "food is never used up";
}

TEST_F(PickupsTest, FoodIsNotCappedAndOnlyThePlayerTagEats) {
    auto* food = pickup<Eat_Trigger>("Food");
    gh->playerHealth = 100;
    // The Animal collider goes first, while the health is still untouched, so the rise to 110 can
    // only come from the Player one.
    food->on_trigger_begin(*animal);
    EXPECT_FLOAT_EQ(gh->playerHealth, 100) << "the Animal collider does not eat";
    food->on_trigger_begin(*player);
    EXPECT_FLOAT_EQ(gh->playerHealth, 110);
}

TEST_F(PickupsTest, EatingTwiceWithinTwoSecondsShowsTheControlsWhenTheFirstEnds) {
    auto* food = pickup<Eat_Trigger>("Food");
    food->on_trigger_begin(*player);
    seconds(1);
    food->on_trigger_begin(*player);
    EXPECT_FLOAT_EQ(gh->playerHealth, 70);
    // Now 2.05 seconds after the first bite but only 1.05 after the second. The second meal does
    // not extend the first: each has a wait of its own, and the first to finish restores the
    // controls for both.
    seconds(1.05);
    EXPECT_TRUE(gh->Controls->active_self()) << "the first meal's end brings them back";
    EXPECT_FALSE(dog_anim->get_bool("eat"));
}

// --- bones ---------------------------------------------------------------------

TEST_F(PickupsTest, BoneScoresHealsVanishesAndSaysPowerUpASecondLater) {
    auto* bone = pickup<Bone_trigger>("Bone");
    scores_as(*bone->object(), "Bone", 25);
    BrokenCounters::plant = 1;  // a counter at 1 would praise any other kind
    gh->prase_text->text = "before";
    bone->on_trigger_begin(*player);
    EXPECT_EQ(gh->scoreCount, 25);
    EXPECT_FLOAT_EQ(gh->playerHealth, 65);
    EXPECT_EQ(gh->ComboScore->text, "Bone x1  +25");
    EXPECT_EQ(gh->prase_text->text, "before") << "a bone is never praised";
    EXPECT_TRUE(spent(*bone->object()));
    EXPECT_TRUE(bone->object()->active_self()) << "the object itself stays";
    EXPECT_TRUE(eat_fx->active_self());
    EXPECT_EQ(plays_of("bone"), 1);
    seconds(0.95);
    EXPECT_EQ(gh->ComboScore->text, "Bone x1  +25");
    // Crosses the one-second mark, from 0.95 to 1.05 seconds after the touch.
    seconds(0.1);
    EXPECT_EQ(gh->ComboScore->text, "Power Up");
    EXPECT_EQ(gh->ComboScore->color, eng::Vec4(1, 0, 0, 1));
    EXPECT_FALSE(eat_fx->active_self());
}

// --- coins ---------------------------------------------------------------------

TEST_F(PickupsTest, CoinScoresOnTheEffectSourceAndIsGoneAfterAFifthOfASecond) {
    engine->settings->set_int("XP", 40);
    auto* trigger = pickup<coin_trigger>("Coin");
    scores_as(*trigger->object(), "Coin", 10);
    // A Ref turns empty when its object is destroyed, so it can be asked at the end whether the
    // coin is gone. A raw pointer would be left dangling.
    eng::Ref<eng::Object> obj = trigger->object();
    trigger->on_trigger_begin(*player);
    EXPECT_EQ(gh->scoreCount, 10);
    EXPECT_EQ(gh->ComboScore->text, "Coin x1  +10");
    ASSERT_EQ(plays_of("coin"), 1);
    EXPECT_EQ(recorded_sound(*engine).played.back().source, "Sound");
    EXPECT_EQ(engine->settings->get_int("XP"), 40) << "the wallet is not touched";
    // A second "Player" touch within the 0.2 s scores again.
    trigger->on_trigger_begin(*player);
    EXPECT_EQ(gh->scoreCount, 20);
    EXPECT_EQ(gh->ComboScore->text, "Coin x2  +10");
    // Counted from the first touch: the coin is still there at 0.15 seconds and gone at 0.25. The
    // second touch came at the same moment, so it does not shift this.
    seconds(0.15);
    EXPECT_TRUE(obj);
    seconds(0.1);
    EXPECT_FALSE(obj);
}

TEST_F(PickupsTest, CoinIgnoresEverythingButThePlayerTag) {
    auto* trigger = pickup<coin_trigger>("Coin");
    scores_as(*trigger->object(), "Coin", 10);
    trigger->on_trigger_begin(*animal);
    seconds(0.5);
    EXPECT_EQ(gh->scoreCount, 0);
    EXPECT_TRUE(trigger->object()->active_self());
}

// --- the gate ------------------------------------------------------------------

class GateTest : public PickupsTest {
  protected:
    front_door* door = nullptr;
    eng::Object* gate = nullptr;
    eng::Collider* other = nullptr;
    void SetUp() override {
        PickupsTest::SetUp();
        eng::Object* o = scene().create("Doorway");
        o->set_position(kAway);
        o->add<eng::BoxCollider>()->set_trigger(true);
        door = o->add<front_door>();
        gate = scene().create("Gate", o);
        // The gate is a child of the doorway, so its rotation follows the doorway's until the
        // swing moves it.
        door->gate = gate;
        eng::Object* cart = scene().create("Cart");
        cart->set_position(-kAway);
        other = cart->add<eng::BoxCollider>();
    }
    // Open: turned 120 degrees about the upright from its doorway, and still
    // standing.
    bool open() const {
        // A quaternion and its negative are the same rotation, hence the abs. The dot product is
        // the cosine of half the angle between the two, so the tolerance of 1e-5 lets through a
        // difference of about half a degree.
        const eng::Quat want = door->object()->rotation() * eng::euler({0, -120, 0});
        return std::abs(glm::dot(gate->rotation(), want)) > 1 - 1e-5f;
    }
};

TEST_F(GateTest, TheDogSwingsTheGateOpenInOneSecondForGood) {
    door->on_trigger_begin(*animal);
    seconds(0.5);
    EXPECT_FALSE(open());
    seconds(0.55);
    EXPECT_TRUE(open());
    seconds(3);
    EXPECT_TRUE(open()) << "it never swings back";
}

TEST_F(GateTest, AnythingOnLayer20OpensItOtherThingsDoNot) {
    door->on_trigger_begin(*other);
    seconds(1.5);
    EXPECT_FALSE(open());
    // Not only is the gate still shut, no swing was started at all, so a slow one cannot be hiding
    // behind the first check.
    EXPECT_EQ(engine->tweens.playing(), 0u);
    other->object()->layer = 20;
    door->on_trigger_begin(*other);
    seconds(1.05);
    EXPECT_TRUE(open());
}

TEST_F(GateTest, ADoorwayTurnedAnyWayOpensTheSameWayFromItStandingUp) {
    door->object()->set_euler_angles({0, 90, 0});
    door->on_trigger_begin(*animal);
    seconds(1.05);
    // The doorway's 90 less the swing's 120 is -30, which reads back as 330. A swing set to a
    // fixed world angle would pass with an unturned doorway and fail here.
    EXPECT_NEAR(gate->euler_angles().y, 330, 1e-2);
    EXPECT_NEAR(eng::up(gate->rotation()).y, 1, 1e-5);
}

TEST_F(GateTest, ADogOnLayer20StartsTheSwingTwice) {
    dog->layer = 20;
    door->on_trigger_begin(*animal);
    // This dog meets both conditions, the Animal tag and layer 20, and each starts a swing. Both
    // aim at the same final rotation, so the gate ends at 120 degrees and not at 240.
    EXPECT_EQ(engine->tweens.playing(), 2u);
    seconds(1.05);
    EXPECT_TRUE(open());
}

// --- the booster ---------------------------------------------------------------

class BoosterTest : public PickupsTest {
  protected:
    booster* b = nullptr;
    eng::Object* effect = nullptr;
    void SetUp() override {
        PickupsTest::SetUp();
        b = pickup<booster>("Booster");
        effect = scene().create("BoostEffect");
        effect->set_active(false);
        b->effect = effect;
        // Taken after all setup, so that `boosts` can subtract it and count only the waits begun
        // by the test. Each running boost is one routine.
        others = scene().routine_count();  // the level controller's own
    }
    size_t boosts() const { return engine->scene.routine_count() - others; }
    size_t others = 0;
    // Watches a rewarded video to the end through the simulated provider.
    void watch_video() {
        // The first call finds no video ready and only gets one loading; once the load delay has
        // passed, the second call shows it.
        b->showreward();
        seconds(local_ads(*engine).load_delay + 0.1);
        b->showreward();
        ASSERT_TRUE(local_ads(*engine).showing_rewarded());
        local_ads(*engine).complete_rewarded();
    }
};

TEST_F(BoosterTest, TouchStartsAFiftySecondBoostAndSpendsTheBooster) {
    b->on_trigger_begin(*animal);
    EXPECT_FLOAT_EQ(eng::time_scale(), 1.5f);
    EXPECT_TRUE(effect->active_self());
    EXPECT_TRUE(booster::booster_check);
    EXPECT_TRUE(spent(*b->object()));
    // 50 s of game time at 1.5 is about 33.3 s of real time.
    seconds(33.2);
    EXPECT_TRUE(booster::booster_check);
    // 33.2 seconds at 1.5 are 49.8 game seconds, just short of the 50; with these 0.2 it is 33.4
    // seconds, or 50.1, and the boost is over.
    seconds(0.2);
    EXPECT_FALSE(booster::booster_check);
    EXPECT_FALSE(effect->active_self());
    EXPECT_FLOAT_EQ(eng::time_scale(), 1);
}

TEST_F(BoosterTest, OnlyTheAnimalTagBoosts) {
    b->on_trigger_begin(*player);
    EXPECT_FALSE(booster::booster_check);
    EXPECT_FLOAT_EQ(eng::time_scale(), 1);
    EXPECT_FALSE(spent(*b->object()));
}

TEST_F(BoosterTest, OverlappingBoostsEndWithTheFirst) {
    b->on_trigger_begin(*animal);
    seconds(20);
    b->completeReward();
    seconds(13.5);  // the first boost's 50 game seconds are over
    EXPECT_FALSE(booster::booster_check) << "the first to end clears the flag";
    EXPECT_FALSE(effect->active_self());
    EXPECT_FLOAT_EQ(eng::time_scale(), 1);
    seconds(20);
    EXPECT_FLOAT_EQ(eng::time_scale(), 1);
    // When the first boost ended, the second had used 13.5 s at 1.5, or 20.25 of its 50 game
    // seconds. The remaining 29.75 pass at normal speed, so after 20 more seconds 9.75 are left,
    // and the 15 below finish it.
    EXPECT_EQ(boosts(), 1u) << "the second still waits";
    seconds(15);
    EXPECT_EQ(boosts(), 0u);
    EXPECT_FLOAT_EQ(eng::time_scale(), 1);
}

TEST_F(BoosterTest, PauseFreezesTheBoostAndResumeRunsItOnAtNormalSpeed) {
    b->on_trigger_begin(*animal);
    seconds(10);  // 15 game seconds
    gh->pause();
    seconds(60);
    EXPECT_TRUE(booster::booster_check);
    gh->resume();
    EXPECT_FLOAT_EQ(eng::time_scale(), 1);
    // 50 less the 15 game seconds already used leaves 35, now at normal speed: 34.9 is just short
    // and 35.1 is past. The 60 seconds of pause count for nothing.
    seconds(34.9);
    EXPECT_TRUE(booster::booster_check);
    seconds(0.2);
    EXPECT_FALSE(booster::booster_check);
}

TEST_F(BoosterTest, VideoButtonAsksForTheRewardedUnitAndACompletedVideoBoosts) {
    watch_video();
    std::vector<std::string> calls;
    for (auto& c : local_ads(*engine).calls())
        if (c["unit"] == MediationSettings::rewardedAdUnitId)
            calls.push_back(c["call"].get<std::string>());
    // Each press makes a request and a show call, which gives two pairs, and only the second show
    // finds a loaded video to complete. The filter on the unit leaves out calls for other ads, so
    // the exact order can be checked.
    EXPECT_THAT(calls,
                ::testing::ElementsAre("request_rewarded", "show_rewarded", "request_rewarded",
                                       "show_rewarded", "rewarded_completed"));
    EXPECT_TRUE(booster::booster_check);
    EXPECT_FALSE(b->object()->get<eng::MeshRenderer>()->enabled());
    // This is why `spent` is not used here: after a video the trigger stays on, so the booster can
    // still be touched.
    EXPECT_TRUE(b->object()->get<eng::BoxCollider>()->enabled()) << "a video only hides the mesh";
}

TEST_F(BoosterTest, AVideoClosedEarlyGivesNoBoost) {
    b->showreward();
    seconds(local_ads(*engine).load_delay + 0.1);
    b->showreward();
    local_ads(*engine).close_rewarded();
    EXPECT_FALSE(booster::booster_check);
}

// The boosters listen to the shared signal and do not ask who requested the video, so a video
// started for the shop boosts them too. `b` and `second` answer, while the disabled one has no
// part in it.
TEST_F(BoosterTest, AnyCompletedVideoBoostsEveryEnabledBoosterButNoDisabledOne) {
    auto* second = pickup<booster>("Booster2");
    auto* off = pickup<booster>("Booster3");
    off->set_enabled(false);
    int shop_paid = 0;
    const int id = engine->ads->rewarded_completed.connect([&] { ++shop_paid; });
    // Someone else's video (a shop's), finished while the boosters are out.
    engine->ads->request_rewarded("shop");
    seconds(local_ads(*engine).load_delay + 0.1);
    engine->ads->show_rewarded();
    local_ads(*engine).complete_rewarded();
    EXPECT_EQ(shop_paid, 1);
    EXPECT_EQ(boosts(), 2u) << "one boost from each enabled booster";
    EXPECT_FALSE(second->object()->get<eng::MeshRenderer>()->enabled());
    EXPECT_TRUE(off->object()->get<eng::MeshRenderer>()->enabled());
    // The callback holds a reference to the local `shop_paid`, so it must be disconnected before
    // the test returns.
    engine->ads->rewarded_completed.disconnect(id);
}

TEST_F(BoosterTest, ASpentBoosterStillAnswersVideosWhileEnabled) {
    b->on_trigger_begin(*animal);
    // Longer than the roughly 33.3 real seconds of a boost, so the flag set later can come only
    // from the video.
    seconds(34);
    ASSERT_FALSE(booster::booster_check);
    watch_video();
    EXPECT_TRUE(booster::booster_check);
    // Switching the object off disables its components, and with this sole booster gone the signal
    // has no listeners left.
    b->object()->set_active(false);
    EXPECT_EQ(engine->ads->rewarded_completed.size(), 0u) << "unsubscribed when disabled";
}

TEST_F(BoosterTest, TheDogRunningIntoItBoostsThroughPhysics) {
    eng::Object* runner = scene().create("Runner");
    runner->tag = "Animal";
    runner->set_position(kAway - eng::Vec3(3, 0, 0));
    auto* body = runner->add<eng::RigidBody>();
    body->set_use_gravity(false);
    runner->add<eng::BoxCollider>()->size = eng::Vec3(0.5f);
    frames(2);
    // From three units away at speed 6, the runner needs about half a second to reach the booster.
    // No trigger is called by hand here, so the tag, the colliders and the physics step must all
    // work together.
    body->set_velocity({6, 0, 0});
    // Stops at the first frame with a boost, and the limit of 90 frames turns a missed contact
    // into a failure instead of an endless loop.
    for (int i = 0; i < 90 && !booster::booster_check; ++i) frames(1);
    EXPECT_TRUE(booster::booster_check);
    EXPECT_TRUE(spent(*b->object()));
}

}  // namespace
