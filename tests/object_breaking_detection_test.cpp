// Breakable objects: preparing the intact object and its pieces, what breaks
// them (real Bullet contacts with the dog, its attack volume and other
// runners), and the break itself: score, sound, coins, pieces, clean-up.
#include "level/object_breaking_detection.h"

#include <gmock/gmock.h>

#include "engine/animal/animal_controller.h"
#include "level/attack_trigger.h"
#include "level/score_of_breaking_object.h"
#include "support/mini_level.h"

namespace {

using eng::Vec3;

// Breaks objects in a small level with physics running, and checks what is left of them, what is
// thrown out and what is scored. A breakable keeps its hidden pieces in ObjectBreakingDetection
// until BreakObject() is called, by a test directly or after a contact with a runner or the dog's
// attack volume. The intact object is then switched off and its pieces and coins let loose. Time
// passes only through frames() and seconds(), so checks made straight after a break see its first
// state. Tests that must not have the dog interfere move it away first.
class BreakTest : public MiniLevel {
  protected:
    BreakTest() { stored_chapter = 9; }

    // A break switches off the collider and renderer but leaves the object active, so
    // active_self() would not tell. The object must have both components.
    bool intact(eng::Object* o) {
        return o->get<eng::MeshCollider>()->enabled() && o->get<eng::MeshRenderer>()->enabled();
    }
    // Element 0 of breakableObjects is the holder, not a piece, and is dropped. The list must not
    // be empty, since the copy starts one past its beginning.
    std::vector<eng::Object*> pieces(eng::Object* o) {
        std::vector<eng::Object*> out;
        for (auto& r : o->get<ObjectBreakingDetection>()->breakableObjects) out.push_back(r.get());
        return {out.begin() + 1, out.end()};
    }
    // A runner of the scene: a solid or trigger box with this tag, sliding
    // along +x at `speed` without gravity.
    eng::Object* runner(const std::string& tag, Vec3 at, float speed, bool trigger) {
        eng::Object* o = scene().create("Runner");
        o->tag = tag;
        o->set_position(at);
        auto* b = o->add<eng::RigidBody>();
        // No floor holds up a trigger, so with gravity it would sink away before reaching its
        // target.
        b->set_use_gravity(false);
        b->set_mass(20);
        auto* c = o->add<eng::BoxCollider>();
        c->size = Vec3(0.5f);
        c->set_trigger(trigger);
        frames(1);
        b->set_velocity({speed, 0, 0});
        return o;
    }
    // Counts the coins still lying about: one that was picked up is no longer counted, so tests
    // with the dog nearby have to allow for that.
    int coins_out() {
        int n = 0;
        for (auto& r : scene().roots()) n += r->name == "Coin" && r->active_self();
        return n;
    }
    // The tests that call this place their objects at z 0 to 2, so at z -8 the dog neither breaks
    // them nor collects their coins.
    void dog_out_of_the_way() { dog->set_position({0, 0, -8}); }
};

TEST_F(BreakTest, IntactStandsWithItsShapeWhilePiecesWaitHidden) {
    eng::Object* box = breakable("Box", {2, 0, 2});
    auto* body = box->get<eng::RigidBody>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->kinematic()) << "tagged breakable: it can be pushed and carried";
    EXPECT_EQ(body->collision_detection(), eng::CollisionDetection::Continuous);
    // Bullet's concave triangle meshes are meant for bodies that stand still; one that can be
    // pushed needs a convex shape.
    EXPECT_TRUE(box->get<eng::MeshCollider>()->convex);
    EXPECT_TRUE(intact(box));
    const auto parts = pieces(box);
    EXPECT_EQ(parts.size(), 10u) << "four walls of two planks each, and the two ends";
    for (eng::Object* p : parts) {
        // Kinematic and without collider or renderer, the pieces neither fall nor push against the
        // intact object while they wait.
        EXPECT_TRUE(p->get<eng::RigidBody>()->kinematic());
        EXPECT_EQ(p->get<eng::RigidBody>()->collision_detection(),
                  eng::CollisionDetection::Continuous);
        EXPECT_FALSE(p->get<eng::MeshCollider>()->enabled());
        EXPECT_FALSE(p->get<eng::MeshRenderer>()->enabled());
    }
    seconds(1);
    EXPECT_NEAR(box->position().y, 0.0f, 0.05f) << "it stands on the floor";
}

TEST_F(BreakTest, PiecesAreTheHolderAndItsActiveDescendantsInOrder) {
    scene().begin_build();
    eng::Object* o = scene().create("Thing", level);
    o->tag = "breakable";
    o->add<eng::MeshRenderer>()->mesh = eng::box_mesh(Vec3(0.4f));
    o->add<ScoreOfBreakingObject>()->name = "Lamp";
    eng::Object* holder = scene().create("Holder", o);
    eng::Object* a = scene().create("A", holder);
    scene().create("A1", a);
    scene().create("Off", holder)->set_active(false);
    eng::Object* b = scene().create("B", holder);
    b->tag = "vessel";
    eng::Object* c = scene().create("C", holder);
    c->add<eng::RigidBody>();  // its own body stays as it is
    // The holder is named only after the component is added, so the pieces cannot be gathered in
    // add(); the build has to stay open until both are set.
    auto* obd = o->add<ObjectBreakingDetection>();
    obd->Parent_BreakableObjects = holder;
    scene().end_build();
    std::vector<std::string> names;
    for (auto& r : obd->breakableObjects) names.push_back(r->name);
    // Depth first: A1 follows its parent A and comes before B. "Off" is missing because it is
    // inactive.
    EXPECT_THAT(names, testing::ElementsAre("Holder", "A", "A1", "B", "C"));
    EXPECT_FALSE(holder->get<eng::RigidBody>()) << "element 0 is never touched";
    EXPECT_TRUE(b->get<eng::CapsuleCollider>());
    EXPECT_TRUE(b->get<eng::CapsuleCollider>()->enabled()) << "a vessel keeps its capsule";
    EXPECT_FALSE(b->get<eng::MeshCollider>());
    // A piece that brings its own body is not made kinematic, unlike those of the box above, which
    // wait that way.
    EXPECT_FALSE(c->get<eng::RigidBody>()->kinematic());
    EXPECT_FALSE(a->get<eng::MeshCollider>()->enabled());
}

TEST_F(BreakTest, BreakScoresSoundsThrowsTwoCoinsAndDropsThePieces) {
    dog_out_of_the_way();
    lm->pumpkincount = 3;
    eng::Object* p = breakable("Pumpkin", {3, 0, 0}, 12);
    // The last argument is the score, found again below in scoreCount and in the combo text. The
    // frames let the pumpkin settle before it is broken.
    frames(30);
    // Counted beforehand, so that only sounds made by the break itself are compared.
    const int sounds = plays_of("break");
    p->get<ObjectBreakingDetection>()->BreakObject();
    EXPECT_EQ(BrokenCounters::pumpkin, 1);
    EXPECT_EQ(gh->scoreCount, 12);
    EXPECT_EQ(gh->ComboScore->text, "Pumpkin x1  +12");
    EXPECT_EQ(plays_of("break"), sounds + 1);
    std::vector<Vec3> speeds;
    for (auto& r : scene().roots())
        if (r->name == "Coin" && r->active_self()) {
            // No frame has run since the break, so the coins are still exactly where the object
            // stands and have their starting speeds, which can be compared without a margin.
            EXPECT_NEAR(glm::length(r->position() - p->position()), 0.0f, 1e-4f);
            EXPECT_EQ(r->rotation(), eng::kIdentity);
            speeds.push_back(r->get<eng::RigidBody>()->velocity());
        }
    EXPECT_THAT(speeds, testing::ElementsAre(Vec3(5, 6, 0), Vec3(5, 8, 1)));
    EXPECT_FALSE(p->get<eng::MeshCollider>()->enabled());
    EXPECT_FALSE(p->get<eng::MeshRenderer>()->enabled());
    EXPECT_TRUE(p->active_self());
    const auto parts = pieces(p);
    std::vector<float> heights;
    for (eng::Object* piece : parts) {
        EXPECT_TRUE(piece->get<eng::MeshRenderer>()->enabled());
        EXPECT_FALSE(piece->get<eng::RigidBody>()->kinematic());
        EXPECT_TRUE(piece->get<eng::MeshCollider>()->enabled());
        heights.push_back(piece->position().y);
    }
    seconds(0.5);
    float fell = 0;
    // The falls are summed, so single pieces may be held up by others as long as the whole comes
    // down.
    for (size_t i = 0; i < parts.size(); ++i) fell += heights[i] - parts[i]->position().y;
    EXPECT_GT(fell, 0.0f) << "the pieces come down under gravity";
    // 0.5 + 2.4 = 2.9 s after the break the pieces are still there, and at 3.1 s they are gone,
    // which places the clean-up between the two.
    seconds(2.4);
    EXPECT_TRUE(parts[0]->active_self());
    seconds(0.2);
    for (eng::Object* piece : parts) EXPECT_FALSE(piece->active_self());
    EXPECT_TRUE(p->active_self()) << "the intact object stays, unseen";
}

TEST_F(BreakTest, PiecesOfACubeAreItsTwentySevenCubies) {
    // 3 x 3 x 3 = 27, so the cubie in the middle, which nobody sees from outside, is counted too.
    EXPECT_EQ(pieces(breakable("Rubik Cube", {2, 0, 2})).size(), 27u);
    EXPECT_EQ(pieces(breakable("Pumpkin", {-2, 0, 2})).size(), 9u) << "eight wedges and the stem";
}

TEST_F(BreakTest, PiecesLeftToPassThroughOneAnotherStillLandOnTheFloor) {
    dog_out_of_the_way();
    scene().begin_build();
    // Built by hand inside an open build, so that PiecesCollide is already off when the build
    // ends. The other cube keeps the default and serves for comparison.
    eng::Object* apart = build_breakable(scene(), level, "Rubik Cube", {2, 0, 2}, 0, 10);
    apart->get<ObjectBreakingDetection>()->PiecesCollide = false;
    scene().end_build();
    eng::Object* piled = breakable("Rubik Cube", {-2, 0, 2});
    frames(1);
    apart->get<ObjectBreakingDetection>()->BreakObject();
    // Broken in the same frame as the first, so both heaps have fallen for the same time when
    // their heights are compared.
    piled->get<ObjectBreakingDetection>()->BreakObject();
    seconds(1.5);
    const auto highest = [&](eng::Object* o) {
        // Starts below any height in the level so that the first piece replaces it; lowest()
        // starts above for the same reason.
        float y = -1e9f;
        for (eng::Object* p : pieces(o)) y = std::max(y, p->position().y);
        return y;
    };
    const auto lowest = [&](eng::Object* o) {
        float y = 1e9f;
        for (eng::Object* p : pieces(o)) y = std::min(y, p->position().y);
        return y;
    };
    EXPECT_GT(lowest(apart), 0.0f) << "they land on the floor, not through it";
    // Cubies that collide pile up, so the highest of them must lie at least 0.05 above the highest
    // of those that pass through one another.
    EXPECT_LT(highest(apart), highest(piled) - 0.05f) << "no cubie rests on another";
    EXPECT_GT(lowest(piled), 0.0f);
    for (eng::Object* p : pieces(piled)) EXPECT_EQ(p->layer, 0) << "levels keep them colliding";
}

// Kept apart, a breakable's coins are debris too: thrown from inside the
// pieces, they pass through them, yet land on the floor and are collected.
TEST_F(BreakTest, CoinsOfPiecesKeptApartAreDebrisThatLandsAndIsCollected) {
    dog_out_of_the_way();
    scene().begin_build();
    eng::Object* apart = build_breakable(scene(), level, "Box", {-3, 0, 0}, 0, 10);
    apart->get<ObjectBreakingDetection>()->PiecesCollide = false;
    scene().end_build();
    frames(1);
    apart->get<ObjectBreakingDetection>()->BreakObject();
    // Gathered before any time passes, while both coins are sure to be there.
    std::vector<eng::Object*> coins;
    for (auto& r : scene().roots())
        if (r->name == "Coin" && r->active_self()) coins.push_back(r.get());
    ASSERT_EQ(coins.size(), 2u);
    for (eng::Object* c : coins) EXPECT_EQ(c->layer, ObjectBreakingDetection::kDebrisLayer);
    seconds(2.5);
    for (eng::Object* c : coins) {
        EXPECT_GT(c->position().y, -0.05f) << "on the floor, not through it";
        EXPECT_LT(c->position().y, 0.3f) << "landed";
    }
    // The dog's pick-up destroys the coin, and a plain pointer would then dangle; a Ref turns
    // false instead.
    const eng::Ref<eng::Object> first = coins[0], second = coins[1];
    // The factor sets y to 0 and keeps x and z, which puts the dog on the floor at the coin's
    // spot.
    dog->set_position(coins[0]->position() * Vec3(1, 0, 1));
    seconds(0.5);
    EXPECT_FALSE(first) << "the dog still picks it up";
    EXPECT_TRUE(second);
}

// Runners that break what they touch, and those that do not.
struct TouchCase {
    // Compared with its capitals: "Animal" breaks things and "animal" does not.
    const char* tag;
    bool trigger;
    // Goes into booster::booster_check, which lets a solid "Animal" break what it otherwise only
    // bumps into.
    bool boost;
    bool breaks;
};
class TouchTest : public BreakTest, public testing::WithParamInterface<TouchCase> {};

TEST_P(TouchTest, RunningIntoABreakable) {
    const TouchCase& c = GetParam();
    dog_out_of_the_way();
    eng::Object* plant = breakable("plant", {2, 0, 0});
    frames(30);
    // Set before the runner exists, because runner() already lets a frame pass.
    booster::booster_check = c.boost;
    // At speed 4 the runner could cover 4 units in the second that follows, and the plant stands 2
    // away, so there is time enough for the contact.
    runner(c.tag, {0, 0.3f, 0}, 4, c.trigger);
    seconds(1);
    EXPECT_EQ(!intact(plant), c.breaks);
    // A break throws two coins, so a second one would leave four.
    EXPECT_EQ(coins_out(), c.breaks ? 2 : 0) << "broken exactly once";
}

// As triggers, five tags break things and "Player" and "animal" do not. A solid "Animal" needs the
// boost, and a solid "Race" breaks nothing even with it.
INSTANTIATE_TEST_SUITE_P(
    Tags, TouchTest,
    testing::Values(
        TouchCase{"Animal", true, false, true}, TouchCase{"Race", true, false, true},
        TouchCase{"secondplayer", true, false, true}, TouchCase{"catrunning", true, false, true},
        TouchCase{"ChasingDog", true, false, true}, TouchCase{"Player", true, false, false},
        TouchCase{"animal", true, false, false}, TouchCase{"Animal", false, false, false},
        TouchCase{"Animal", false, true, true}, TouchCase{"Race", false, true, false}),
    [](const auto& tp) {
        const TouchCase& c = tp.param;
        // The tag alone would repeat, as "Animal" comes three times, and gtest needs a different
        // name for each case.
        return test_name(std::string(c.tag) + (c.trigger ? " trigger" : " solid") +
                         (c.boost ? " boosted" : ""));
    });

TEST_F(BreakTest, DogBreaksWhatItsAttackVolumeRunsInto) {
    lm->giftcount = 5;
    eng::Object* gift = breakable("Gift_Box", {0, 0, 2.5f});
    frames(30);
    // The axis stays as set, so the dog keeps running along +z, through the gift and over the
    // place where its coins land.
    gh->joystick->get<eng::Joystick>()->set_axis({0, 1});
    seconds(1.5);
    EXPECT_FALSE(intact(gift));
    EXPECT_EQ(BrokenCounters::gift, 1);
    // The two coins are pickups: the dog may already have run over them (5 points each).
    EXPECT_EQ(coins_out() + (gh->scoreCount - 10) / 5, 2);
    int sparkles = 0;
    for (auto& r : scene().roots())
        if (r->name == "CoinFx" && r->active_self()) {
            ++sparkles;
            EXPECT_EQ(r->rotation(), coinfx->rotation());
        }
    // One effect for the whole break, not one for each coin.
    EXPECT_EQ(sparkles, 1);
    seconds(1.1);
    for (auto& r : scene().roots()) EXPECT_FALSE(r->name == "CoinFx" && r->active_self());
}

TEST_F(BreakTest, AttackVolumeBreaksNothingInGrabMode) {
    // Set before the dog starts. The rest is the run of the test above, in which the gift does
    // break, so this flag alone makes the difference.
    pickup_handler::tongue = true;
    eng::Object* gift = breakable("Gift_Box", {0, 0, 2.5f});
    frames(30);
    gh->joystick->get<eng::Joystick>()->set_axis({0, 1});
    seconds(1.5);
    EXPECT_TRUE(intact(gift));
    EXPECT_EQ(coins_out(), 0);
}

TEST_F(BreakTest, AttackVolumeIgnoresWhatIsNotBreakable) {
    eng::Object* crate = scene().create("Crate");
    crate->set_position({0, 0.3f, 2.5f});
    // Half of 0.6 is 0.3, the height given above, so the crate rests on the floor. It has a
    // collider to run into but no ObjectBreakingDetection, which the attack volume has to cope
    // with.
    crate->add<eng::BoxCollider>()->size = Vec3(0.6f);
    gh->joystick->get<eng::Joystick>()->set_axis({0, 1});
    seconds(1.5);
    EXPECT_EQ(coins_out(), 0);
    EXPECT_EQ(gh->scoreCount, 0);
}

TEST_F(BreakTest, BrokenObjectNoLongerReacts) {
    dog_out_of_the_way();
    eng::Object* melon = breakable("WaterMelon", {2, 0, 0});
    frames(30);
    melon->get<ObjectBreakingDetection>()->BreakObject();
    seconds(3.5);  // the pieces are gone too
    // The broken melon is still active at x 2, so the runner passes right over it; a second break
    // would bring the score to 20.
    runner("Animal", {0, 0.3f, 0}, 4, true);
    seconds(1);
    EXPECT_EQ(gh->scoreCount, 10) << "only the first break scored";
}

}  // namespace
