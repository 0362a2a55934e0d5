// Pick-up and carry: the grab button, the pick-up volume's four states, the
// creatures' cries, letting go of props, breakables and creatures, and the
// tether's spring and drawn line.
#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/nav/ai_controller.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_area.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/line.h"
#include "level/object_breaking_detection.h"
#include "level/pickup_handler.h"
#include "level/pickup_trigger.h"
#include "level/rope_controller_simple.h"
#include "scenes/carry_builder.h"
#include "scenes/models.h"
#include "support/mini_level.h"

namespace {

// The game's own dog in a small level, with its tether built as the level
// scene builds it, the pick-up button and a lawn for creatures to roam.
class CarryTest : public MiniLevel {
  protected:
    // These pointers stay null until SetUp has built the level. The scene holds the objects and
    // the fixture never deletes them.
    pickup_handler* button = nullptr;
    Pickup_trigger* volume = nullptr;
    eng::SpringJoint* joint = nullptr;
    eng::Object* anchor = nullptr;
    RopeControllerSimple* rope = nullptr;
    eng::Line* line = nullptr;

    CarryTest() { stored_chapter = 9; }  // no objectives: the level never completes
    void SetUp() override {
        MiniLevel::SetUp();
        // Each clip gets the name that the tests later look for among the played sounds. The first
        // entry spells out std::pair because a list of bare braces gives the loop no type to
        // deduce; the other entries convert to it.
        for (auto [clip, name] : {std::pair{&Gameplay_Handler::rat, "rat"},
                                  {&Gameplay_Handler::people, "people"},
                                  {&Gameplay_Handler::cat, "cat"},
                                  {&Gameplay_Handler::hen, "hen"},
                                  {&Gameplay_Handler::dog, "dog"},
                                  {&Gameplay_Handler::swan, "swan"}})
            gh->*clip = eng::silent_clip(name, 0.2f);
        eng::Scene& s = scene();
        s.begin_build();
        build_tether(s, dog, coinfx);
        button = s.create("PickupButton")->add<pickup_handler>();
        // The lawn spans -9 to 9 both ways, so a creature placed at z = 2 starts well inside it
        // and has room to walk.
        s.create("Lawn")->add<eng::NavArea>()->rects = {{{-9, -9}, {9, 9}}};
        s.end_build();
        frames(1);
        // The look-ups come last because the tether must be built first. The joint sits on the dog
        // itself, while the rope controller and the drawn line share the Tether object.
        volume = dog->find("PickupTrigger")->get<Pickup_trigger>();
        joint = dog->get<eng::SpringJoint>();
        anchor = dog->find("TetherAnchor");
        rope = dog->find("Tether")->get<RopeControllerSimple>();
        line = dog->find("Tether")->get<eng::Line>();
    }

    // Returns the collider rather than the object, since that is what the volume's callback takes.
    // The tag marks it as a prop; pass another name when a test needs a second one.
    eng::Collider* prop(const std::string& name = "Crate") {
        eng::Object* o = scene().create(name);
        o->tag = "dragable";
        o->set_position({1, 0, 1});
        // Starts kinematic, so a later check that it is not kinematic proves the grab changed it.
        o->add<eng::RigidBody>()->set_kinematic(true);
        return o->add<eng::BoxCollider>();
    }
    // A vase of the game's own making; its first child holds its pieces.
    eng::Collider* vase(bool with_pieces = true) {
        // The 30 is the score for breaking it, which the breaking test reads back from scoreCount.
        eng::Object* o = breakable("Vassel", {2, 0, 0}, 30);
        // Unparenting the first child leaves the vase with no pieces to release, the case in which
        // letting go breaks nothing.
        if (!with_pieces) o->child(0)->set_parent(nullptr, true);
        return o->get<eng::Collider>();
    }
    // A roaming creature: the root has the animator, body, agent and brain;
    // the grabbable collider sits on a child, as on a rigged model.
    eng::Collider* creature(const std::string& tag) {
        eng::Object* root = scene().create("Critter");
        root->set_position({0, 0, 2});
        root->set_euler_angles({0, 70, 0});
        root->add<eng::Animator>();
        auto* body = root->add<eng::RigidBody>();
        // Kinematic and frozen are the opposite of what a grab leaves behind, so the tests can see
        // both being switched.
        body->set_kinematic(true);
        body->set_freeze_rotation(true);
        root->add<eng::CapsuleCollider>();
        root->add<eng::NavAgent>();
        root->add<eng::AiController>();
        eng::Object* part = scene().create("Torso", root);
        part->tag = tag;
        return part->add<eng::BoxCollider>();
    }
    // A creature's collider is on the Torso, which has no body of its own, so this has to give the
    // body on the root. Checks made through it therefore concern the whole creature.
    eng::RigidBody* body_of(eng::Collider* c) { return c->attached_body(); }
    // Only meaningful for a collider that has a body: a null body would compare equal to an empty
    // joint.
    bool hangs(eng::Collider* c) { return joint->connected_body == body_of(c); }
    // Calls the volume's callback directly, as if the collider were inside it for one step. Where
    // the object stands then makes no difference, and only the last test relies on a real overlap.
    void stay(eng::Collider* c) { volume->on_trigger_stay(*c); }
};

TEST_F(CarryTest, TheButtonOnlyTurnsGrabModeOnAndAPropComingLaterIsTaken) {
    eng::Collider* crate = prop();
    stay(crate);
    EXPECT_FALSE(hangs(crate)) << "no grab without grab mode";
    button->button_attach();
    // The flag is static, shared by every handler rather than kept in this button.
    EXPECT_TRUE(pickup_handler::tongue);
    EXPECT_FALSE(joint->connected_body) << "the button attaches nothing itself";
    // The grab itself happens here, in the first callback after the mode is on.
    stay(crate);
    EXPECT_TRUE(hangs(crate));
    EXPECT_TRUE(volume->check);
    EXPECT_FALSE(body_of(crate)->kinematic());
    EXPECT_TRUE(rope->enabled());
    EXPECT_TRUE(line->enabled());
    EXPECT_EQ(rope->whatIsHangingFromTheRope.get(), crate->object());
}

TEST_F(CarryTest, PressingAgainWithNothingHeldTurnsGrabModeOff) {
    button->button_attach();
    button->button_attach();
    EXPECT_FALSE(pickup_handler::tongue);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(rope->enabled());
    // With the mode off again the callback must take nothing, just as before the first press.
    stay(prop());
    EXPECT_FALSE(volume->check);
}

TEST_F(CarryTest, LettingGoOfAPropDropsItUnderPhysics) {
    eng::Collider* crate = prop();
    button->button_attach();
    stay(crate);
    // The same button lets go when something hangs.
    button->button_attach();
    EXPECT_FALSE(volume->check);
    EXPECT_FALSE(joint->connected_body);
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(rope->whatIsHangingFromTheRope);
    EXPECT_FALSE(body_of(crate)->kinematic()) << "it keeps falling and rolling";
    // Letting go also ended grab mode, so it takes a fresh press before the next callback can
    // grab.
    button->button_attach();
    stay(crate);
    EXPECT_TRUE(hangs(crate)) << "and can be taken again";
}

// Whatever hangs blocks every other kind, and a second one of its own kind.
enum class Kind { Prop, Breakable, Rat };

// The first kind of the pair is already hanging when the second one arrives.
class BlockTest : public CarryTest, public ::testing::WithParamInterface<std::pair<Kind, Kind>> {
  protected:
    eng::Collider* make(Kind k) {
        switch (k) {
            case Kind::Prop:
                return prop();
            case Kind::Breakable:
                return vase();
            case Kind::Rat:
                return creature("Rat");
        }
        // Reached only by a value outside the three kinds; a new kind needs its own case above.
        return nullptr;
    }
};

TEST_P(BlockTest, WhatHangsBlocksTheNextGrab) {
    eng::Collider* first = make(GetParam().first);
    eng::Collider* second = make(GetParam().second);
    button->button_attach();
    stay(first);
    ASSERT_TRUE(hangs(first));
    // Counted after the first grab, because a rat that hangs first has already cried. With Rat
    // then Rat the count is 1 here and must still be 1 after the second callback.
    const int cries = plays_of("rat");
    stay(second);
    EXPECT_TRUE(hangs(first));
    EXPECT_EQ(rope->whatIsHangingFromTheRope.get(), first->object());
    // Exactly one flag may be set. For Prop then Rat the sum is 1 + 0 + 0; a rat wrongly taken as
    // well would make it 2.
    EXPECT_EQ(int(volume->check) + int(volume->breakable) + int(volume->Ai), 1);
    EXPECT_EQ(plays_of("rat"), cries) << "a blocked rat makes no sound";
}

// All nine ordered pairs of the three kinds, since the order decides which flag has to do the
// blocking.
INSTANTIATE_TEST_SUITE_P(
    Pairs, BlockTest,
    ::testing::Values(std::pair{Kind::Prop, Kind::Rat}, std::pair{Kind::Rat, Kind::Prop},
                      std::pair{Kind::Prop, Kind::Breakable},
                      std::pair{Kind::Breakable, Kind::Prop}, std::pair{Kind::Breakable, Kind::Rat},
                      std::pair{Kind::Rat, Kind::Breakable}, std::pair{Kind::Prop, Kind::Prop},
                      std::pair{Kind::Rat, Kind::Rat}, std::pair{Kind::Breakable, Kind::Breakable}),
    [](const auto& tp) {
        auto name = [](Kind k) {
            return k == Kind::Prop ? "Prop" : k == Kind::Rat ? "Rat" : "Breakable";
        };
        // Gives names such as PropThenRat. GoogleTest needs them unique and free of spaces and
        // punctuation.
        return std::string(name(tp.param.first)) + "Then" + name(tp.param.second);
    });

// The tag and the clip can differ, as with chicken and hen. The clip must match a name given in
// SetUp.
struct CryCase {
    const char* tag;
    const char* clip;  // null: silent
};

class CreatureTest : public CarryTest, public ::testing::WithParamInterface<CryCase> {};

TEST_P(CreatureTest, GrabbedCreatureGoesLimpIsLiftedAndCries) {
    eng::Collider* c = creature(GetParam().tag);
    eng::Object& root = *c->object()->root();
    // Taken before the press, so the button itself must be silent too: the cry is the only new
    // sound allowed.
    const size_t sounds = recorded_sound(*engine).played.size();
    button->button_attach();
    stay(c);
    EXPECT_TRUE(volume->Ai);
    // The volume remembers the tagged child, whereas the parts switched off below belong to the
    // root.
    EXPECT_EQ(volume->ai.get(), c->object());
    EXPECT_TRUE(hangs(c));
    EXPECT_FALSE(root.get<eng::Animator>()->enabled());
    EXPECT_FALSE(root.get<eng::AiController>()->enabled());
    EXPECT_FALSE(root.get<eng::NavAgent>()->enabled());
    EXPECT_FALSE(root.get<eng::RigidBody>()->freeze_rotation());
    EXPECT_FALSE(root.get<eng::RigidBody>()->kinematic());
    // The root was created at height 0 and no frame has run since, so the grab itself lifts it by
    // 2.
    EXPECT_NEAR(root.position().y, 2, 1e-5);
    const auto& played = recorded_sound(*engine).played;
    if (GetParam().clip) {
        // An assertion that stops the test, so back() is never called on an empty list.
        ASSERT_EQ(played.size(), sounds + 1);
        EXPECT_EQ(played.back().clip, GetParam().clip);
    } else {
        EXPECT_EQ(played.size(), sounds) << "a roaming AI character is taken silently";
    }
}

// The tag doubles as the test name, so a new tag must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Tags, CreatureTest,
                         ::testing::Values(CryCase{"NpcRoamer", nullptr}, CryCase{"Rat", "rat"},
                                           CryCase{"people", "people"}, CryCase{"cat", "cat"},
                                           CryCase{"chicken", "hen"}, CryCase{"dog", "dog"},
                                           CryCase{"swan", "swan"}),
                         [](const auto& tp) { return std::string(tp.param.tag); });

TEST_F(CarryTest, UnknownTagsAreNotCarried) {
    // Complete in every other respect, so the tag alone can be the reason it is refused.
    eng::Collider* c = creature("Player");
    button->button_attach();
    stay(c);
    EXPECT_FALSE(volume->Ai);
    EXPECT_FALSE(joint->connected_body);
}

TEST_F(CarryTest, AReleasedCreatureStandsUprightAndItsAiResumes) {
    eng::Collider* c = creature("cat");
    eng::Object& root = *c->object()->root();
    button->button_attach();
    stay(c);
    root.set_euler_angles({80, 10, 45});  // tumbled about on the rope
    button->button_attach();
    EXPECT_FALSE(volume->Ai);
    // A rotation q and its negative are the same, hence the absolute value. Matching identity
    // means the heading of 10 degrees is cleared along with the tilt.
    EXPECT_NEAR(std::abs(glm::dot(root.rotation(), eng::kIdentity)), 1, 1e-5);
    EXPECT_TRUE(root.get<eng::RigidBody>()->freeze_rotation());
    EXPECT_TRUE(root.get<eng::Animator>()->enabled());
    EXPECT_TRUE(root.get<eng::NavAgent>()->enabled());
    EXPECT_TRUE(root.get<eng::AiController>()->enabled());
    root.get<eng::RigidBody>()->set_kinematic(true);  // keep gravity out of the walk
    const eng::Vec3 dropped = root.position();
    seconds(3);
    EXPECT_GT(glm::distance(root.position(), dropped), 0.3f) << "it roams again";
    button->button_attach();
    stay(creature("Rat"));
    EXPECT_TRUE(volume->Ai) << "the volume is free again";
}

TEST_F(CarryTest, ACarriedRatKicksOnTheRopeAndItsAnimatorTakesOverOnceLetGo) {
    eng::Collider* c = creature("Rat");
    eng::Object& root = *c->object()->root();
    add_creature_model(scene(), &root, "rat");
    auto* anim = root.get<eng::Animator>();
    anim->use_clips(rig_clips("critter"));
    auto* kick = root.add<eng::ClipPlayer>();
    // Starts off, so that the animator alone drives the model until the grab.
    kick->set_enabled(false);
    frames(2);
    button->button_attach();
    stay(c);
    frames(1);
    // A copy of the leg's pose one frame into the carry, compared with the pose eight frames
    // later.
    const eng::Quat leg = root.find("LegFL")->local_rotation();
    frames(8);
    EXPECT_FALSE(anim->enabled());
    EXPECT_EQ(kick->clip(), "carried");
    // The dot product of two unit quaternions is the cosine of half the angle between them. Below
    // 0.9995 the leg has turned by more than about 3.6 degrees.
    EXPECT_LT(std::abs(glm::dot(leg, root.find("LegFL")->local_rotation())), 0.9995f)
        << "the leg kicks";
    button->button_attach();
    EXPECT_FALSE(kick->enabled());
    EXPECT_TRUE(anim->enabled());
}

TEST_F(CarryTest, LettingGoOfABreakableBreaksItWhereItIsAndShowsTheEffect) {
    // Three vases to break, so the text expected after this one says 2 remaining.
    lm->vasselcount = 3;
    eng::Collider* vase = this->vase();
    eng::Object* obj = vase->object();
    // Fetched now because the pieces move to the level when the vase breaks and can no longer be
    // reached through it.
    eng::Object* holder = obj->child(0);
    button->button_attach();
    stay(vase);
    EXPECT_TRUE(volume->breakable);
    EXPECT_EQ(volume->orignal.get(), obj);
    // Moved while held, so the effect must appear where the vase is now and not where it was
    // picked up.
    obj->set_position({5, 1, 5});
    // Coins are detected by their rigid bodies, so the count is taken just before the press that
    // releases them.
    const size_t coins_before = scene().find_all<eng::RigidBody>(true).size();
    button->button_attach();
    EXPECT_FALSE(volume->breakable);
    EXPECT_EQ(holder->parent(), level) << "the pieces leave the vase before it breaks";
    // A static counter, so expecting 1 relies on it being zero when the test begins.
    EXPECT_EQ(BrokenCounters::vasel, 1);
    EXPECT_EQ(gh->scoreCount, 30);
    EXPECT_EQ(gh->prase_text->text, "WELL DONE");
    EXPECT_EQ(gh->remain_text->text, "Vassel  Remaining 2");
    EXPECT_EQ(scene().find_all<eng::RigidBody>(true).size(), coins_before + 2) << "two coins";
    std::vector<eng::Object*> fx;
    // Skips the fixture's own coinfx, which has the same name, so only the copy made by the break
    // is collected.
    for (auto& r : scene().roots())
        if (r->name == "CoinFx" && r.get() != coinfx) fx.push_back(r.get());
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_TRUE(fx[0]->active_self());
    EXPECT_EQ(fx[0]->position(), eng::Vec3(5, 1, 5));
    // A Ref turns false once its object is destroyed, while the raw pointer in fx would dangle.
    eng::Ref<eng::Object> shown = fx[0];
    // Checks at 1.9 s and 2.1 s bracket the two-second life.
    seconds(1.9);
    EXPECT_TRUE(shown);
    seconds(0.2);
    EXPECT_FALSE(shown) << "the effect lasts 2 s";
}

TEST_F(CarryTest, ABreakableWithoutAChildIsNotBrokenAndBlocksLaterGrabs) {
    eng::Collider* vase = this->vase(false);
    button->button_attach();
    stay(vase);
    button->button_attach();
    EXPECT_TRUE(volume->breakable) << "nothing to break: the flag stays";
    EXPECT_EQ(gh->scoreCount, 0);
    // Turns grab mode back on, so only the leftover breakable flag can stop the crate from being
    // taken.
    button->button_attach();
    eng::Collider* crate = prop();
    stay(crate);
    EXPECT_FALSE(hangs(crate));
}

// --- the tether --------------------------------------------------------------

TEST_F(CarryTest, TetherTunesTheSpringAndGivesTheFirstLoadItsMass) {
    eng::Collider* crate = prop();
    // Set to 3 so that the change to 100 shows up, and so does its absence on the second load.
    body_of(crate)->set_mass(3);
    button->button_attach();
    stay(crate);
    frames(1);
    EXPECT_NEAR(joint->spring, 107654, 1);
    // The expected damper is 0.8 of the spring: 107654 × 0.8 = 86123.2.
    EXPECT_NEAR(joint->damper, 86123, 1);
    EXPECT_FLOAT_EQ(joint->max_distance, 1);
    EXPECT_FLOAT_EQ(body_of(crate)->mass(), 100);
    // The first press drops the crate and the second turns grab mode on again for the next load.
    button->button_attach();
    button->button_attach();
    eng::Collider* second = prop("Barrow");
    body_of(second)->set_mass(3);
    stay(second);
    frames(1);
    EXPECT_FLOAT_EQ(body_of(second)->mass(), 3) << "later loads keep their own mass";
}

TEST_F(CarryTest, TetherLineIsASaggingCurveFromTheDogToTheLoad) {
    eng::Collider* crate = prop();
    crate->object()->set_position({4, 0, 0});
    button->button_attach();
    stay(crate);
    frames(1);
    // Eleven points make ten segments, with index 5 in the middle.
    ASSERT_EQ(line->points.size(), 11u);
    EXPECT_EQ(line->points, rope->allRopeSections);
    EXPECT_NEAR(glm::distance(line->points.front(), anchor->position()), 0, 1e-4);
    // Compared with the crate's present position rather than x = 4, since a frame has run and the
    // load may have moved.
    EXPECT_NEAR(glm::distance(line->points.back(), crate->object()->position()), 0, 1e-3);
    EXPECT_FLOAT_EQ(line->start_width, 0.02f);
    EXPECT_FLOAT_EQ(line->end_width, 0.02f);
    // The far end's handle rises half the length above the load, so the
    // middle of the line bows upwards.
    EXPECT_GT(line->points[5].y, 0.1f);
}

TEST_F(CarryTest, OAndIWinchTheRopeBetweenOneAndFive) {
    button->button_attach();
    stay(prop());
    frames(1);
    engine->input.press("o");
    seconds(1);
    // From 1 to 3 in one second means the rope pays out 2 per second.
    EXPECT_NEAR(rope->rope_length(), 3, 0.05);
    EXPECT_NEAR(joint->max_distance, rope->rope_length(), 1e-5) << "the spring is tuned again";
    const float spring_at_3 = joint->spring;
    seconds(5);
    // Without the limit, six seconds in all would give 1 + 2 × 6 = 13.
    EXPECT_FLOAT_EQ(rope->rope_length(), 5);
    EXPECT_GT(joint->spring, spring_at_3) << "a longer rope weighs more";
    engine->input.release("o");
    engine->input.press("i");
    // Ten seconds is far more than the way back from 5 needs, so this tests the lower limit.
    seconds(10);
    EXPECT_FLOAT_EQ(rope->rope_length(), 1);
}

TEST_F(CarryTest, APropInsideTheVolumeIsTakenThroughPhysics) {
    eng::Collider* crate = prop();
    // Placed relative to the volume, because here physics has to find the overlap and call the
    // callback.
    crate->object()->set_position(dog->find("PickupTrigger")->position() +
                                  eng::Vec3(0, 0.4f, 0.77f));
    button->button_attach();
    // The callback comes from the physics step, so the grab may take a few frames; the loop stops
    // as soon as the crate hangs and gives up after ten.
    for (int i = 0; i < 10 && !hangs(crate); ++i) frames(1);
    EXPECT_TRUE(hangs(crate));
    EXPECT_EQ(Pickup_trigger::instance.get(), volume);
}

}  // namespace
