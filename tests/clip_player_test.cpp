// A clip player poses a model while its animator is off: carried creatures
// kick, a limp body slumps, and the animator takes over again as it was.
#include "engine/anim/clip_player.h"

#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/object.h"
#include "scenes/models.h"
#include "support/test_support.h"

namespace {

// Takes each rig through one handover: the fixture builds a model with an Animator and a disabled
// ClipPlayer and lets it settle, then the test switches the animator off, plays a clip, and
// switches back. One named part stands for the whole pose, and its rotation is compared at each
// stage as an angle in degrees. A last test asks for a clip that is missing and expects a log line
// and an unmoved head.
float angle_between(eng::Quat a, eng::Quat b) {
    // The absolute value makes q and -q, which are the same rotation, compare as equal. The min
    // keeps a dot rounded just above 1 from turning acos into NaN. A dot of 0.5 gives 2 * 60 = 120
    // degrees.
    return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

struct Played {
    const char* name;
    const char* rig;
    const char* kind;  // add_creature_model's kind; "" for a person, "dog" for a dog
    const char* clip;
    const char* part;  // a part the clip moves a long way from the animator's pose
    bool moves;        // the clip keeps the part moving, not only holding a pose
};

class ClipPlayerTest : public EngineTest, public ::testing::WithParamInterface<Played> {
  protected:
    eng::Object* o = nullptr;
    eng::Animator* anim = nullptr;
    eng::ClipPlayer* player = nullptr;
    void SetUp() override {
        const Played& p = GetParam();
        o = scene().create(p.name);
        // "dog" has to be tested before the non-empty case, or it would go to add_creature_model.
        if (std::string(p.kind) == "dog")
            add_dog_model(scene(), o, 1);
        else if (*p.kind)
            add_creature_model(scene(), o, p.kind);
        else
            add_owner_model(scene(), o, 2);
        anim = o->add<eng::Animator>();
        anim->use_clips(rig_clips(p.rig));
        player = o->add<eng::ClipPlayer>();
        // Off before the settling frames, so the pose read after them is the animator's own.
        player->set_enabled(false);
        frames(30);
    }
    eng::Quat at() const { return o->find(GetParam().part)->local_rotation(); }
};

TEST_P(ClipPlayerTest, PosesTheModelWhileTheAnimatorIsOffAndHandsItBack) {
    const eng::Quat animated = at();
    const std::string state = anim->state(0);
    const float time = anim->normalized_time(0);
    anim->set_enabled(false);
    player->play(GetParam().clip);
    frames(3);
    const eng::Quat first = at();
    EXPECT_GT(angle_between(animated, first), 10.0f) << "the clip's pose shows";
    frames(6);
    // A limp body only holds its pose, so asking it for movement would fail.
    if (GetParam().moves) {
        EXPECT_GT(angle_between(first, at()), 3.0f) << "and it keeps moving";
    }
    EXPECT_EQ(anim->state(0), state) << "the animator's state is left alone";
    EXPECT_FLOAT_EQ(anim->normalized_time(0), time);

    player->stop();
    anim->set_enabled(true);
    frames(1);
    // The margin leaves room for the animation to move on in the frame just run.
    EXPECT_LT(angle_between(animated, at()), 5.0f) << "the animator's pose is back";
}

INSTANTIATE_TEST_SUITE_P(
    Rigs, ClipPlayerTest,
    ::testing::Values(Played{"PersonCarried", "person", "", "carried", "ArmR", true},
                      Played{"PersonLimp", "person", "", "limp", "Spine", false},
                      Played{"RatCarried", "critter", "rat", "carried", "Head", true},
                      Played{"HenCarried", "bird", "hen", "carried", "WingL", true},
                      Played{"DogCarried", "dog", "dog", "carried", "Head", true}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(EngineTest, AClipPlayerWithAMissingClipSaysSoAndTheModelHoldsItsPose) {
    eng::Object* o = scene().create("Rat");
    add_creature_model(scene(), o, "rat");
    auto* anim = o->add<eng::Animator>();
    anim->use_clips(rig_clips("critter"));
    frames(10);
    // With the animator off, nothing but the clip player is left to move the head.
    anim->set_enabled(false);
    const eng::Quat held = o->find("Head")->local_rotation();
    o->add<eng::ClipPlayer>()->play("somersault");
    frames(10);
    EXPECT_THAT(eng::log_lines(), ::testing::Contains(::testing::HasSubstr("\"somersault\"")));
    EXPECT_LT(angle_between(held, o->find("Head")->local_rotation()), 1e-3f);
}

}  // namespace
