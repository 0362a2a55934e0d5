// The small actors of the scenes: turntable, camera turning, debug line,
// cursor hider, idle poses, dog animation switches and the limp character.
#include <gmock/gmock.h>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/cursor.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/line.h"
#include "level/camera_controls.h"
#include "level/camera_rotate.h"
#include "level/dog_animation.h"
#include "level/hide_mouse.h"
#include "level/link_line.h"
#include "level/player.h"
#include "level/poses.h"
#include "level/rag_doll.h"
#include "level/rotate.h"
#include "support/test_support.h"

using ::testing::Contains;

namespace {

// One frame at 60 frames a second. The rag doll test subtracts it from a counter to get the value
// one frame earlier.
constexpr float kFrame = 1.0f / 60.0f;

// The member initialisers run after the EngineTest base is constructed, so scene() can be used in
// them, and they run before SetUp() of a derived fixture, which can therefore count on obj. gtest
// builds a new fixture for each test, so no actor carries over.
class ActorTest : public EngineTest {
  protected:
    eng::Object* obj = scene().create("Actor");
    eng::Input& in() { return engine->input; }
    float yaw() const { return eng::to_euler(obj->local_rotation()).y; }
};

TEST_F(ActorTest, TurntableTurns100DegreesASecondFromWhereItStood) {
    obj->set_euler_angles({0, 30, 0});
    obj->add<Rotate>();
    // From 30 degrees, one second at 100 degrees a second ends at 130; a component that set the
    // angle from zero would end at 100. One frame turns about 1.67 degrees, so the 0.5 tolerance
    // also catches a frame too many.
    seconds(1);
    EXPECT_NEAR(obj->euler_angles().y, 130, 0.5);
    eng::set_time_scale(0);
    // Frames still run at time scale 0. Thirty unpaused ones would add another 50 degrees.
    frames(30);
    EXPECT_NEAR(obj->euler_angles().y, 130, 0.5) << "a paused game holds it";
}

// One row of input for the camera turn. The rate is signed: the a key turns positive and d
// negative, which matches the sign of the atan2 in the test.
struct TurnCase {
    const char* name;
    bool a, d;
    float mouse_x;
    float degrees_per_second;
};

class CameraRotateTest : public ActorTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(CameraRotateTest, KeysAndMouseDirectionAddUp) {
    const TurnCase& c = GetParam();
    obj->add<camerarotate>();
    // Lets the component start with no input held. The reference rotation is taken after this
    // frame, so the 30 frames below are the whole measured turn.
    frames(1);
    if (c.a) in().press("a");
    if (c.d) in().press("d");
    in().set_axis("Mouse X", c.mouse_x);
    const eng::Quat before = obj->local_rotation();
    // Half a second keeps the fastest case, 180 degrees a second, at a 90 degree turn. A full
    // second would put it at 180, where atan2 jumps between plus and minus.
    frames(30);
    // The turn made in half a second, signed about the vertical axis.
    const eng::Vec3 f = eng::forward(glm::inverse(before) * obj->local_rotation());
    // The turn is relative to the starting rotation, so an unturned camera has f = (0, 0, 1) and
    // gives 0, and f = (1, 0, 0) gives 90.
    const float turned = glm::degrees(std::atan2(f.x, f.z));
    EXPECT_NEAR(turned, c.degrees_per_second * 0.5f, 0.5) << c.name;
}

// The mouse counts by its sign alone: 0.001 gives the full 90 and -7 gives -90. Keys and mouse are
// then summed, so a with the mouse to the right is 90 + 90 = 180, and d against it is -90 + 90 =
// 0. The row names become test names, so they must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Turns, CameraRotateTest,
    ::testing::Values(TurnCase{"key_a", true, false, 0, 90}, TurnCase{"key_d", false, true, 0, -90},
                      TurnCase{"a_and_d_cancel", true, true, 0, 0},
                      TurnCase{"tiny_mouse_counts_fully", false, false, 0.001f, 90},
                      TurnCase{"mouse_left", false, false, -7, -90},
                      TurnCase{"a_and_mouse_right_add", true, false, 3, 180},
                      TurnCase{"d_against_mouse_right", false, true, 3, 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(ActorTest, CameraRotateTurnsAboutItsOwnVerticalAxis) {
    obj->set_euler_angles({0, 0, 90});  // tipped on its side
    obj->add<camerarotate>();
    frames(1);
    const eng::Vec3 up_before = eng::up(obj->rotation());
    in().press("a");
    frames(30);
    // Tipped over, the object's up axis lies flat in the world. Turning 45 degrees about the
    // world's vertical would swing its tip by about 0.77, while a turn about its own axis leaves
    // it still.
    EXPECT_NEAR(glm::distance(eng::up(obj->rotation()), up_before), 0, 1e-4)
        << "its own up axis stays where it was";
}

// Builds the chain parent, obj, and the children each test adds below obj. The component sits on
// the middle object and draws from the one above to the one below.
class LinkLineTest : public ActorTest {
  protected:
    eng::Object* parent = scene().create("Anchor");
    linerender* lr = nullptr;
    void SetUp() override {
        // The log is reached through free functions and not through the fixture, so it is emptied
        // for the later count of "repeat" to start at zero.
        eng::clear_log_lines();
        // With false the object keeps its local placement, so it follows the parent when that is
        // moved on the next line.
        obj->set_parent(parent, false);
        parent->set_position({1, 2, 3});
        lr = obj->add<linerender>();
        lr->mm.name = "rope";
    }
    std::vector<eng::Line*> lines() { return scene().find_all<eng::Line>(); }
};

TEST_F(LinkLineTest, DrawsAShortLivedRedLineFromParentToTheOnlyChild) {
    eng::Object* child = scene().create("End", obj);
    child->set_position({4, 2, 3});
    frames(1);
    ASSERT_EQ(lines().size(), 1u);
    // Read before another frame runs: the line is soon destroyed and this raw pointer would
    // dangle.
    const eng::Line* l = lines()[0];
    EXPECT_EQ(l->points, (std::vector<eng::Vec3>{{1, 2, 3}, {4, 2, 3}}));
    EXPECT_EQ(l->start_color, eng::Vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(l->start_width, 0.03f);
    EXPECT_FLOAT_EQ(l->end_width, 0.03f);
    EXPECT_EQ(l->material.name, "rope");
    frames(5);
    // A life of 0.02 s is a little longer than a frame of 0.0167 s, so a line can overlap the next
    // one but not the one after. Lines that were not removed would have piled up to six by now.
    EXPECT_LE(lines().size(), 2u) << "each frame's line is gone 0.02 s later";
    EXPECT_EQ(std::count(eng::log_lines().begin(), eng::log_lines().end(), "repeat"), 1);
    EXPECT_TRUE(lr->check);
}

TEST_F(LinkLineTest, NothingIsDrawnWithNoChildOrWithTwo) {
    frames(3);
    EXPECT_TRUE(lines().empty());
    scene().create("One", obj);
    // Both children are added before the next frame, so the component does not meet a moment with
    // exactly one child, which would draw a line and set check.
    scene().create("Two", obj);
    frames(3);
    EXPECT_TRUE(lines().empty());
    EXPECT_FALSE(lr->check);
}

TEST_F(ActorTest, HideMouseHoldsTheCursorAndEscapeToggles) {
    obj->add<HideMouse>();
    frames(1);
    EXPECT_EQ(engine->cursor.lock, eng::CursorLock::Confined);
    EXPECT_FALSE(engine->cursor.visible);
    in().tap("escape");
    frames(1);
    EXPECT_EQ(engine->cursor.lock, eng::CursorLock::None);
    EXPECT_TRUE(engine->cursor.visible);
    // Five frames with no new tap. A component that hid the cursor every frame, or a tap that
    // lasted longer than a frame, would change the state here.
    frames(5);
    EXPECT_TRUE(engine->cursor.visible) << "stays released until Escape again";
    in().tap("escape");
    frames(1);
    EXPECT_EQ(engine->cursor.lock, eng::CursorLock::Confined);
    EXPECT_FALSE(engine->cursor.visible);
}

struct PoseCase {
    int scene_value;
    bool kept;
};

class PosesTest : public ActorTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PosesTest, SceneValuesOneToTwelveStayOthersBecomeOneToEleven) {
    const PoseCase& c = GetParam();
    // The replacement is random, so one draw could miss a range that is off by one. If 12 could be
    // drawn too, 40 draws would miss it about 3 times in 100.
    for (int seed = 1; seed <= 40; ++seed) {
        engine->random.seed(seed);
        eng::Object* o = scene().create("Person");
        eng::Animator* anim = o->add<eng::Animator>();
        poses* p = o->add<poses>();
        // The object is live, so add() has already run the creation step. The value set here has
        // to be picked up later, during the frame below.
        p->pose = c.scene_value;
        frames(1);
        if (c.kept) {
            EXPECT_EQ(p->pose, c.scene_value);
        } else {
            // The two ranges differ: 12 is kept when the scene sets it, but a replacement stops at
            // 11.
            EXPECT_GE(p->pose, 1);
            EXPECT_LE(p->pose, 11);
        }
        EXPECT_EQ(anim->get_int("pose"), p->pose);
    }
}

// The rows sit on both sides of each limit: 0 and 1, 12 and 13.
INSTANTIATE_TEST_SUITE_P(Values, PosesTest,
                         ::testing::Values(PoseCase{12, true}, PoseCase{1, true}, PoseCase{7, true},
                                           PoseCase{0, false}, PoseCase{-3, false},
                                           PoseCase{13, false}, PoseCase{99, false}),
                         [](const auto& tp) { return "Pose" + test_name(tp.param.scene_value); });

TEST_F(ActorTest, RandomPosesCoverOneToElevenOnly) {
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        eng::Object* o = scene().create("Person");
        o->add<eng::Animator>();
        poses* p = o->add<poses>();
        frames(1);
        seen.insert(p->pose);
    }
    // Eleven distinct values with 1 as the smallest and 11 as the largest leave no gap. With even
    // odds, 300 draws miss a given value with a chance of about 4 in 10 to the 13th.
    EXPECT_EQ(seen.size(), 11u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 11);
}

TEST_F(ActorTest, DogAnimationSwitchesSetTheirBooleans) {
    eng::clear_log_lines();
    eng::Animator* anim = obj->add<eng::Animator>();
    Dog_animation* da = obj->add<Dog_animation>();
    frames(1);
    da->walktrue();
    EXPECT_TRUE(anim->get_bool("walk"));
    da->jumptrue();
    EXPECT_TRUE(anim->get_bool("jump"));
    da->sittrue();
    EXPECT_FALSE(anim->get_bool("walk"));
    EXPECT_TRUE(anim->get_bool("sit"));
    EXPECT_TRUE(anim->get_bool("jump")) << "nothing here turns jump off";
    EXPECT_THAT(eng::log_lines(), Contains("walk"));
    // Sitting has already cleared "walk", so it is set again to give walkfalse() something to turn
    // off.
    da->walktrue();
    da->walkfalse();
    EXPECT_FALSE(anim->get_bool("walk"));
}

TEST_F(ActorTest, RagDollGoesLimpOnTheFirstFrameAfterItsTime) {
    eng::Animator* anim = obj->add<eng::Animator>();
    RagDoll* rd = obj->add<RagDoll>();
    frames(1);
    EXPECT_GE(rd->time, 1);
    EXPECT_LE(rd->time, 4);
    // The time is drawn between 1 and 4 at the start. Overwriting it and the counter gives the
    // loop known numbers.
    rd->time = 4;
    rd->counter = 0;
    int frame = 0;
    // The limit is over 16 seconds of frames, far past the 4 needed, so a doll that stays up fails
    // the test instead of hanging it.
    while (anim->enabled() && frame < 1000) {
        frames(1);
        ++frame;
    }
    // Together the two checks pin the frame: the counter has passed 4, and one frame earlier it
    // had not.
    EXPECT_GT(rd->counter, 4.0f);
    EXPECT_LE(rd->counter - kFrame, 4.0f) << "not a frame later than needed";
    frames(60);
    EXPECT_FALSE(anim->enabled()) << "and it stays limp";
}

TEST_F(ActorTest, ALimpBodySlumpsAndSlumpsAgainOnceSetDown) {
    eng::Animator* anim = obj->add<eng::Animator>();
    auto* slump = obj->add<eng::ClipPlayer>();
    // Switched off first, so that finding it enabled later proves the rag doll turned it on.
    slump->set_enabled(false);
    RagDoll* rd = obj->add<RagDoll>();
    frames(1);
    rd->time = 0.5f;
    // Half a second is 30 frames, which leaves ten to spare.
    frames(40);
    EXPECT_FALSE(anim->enabled());
    EXPECT_TRUE(slump->enabled());
    EXPECT_EQ(slump->clip(), "limp");
    slump->play("carried");  // picked up: the animator is already off
    frames(5);
    EXPECT_EQ(slump->clip(), "carried") << "on the rope it kicks";
    slump->stop();  // set down: the animator comes back on
    // The animator being on again is what makes the doll act. Its counter is already past its
    // time, so two frames are enough and the 0.5 s is not waited for again.
    anim->set_enabled(true);
    frames(2);
    EXPECT_FALSE(anim->enabled());
    EXPECT_TRUE(slump->enabled());
    EXPECT_EQ(slump->clip(), "limp");
}

// The level camera's mouse controls: a rig "CameraP" with the main camera.
class CameraControlsTest : public ActorTest {
  protected:
    eng::Object* rig = scene().create("CameraP");
    eng::Object* cam_obj = scene().create("Main Camera", rig);
    eng::Camera* cam = cam_obj->add<eng::Camera>();
    test_mera_ch* ctl = nullptr;
    void SetUp() override {
        rig->set_euler_angles({0, 40, 0});
        cam_obj->set_local_position({0, 2, -6});
        cam->field_of_view = 55;
        // Added last, because the first frame records the camera's position, the yaw of 40 and the
        // view of 55 as defaults. It sits on obj and is handed neither rig nor camera, so it has
        // to find both itself.
        ctl = obj->add<test_mera_ch>();
        frames(1);
    }
    float rig_yaw() const { return rig->euler_angles().y; }
};

TEST_F(CameraControlsTest, FindsTheRigAndRemembersHowItAllStood) {
    EXPECT_EQ(ctl->cameraParent.get(), rig);
    EXPECT_FLOAT_EQ(ctl->defaultZoom, 55);
    EXPECT_NEAR(glm::distance(ctl->defaultPosition, cam_obj->position()), 0, 1e-5);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(ctl->defaultRotation, rig->rotation())), 1, 1e-6);
}

TEST_F(CameraControlsTest, RightButtonTurnsTheRigByTheRawMouseOnlySideways) {
    in().set_axis("Mouse X", 0.5f);
    in().set_axis("Mouse Y", 3);
    frames(2);
    EXPECT_NEAR(rig_yaw(), 40, 1e-3) << "no turning without the right button";
    in().set_mouse_button(1, true);
    frames(2);
    // Each frame turns 0.5 times 10 = 5 degrees, so two frames go from 40 to 50.
    EXPECT_NEAR(rig_yaw(), 50, 1e-3) << "5 degrees a frame, whatever the frame time";
    EXPECT_NEAR(rig->euler_angles().x, 0, 1e-3) << "no pitch";
}

TEST_F(CameraControlsTest, ScrollingZoomsButNeverNarrowerThanTen) {
    in().set_axis("Mouse ScrollWheel", 1);
    frames(1);
    // One unit of scroll widens the view by 20, from 55 to 75. The axis stays set, so ten more
    // frames add 200.
    EXPECT_FLOAT_EQ(cam->field_of_view, 75);
    frames(10);
    EXPECT_FLOAT_EQ(cam->field_of_view, 275) << "no upper limit";
    in().set_axis("Mouse ScrollWheel", -20);
    frames(1);
    // 275 - 20 * 20 would be -125, so the lower limit of 10 takes over. The scroll is still held
    // for the next three frames, which must not push it lower.
    EXPECT_FLOAT_EQ(cam->field_of_view, 10);
    frames(3);
    EXPECT_FLOAT_EQ(cam->field_of_view, 10);
}

TEST_F(CameraControlsTest, MiddleButtonPinsEverythingToItsDefaults) {
    in().set_mouse_button(1, true);
    in().set_axis("Mouse X", 2);
    in().set_axis("Mouse ScrollWheel", 1);
    // Moves everything off its defaults first: the yaw goes from 40 to 100 and the view from 55 to
    // 115.
    frames(3);
    cam_obj->set_position({9, 9, 9});
    in().set_mouse_button(2, true);  // with the right button still turning the rig
    // Right button and scroll stay active, so the reset has to win within each frame. Were the
    // turn and zoom applied after it, the yaw would read 60 and the view 75. The camera hangs
    // under the rig, so its world position also has to hold once the rig is turned back.
    for (int i = 0; i < 3; ++i) {
        frames(1);
        EXPECT_NEAR(rig_yaw(), 40, 1e-3);
        EXPECT_FLOAT_EQ(cam->field_of_view, 55);
        EXPECT_NEAR(glm::distance(cam_obj->position(), ctl->defaultPosition), 0, 1e-4);
    }
}

struct DriveCase {
    const char* name;
    float h, v;
    bool shift;
    eng::Vec3 per_second;  // the body's velocity at 60 frames a second, times 60
};

class PlayerTest : public ActorTest, public ::testing::WithParamInterface<DriveCase> {
  protected:
    eng::RigidBody* body = nullptr;
    eng::Animator* anim = nullptr;
    void SetUp() override {
        anim = obj->add<eng::Animator>();
        anim->add_state("walk").add_state("idle");
        body = obj->add<eng::RigidBody>();
        // Without gravity the velocity read after a frame is what Player wrote.
        body->set_use_gravity(false);
        obj->add<eng::BoxCollider>();
        obj->add<Player>();
        frames(1);
    }
};

TEST_P(PlayerTest, AxesAndShiftSetTheBodysVelocity) {
    const DriveCase& c = GetParam();
    in().set_axis("Horizontal", c.h);
    in().set_axis("Vertical", c.v);
    if (c.shift) in().press("left shift");
    frames(1);
    // Speeds are per frame: at 60 frames a second the factor is 1/60.
    const eng::Vec3 v = body->velocity() * 60.0f;
    EXPECT_NEAR(v.x, c.per_second.x, 1e-3) << c.name;
    EXPECT_NEAR(v.y, 0, 1e-3) << c.name;
    EXPECT_NEAR(v.z, c.per_second.z, 1e-3) << c.name;
    // The animator gets the raw axes even when the body stays put, as in the sideways row, and
    // "run" follows shift even when going back, where the speed is not tripled.
    EXPECT_FLOAT_EQ(anim->get_float("inputH"), c.h);
    EXPECT_FLOAT_EQ(anim->get_float("inputV"), c.v);
    EXPECT_EQ(anim->get_bool("run"), c.shift);
}

// Sideways speed counts just while going forward: 20 beside 50, or -60 beside 150 with shift.
// Going back drops the sideways part and ignores shift.
INSTANTIATE_TEST_SUITE_P(
    Drives, PlayerTest,
    ::testing::Values(DriveCase{"forward", 0, 1, false, {0, 0, 50}},
                      DriveCase{"forward_and_right", 1, 1, false, {20, 0, 50}},
                      DriveCase{"running_triples_both", -1, 1, true, {-60, 0, 150}},
                      DriveCase{"sideways_alone_does_not_move", 1, 0, false, {0, 0, 0}},
                      DriveCase{"back_is_straight_and_never_tripled", 1, -1, true, {0, 0, -50}}),
    [](const auto& tp) { return std::string(tp.param.name); });

// A plain TEST_F may share the parameterised fixture as long as nothing in it calls GetParam(),
// since no parameter is set here.
TEST_F(PlayerTest, KeyOnePlaysIdleFromItsStartAndFallingIsOverwritten) {
    body->set_velocity({0, -9, 0});
    in().tap("1");
    frames(1);
    EXPECT_EQ(anim->state(), "idle");
    EXPECT_FLOAT_EQ(body->velocity().y, 0) << "the vertical speed is written as 0 every frame";
}

}  // namespace
