// Posing the rigs from their clips: gaits, planted feet, cross-fades, poses.
#include "engine/anim/rig.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/animal/animal_controller.h"
#include "engine/nav/ai_controller.h"
#include "engine/nav/nav_agent.h"
#include "engine/object.h"
#include "scenes/assets.h"
#include "scenes/dog_builder.h"
#include "scenes/level_extras.h"
#include "scenes/models.h"
#include "support/test_support.h"

namespace {

using eng::Vec3;

// Degrees of the turn that takes a to b. The dot product of two unit quaternions is the cosine of
// half that angle, hence the doubling: a dot of 0.5 is 60 degrees, so 120. The abs is needed
// because q and -q are the same rotation, and the min keeps a rounding error above 1 from making
// acos return NaN.
float angle_between(eng::Quat a, eng::Quat b) {
    return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// A dog with its rules cleared, so a state played by a test is not replaced by one the parameters
// ask for. Tests of the rules themselves put them back from rig_clips("dog").
class DogRig : public EngineTest {
  protected:
    eng::Object* dog = nullptr;
    eng::Animator* anim = nullptr;
    void SetUp() override {
        dog = scene().create("Dog");
        add_dog_model(scene(), dog, 0);
        anim = dog->add<eng::Animator>();
        anim->use_clips(rig_clips("dog"));
        anim->rules.clear();  // the tests pick the states
        frames(1);
    }
    eng::Object* part(const char* name) { return dog->find(name); }
    // The walk at normalised time t, posed now.
    void walk_at(float t) {
        // Layer 0 jumps to time t and sample() poses the parts at once. No frame runs in between,
        // so the clip has not moved on from t when the caller reads the joints.
        anim->play("walk", 0, t);
        anim->sample();
    }
};

TEST_F(DogRig, WalkHalfACycleLaterMirrorsTheLegs) {
    for (float t : {0.1f, 0.3f, 0.45f}) {
        walk_at(t);
        // Kept as values, since the second walk_at below poses these same parts again.
        const eng::Quat fl = part("LegFL")->local_rotation(), hl = part("LegHL")->local_rotation();
        const eng::Quat kfl = part("KneeFL")->local_rotation();
        walk_at(t + 0.5f);
        // The left leg at t against the right leg at t + 0.5. The largest t is 0.45, so the later
        // time stays below 1 and the clip need not wrap.
        EXPECT_LT(angle_between(fl, part("LegFR")->local_rotation()), 0.5f) << "t " << t;
        EXPECT_LT(angle_between(hl, part("LegHR")->local_rotation()), 0.5f) << "t " << t;
        EXPECT_LT(angle_between(kfl, part("KneeFR")->local_rotation()), 0.5f) << "t " << t;
        // Without this a rig that never moved its legs would pass the three mirror checks.
        EXPECT_GT(angle_between(fl, part("LegFL")->local_rotation()), 5.0f) << "the leg swung";
    }
}

TEST_F(DogRig, APlantedFootStaysWhereItLandedWhileTheDogWalksOn) {
    // The dog walks along +z at 2 m/s; the hind left paw lands at the start
    // of the cycle and stays where it landed while it is on the ground.
    const float speed = 2, ground = part("PawHL")->position().y;
    anim->set_float("ground_speed", speed);
    anim->play("walk", 0, 0.02f);
    Vec3 pos(0), landed(0);
    float worst = 0;
    bool down = false;
    // At most two seconds, in which the dog covers 4 m. The loop normally ends sooner, when the
    // paw lifts.
    for (int i = 0; i < 120; ++i) {
        // The dog moves before the frame runs, so the frame poses the paw for the new place.
        // Moving it afterwards would carry the paw along by one step, 3.3 cm, and look like a
        // slip.
        pos.z += speed / 60.0f;
        dog->set_position(pos);
        frames(1);
        const Vec3 paw = part("PawHL")->position();
        if (paw.y < ground + 0.001f) {
            // The first frame within a millimetre of the ground fixes the landing point; later
            // ones measure their drift from it.
            if (!down) landed = paw, down = true;
            worst = std::max(worst, glm::length(paw - landed));
        } else if (down) {
            // Only one stance is measured. The next landing is a stride further on and would count
            // as drift.
            break;
        }
    }
    // If the paw never came down, worst would still be 0 and the check below would pass for
    // nothing.
    ASSERT_TRUE(down) << "no stance seen";
    EXPECT_LT(worst, 0.02f);
}

TEST_F(DogRig, AChangeOfStateFadesWithoutAJump) {
    std::vector<eng::Object*> parts;
    for (const char* n : {"Body", "Head", "LegFL", "KneeHL", "Tail"}) parts.push_back(part(n));
    // Returns the largest turn, in degrees, that a listed part makes from one frame to the next in
    // the half second after change(). The rotations are taken before change() runs, so a jump on
    // the very first frame counts, and they are renewed after each frame, so a long slow fade does
    // not add up.
    const auto largest_step = [&](auto change) {
        std::vector<eng::Quat> before;
        for (auto* p : parts) before.push_back(p->local_rotation());
        change();
        float worst = 0;
        for (int f = 0; f < 30; ++f) {
            frames(1);
            for (size_t i = 0; i < parts.size(); ++i) {
                worst = std::max(worst, angle_between(before[i], parts[i]->local_rotation()));
                before[i] = parts[i]->local_rotation();
            }
        }
        return worst;
    };
    const float faded = largest_step([&] { anim->cross_fade("sleep", 0); });
    EXPECT_LT(faded, 20.0f);
    // Back to idle for a few frames, so that the cut starts from a settled pose and not from sleep
    // itself.
    anim->play("idle", 0, 0);
    frames(5);
    // The same move to sleep without a fade. It must exceed twice the bound set for the fade,
    // which shows that these parts do turn far enough for a jump to be noticed.
    const float cut = largest_step([&] { anim->play("sleep", 0, 0); });
    EXPECT_GT(cut, 40.0f) << "the fade test would not tell a cut";
}

TEST_F(DogRig, RulesPickTheStateAndPausedTimeHoldsThePose) {
    anim->rules = rig_clips("dog")->rules;
    anim->set_bool("walk", true);
    frames(2);
    EXPECT_EQ(anim->state(0), "walk");
    anim->set_bool("eat", true);
    frames(2);
    EXPECT_EQ(anim->state(1), "eat") << "eating lies over walking";
    EXPECT_EQ(anim->state(0), "walk");
    // Frames go on but game time stands still. One frame passes before the pose is kept, so the
    // comparison, which is exact, is between two poses of the stopped clock.
    engine->time.scale = 0;
    frames(1);
    const eng::Quat held = part("LegFL")->local_rotation();
    frames(10);
    EXPECT_EQ(part("LegFL")->local_rotation(), held);
}

// One text is not JSON at all; the others are JSON with a clip whose values are refused. In either
// case the caller gets a set it can use, with the clip left out, and not a null.
TEST(Clips, ADamagedFileIsLoggedAndLeavesTheModelStill) {
    for (
        const char* text :
        {"not json", R"({"clips": {"a": {"length": -1}}})",
         R"({"clips": {"a": {"tracks": [{"part": "X", "rot": {"keys": [[1, 0, 0, 0], [0, 1, 1, 1]]}}]}}})",
         R"({"clips": {"a": {"gait": {"duty": 2, "legs": {}}}}})",
         R"({"clips": {"a": {"gait": {"reach": 0, "legs": {}}}}})",
         R"({"clips": {"a": {"gait": {"pace": -3, "legs": {}}}}})"}) {
        const auto set = eng::parse_clips(text, "bad.json");
        ASSERT_TRUE(set) << text;
        EXPECT_EQ(set->find("a"), nullptr) << text;
    }
    // The counterpart: a sound clip does come through, with its own loop setting, so the nulls
    // above are not simply what find() gives for any file.
    const auto good =
        eng::parse_clips(R"({"clips": {"a": {"length": 2, "loop": false}}})", "ok.json");
    ASSERT_TRUE(good->find("a"));
    EXPECT_FALSE(good->find("a")->loop);
}

// A leg's parts are the file's to name: a rig finds the hip, knee and paw by
// the prefixes in "leg_parts", and plants no feet for a file that names none.
TEST_F(EngineTest, ARigFindsItsLegsByTheNamesItsFileGives) {
    eng::Object* root = scene().create("Walker");
    eng::Object* hip = scene().create("HipL", root);
    // The hip is 1 m up and the two bones are half a metre each, which puts the paw at height 0.
    hip->set_local_position({0, 1, 0});
    eng::Object* knee = scene().create("ShinL", hip);
    knee->set_local_position({0, -0.5f, 0});
    scene().create("FootL", knee)->set_local_position({0, -0.5f, 0});
    // The leg is called "L", so with the prefixes below the rig looks for HipL, ShinL and FootL.
    const char* gait = R"("clips": {"walk": {"gait": {"legs": {"L": 0}}}})";
    const auto named = eng::parse_clips(
        std::string(R"({"leg_parts": {"hip": "Hip", "knee": "Shin", "paw": "Foot"}, )") + gait +
            "}",
        "named.json");
    eng::Rig rig;
    rig.bind(*root, *named);
    EXPECT_EQ(rig.legs(), 1u);
    const auto unnamed = eng::parse_clips(std::string("{") + gait + "}", "unnamed.json");
    // The same rig is bound a second time, so the count must fall from 1 to 0: a new bind may not
    // keep the legs of the last one.
    rig.bind(*root, *unnamed);
    EXPECT_EQ(rig.legs(), 0u);
}

// Each character with the rig that poses it, walked by its pace alone.
struct Walker {
    // Names the object and, through the suite's name generator, the test.
    const char* name;
    const char* rig;
    const char* kind;  // add_creature_model's kind; "" for a person
    const char* paw;   // a foot the gait plants
};

class Walkers : public EngineTest, public ::testing::WithParamInterface<Walker> {};

TEST_P(Walkers, EveryPartTheClipsNameIsFoundAndThePlantedFootHolds) {
    const Walker& w = GetParam();
    eng::Object* o = scene().create(w.name);
    if (*w.kind)
        add_creature_model(scene(), o, w.kind);
    else
        add_owner_model(scene(), o, 2);
    auto* anim = o->add<eng::Animator>();
    anim->use_clips(rig_clips(w.rig));
    // No ground_speed is set in this test; the animator has to work it out from how the object
    // moves.
    anim->measure_speed = true;
    // A track whose part is missing from the model would move nothing, so each one is looked up.
    // The check does not stop the test, and one run lists all the parts a model lacks.
    for (const auto& [name, clip] : anim->clips->clips)
        for (const eng::Track& t : clip.tracks)
            EXPECT_TRUE(o->find(t.part)) << w.name << " lacks " << t.part << " of " << name;
    // Walks along +z at 0.8 m/s: the animator sees the pace and walks in step.
    const float speed = 0.8f, ground = o->find(w.paw)->position().y;
    Vec3 pos(0), landed(0);
    float worst = 0;
    bool down = false;
    for (int i = 0; i < 240; ++i) {
        pos.z += speed / 60.0f;
        o->set_position(pos);
        frames(1);
        // A stance already under way at frame 30 is measured from there, not from its landing.
        if (i < 30) continue;  // the fade into the walk
        ASSERT_EQ(anim->state(0), "walk");
        const Vec3 paw = o->find(w.paw)->position();
        if (paw.y < ground + 0.001f) {
            if (!down) landed = paw, down = true;
            worst = std::max(worst, glm::length(paw - landed));
        } else if (down) {
            break;
        }
    }
    ASSERT_TRUE(down) << w.name << ": the foot never touched the ground";
    EXPECT_LT(worst, 0.02f) << w.name;
    // The pace the animator measured, against the 0.8 m/s the loop really moved the object by.
    EXPECT_NEAR(anim->get_float("ground_speed"), speed, 0.01f);
}

// The generator's strings become part of the test names, so gtest needs them distinct and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rigs, Walkers,
                         ::testing::Values(Walker{"Person", "person", "", "PawL"},
                                           Walker{"Rat", "critter", "rat", "PawFL"},
                                           Walker{"Cat", "critter", "cat", "PawHR"},
                                           Walker{"Hen", "bird", "hen", "PawL"},
                                           Walker{"Swan", "bird", "swan", "PawR"}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(EngineTest, APersonHoldsThePoseItsNumberPicksOverTheWalk) {
    eng::Object* o = scene().create("Person");
    add_owner_model(scene(), o, 0);
    auto* anim = o->add<eng::Animator>();
    anim->use_clips(rig_clips("person"));
    frames(20);
    const eng::Quat idle = o->find("ArmR")->local_rotation();
    // The pose goes to layer 1 and the walk to layer 0, so both parameters can be set together and
    // neither state displaces the other.
    anim->set_int("pose", 2);
    anim->set_bool("walk", true);
    frames(30);
    EXPECT_EQ(anim->state(1), "wave");
    EXPECT_EQ(anim->state(0), "walk");
    EXPECT_GT(angle_between(idle, o->find("ArmR")->local_rotation()), 90.0f) << "the arm is up";
    anim->set_int("pose", 13);
    frames(2);
    EXPECT_EQ(anim->state(1), "none") << "a number without a pose leaves the arms free";
}

TEST_F(DogRig, ABarkPlaysOutOverTheWalkThenTheHeadIsFree) {
    anim->rules = rig_clips("dog")->rules;
    anim->set_bool("walk", true);
    frames(2);
    // Played by hand on layer 1 with the rules in force. No parameter asks for a bark, yet the
    // rules must not clear it before it ends; a second later the layer is back to "none" and the
    // walk below has gone on.
    anim->play("bark", 1, 0);
    frames(6);
    EXPECT_EQ(anim->state(1), "bark") << "the rules wait for the bark";
    EXPECT_GT(angle_between(eng::kIdentity, part("Jaw")->local_rotation()), 15.0f) << "jaw open";
    frames(60);
    EXPECT_EQ(anim->state(1), "none");
    EXPECT_EQ(anim->state(0), "walk");
}

// --- Gaits against real animals' ---------------------------------------------

// Legs of any size keep to dynamic similarity (Alexander): the stride at v
// m/s on legs h metres long is 2.3 h (v^2 / (g h))^0.3, so a leg cycles
// v over that many times a second.
float real_rate(float h, float v) { return v / (2.3f * h * std::pow(v * v / (9.81f * h), 0.3f)); }

// A character as the game builds it, at a speed the game gives it.
struct Pace {
    std::string name;
    // Several paces may share one object: a dog appears three times, so whoever uses a pace must
    // set the animator back afterwards.
    eng::Object* o;
    float speed;
    bool run;
};

// Hip to paw, over the character's legs.
float leg_length(eng::Object* o) {
    // A knee's local position is its offset from the hip and a paw's its offset from the knee, so
    // the two lengths add up to the leg: 0.2 and 0.15 make 0.35 m. The result is the mean over the
    // legs that have both parts, or 0 if there are none.
    float sum = 0;
    int n = 0;
    for (const char* leg : {"FL", "FR", "HL", "HR", "L", "R"}) {
        eng::Object* knee = o->find(std::string("Knee") + leg);
        eng::Object* paw = o->find(std::string("Paw") + leg);
        if (!knee || !paw) continue;
        sum += glm::length(knee->local_position()) + glm::length(paw->local_position());
        ++n;
    }
    return n ? sum / float(n) : 0;
}

// Tries the names of four-legged and two-legged rigs alike and keeps those that exist.
std::vector<eng::Object*> leg_joints(eng::Object* o) {
    std::vector<eng::Object*> out;
    for (const char* part : {"Leg", "Knee", "Paw"})
        for (const char* leg : {"FL", "FR", "HL", "HR", "L", "R"})
            if (eng::Object* j = o->find(std::string(part) + leg)) out.push_back(j);
    return out;
}

class Gaits : public EngineTest {
  protected:
    // The four player dogs at their walk and run (their controller's
    // speeds, and the 5.4 m/s a run was measured at over a level's floor),
    // and every creature and visitor a level builds, at its agent's speed.
    std::vector<Pace> paces() {
        std::vector<Pace> out;
        for (int breed = 0; breed < 4; ++breed) {
            eng::Object* dog = build_dog(scene(), nullptr, "Dog" + std::to_string(breed), breed);
            dog->set_active(true);
            auto* c = dog->get<eng::AnimalController>();
            c->set_enabled(false);  // the test sets the pace
            const std::string name = dog->find("Model")->child(0)->name;
            out.push_back({name + " walk", dog, c->walk_speed, false});
            out.push_back({name + " run", dog, c->run_speed, true});
            out.push_back({name + " run as measured", dog, 5.4f, true});
        }
        const auto extras =
            parse_level_extras({"gaits"}, nlohmann::json::parse(R"({"extras": {"creatures": [
                {"kind": "rat"}, {"kind": "chicken"}, {"kind": "cat"}, {"kind": "swan"},
                {"kind": "dog"}, {"kind": "dog"}, {"kind": "dog"},
                {"kind": "people"}, {"kind": "roamer"}]}})"));
        eng::Object* level = scene().create("Level");
        build_level_extras(scene(), level, extras, {20, 20});
        eng::Object* creatures = level->find("Creatures");
        for (size_t i = 0; i < creatures->child_count(); ++i) {
            eng::Object* o = creatures->child(i);
            auto* agent = o->get<eng::NavAgent>();
            // The agent and its controller are switched off so that they do not steer or set the
            // gait, and measuring is off because these characters stay where they are: a measured
            // speed would be 0 and replace the one the test sets. The agent's speed can still be
            // read.
            agent->set_enabled(false);
            o->get<eng::AiController>()->set_enabled(false);
            o->get<eng::Animator>()->measure_speed = false;
            out.push_back({o->name, o, agent->speed, false});
        }
        return out;
    }
};

TEST_F(Gaits, EveryLegCyclesAsARealOneOfItsLengthAndTurnsSmoothlyAt60Fps) {
    for (const Pace& p : paces()) {
        auto* anim = p.o->get<eng::Animator>();
        anim->set_float("ground_speed", p.speed);
        anim->set_bool("walk", true);
        anim->set_bool("run", p.run);
        frames(60);  // into the gait, past the fade
        const std::vector<eng::Object*> joints = leg_joints(p.o);
        ASSERT_FALSE(joints.empty()) << p.name;
        std::vector<eng::Quat> last;
        for (eng::Object* j : joints) last.push_back(j->local_rotation());
        float cycles = 0, worst = 0, t = anim->normalized_time(0);
        const int kFrames = 180;
        for (int f = 0; f < kFrames; ++f) {
            frames(1);
            const float now = anim->normalized_time(0);
            // Normalised time starts again at 0 after each cycle, so a smaller value means a wrap:
            // from 0.98 to 0.01 adds 0.03. This holds as long as a leg takes more than one frame
            // for a cycle.
            cycles += now >= t ? now - t : now + 1 - t;
            t = now;
            for (size_t i = 0; i < joints.size(); ++i) {
                worst = std::max(worst, angle_between(last[i], joints[i]->local_rotation()));
                last[i] = joints[i]->local_rotation();
            }
        }
        const float h = leg_length(p.o);
        // 180 frames are 3 seconds, so 4.5 cycles counted give 1.5 Hz.
        const float rate = cycles / (float(kFrames) / 60), real = real_rate(h, p.speed);
        std::printf("%-24s h %.3f m  v %.2f m/s  real %.2f Hz  ours %.2f Hz  worst %.1f deg\n",
                    p.name.c_str(), double(h), double(p.speed), double(real), double(rate),
                    double(worst));
        EXPECT_EQ(anim->state(0), p.run ? "run" : "walk") << p.name;
        // The ratio may lie between 0.7 and 1.3, so the same tolerance serves short quick legs and
        // long slow ones.
        EXPECT_NEAR(rate / real, 1, 0.3) << p.name << " cycles " << rate << " times a second";
        EXPECT_LE(worst, 25) << p.name << ": a leg joint turns " << worst << " degrees in a frame";
        // The next pace may be the same dog, and it must not start with this one's flags.
        anim->set_bool("walk", false);
        anim->set_bool("run", false);
        anim->set_float("ground_speed", 0);
    }
}

}  // namespace
