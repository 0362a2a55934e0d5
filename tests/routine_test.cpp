// Resumable routines and scheduled calls.
#include "engine/routine.h"

#include "engine/scene.h"
#include "support/test_support.h"

namespace {

// Each routine writes to steps as it passes a point, so a test can tell how far it got and in what
// order.
struct Runner : eng::ComponentOf<Runner> {
    std::vector<std::string> steps;
    eng::Routine scaled() {
        steps.push_back("begin");
        co_await eng::wait(1.0f);
        steps.push_back("after 1s");
    }
    eng::Routine real() {
        co_await eng::wait_real(1.0f);
        steps.push_back("after real 1s");
    }
    eng::Routine frame() {
        co_await eng::next_frame();
        steps.push_back("next frame");
    }
    // Deactivating the object does not cut off the code that is running. The routine goes on to
    // its next co_await and is ended there, so the last step is not reached.
    eng::Routine self_deactivate() {
        object()->set_active(false);
        steps.push_back("went on until the next wait");
        co_await eng::wait(0.1f);
        steps.push_back("never");
    }
};

class RoutineTest : public EngineTest {
  protected:
    Runner* r = nullptr;
    void SetUp() override {
        r = scene().create("runner")->add<Runner>();
        frames(1);
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    // "begin" is written inside this call, before any frame has run.
    r->start_routine(r->scaled());
    EXPECT_EQ(r->steps, std::vector<std::string>{"begin"});
    // Stops 0.05 s short of the wait, and the next step ends 0.05 s past it. The margin of three
    // frames keeps rounding of the frame times from deciding the result.
    seconds(0.95);
    EXPECT_EQ(r->steps.size(), 1u);
    seconds(0.1);
    EXPECT_EQ(r->steps.back(), "after 1s");
}

TEST_F(RoutineTest, ScaledWaitFreezesAtTimeScaleZeroAndShortensAboveOne) {
    r->start_routine(r->scaled());
    eng::set_time_scale(0);
    seconds(10);
    EXPECT_EQ(r->steps.size(), 1u);
    // At double speed the one second of game time takes half a second. The ten seconds at scale 0
    // must not have counted towards it.
    eng::set_time_scale(2);
    seconds(0.55);
    EXPECT_EQ(r->steps.back(), "after 1s");
}

TEST_F(RoutineTest, RealWaitIgnoresTheTimeScale) {
    eng::set_time_scale(0);
    r->start_routine(r->real());
    seconds(1.05);
    EXPECT_EQ(r->steps, std::vector<std::string>{"after real 1s"});
}

TEST_F(RoutineTest, NextFrameWaitsExactlyOneFrame) {
    r->start_routine(r->frame());
    EXPECT_TRUE(r->steps.empty());
    frames(1);
    EXPECT_EQ(r->steps, std::vector<std::string>{"next frame"});
}

TEST_F(RoutineTest, DeactivatingTheOwnerEndsTheRoutine) {
    r->start_routine(r->scaled());
    // Off and on again with no frame between, so the routine cannot depend on a frame finding the
    // object inactive.
    r->object()->set_active(false);
    r->object()->set_active(true);  // coming back does not bring the routine back
    seconds(2);
    EXPECT_EQ(r->steps, std::vector<std::string>{"begin"});
    EXPECT_EQ(scene().routine_count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsSafely) {
    r->start_routine(r->self_deactivate());
    seconds(1);
    EXPECT_EQ(r->steps, std::vector<std::string>{"went on until the next wait"});
}

TEST_F(RoutineTest, DestroyingTheOwnerEndsTheRoutine) {
    r->start_routine(r->scaled());
    eng::destroy(r->object());
    seconds(2);
    EXPECT_EQ(scene().routine_count(), 0u);
}

// However an object's earlier routines and calls ended (run out, fired,
// cancelled, their component destroyed), what it has left can still be
// cancelled, and still ends with it.
TEST_F(RoutineTest, WhatIsLeftEndsWithItsObjectHoweverTheEarlierOnesEnded) {
    // Two runners share the object and a third sits on its child, to tell apart what ends with a
    // component, with an object and with a parent.
    Runner* other = r->object()->add<Runner>();
    eng::Object* child = scene().create("child", r->object());
    Runner* below = child->add<Runner>();
    frames(1);
    r->start_routine(r->frame());
    r->invoke([] {}, 0);
    frames(2);  // the routine has run out and the call has fired

    int repeats = 0, others = 0, late = 0, kept = 0;
    r->invoke_repeating([&] { ++repeats; }, 0, 0.1f);
    other->invoke([&] { ++others; }, 0.5f);
    frames(1);
    // Cancels r's calls only. The one on other is ended by destroying that component, while the
    // object itself lives on.
    r->cancel_invokes();
    scene().destroy(other);
    // Read after the cancel, because the repeating call may already have fired in the frame
    // before.
    const int repeated = repeats;
    seconds(1);
    EXPECT_EQ(repeats, repeated) << "a cancelled call went on";
    EXPECT_EQ(others, 0) << "a destroyed component's call fired";

    // A runner whose calls were cancelled can still take new ones, and these must end with the
    // object too.
    r->invoke([&] { ++late; }, 0.5f);
    below->invoke([&] { ++late; }, 0.5f);
    // Stands outside the destroyed object. Its call has the same delay and must fire, which shows
    // that the others were ended and not merely late.
    Runner* stays = scene().create("elsewhere")->add<Runner>();
    stays->invoke([&] { ++kept; }, 0.5f);
    eng::destroy(r->object());
    seconds(1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(scene().routine_count(), 0u);
}

TEST_F(RoutineTest, RepeatingCallRunsFirstAtOnceThenKeepsItsBeat) {
    int calls = 0;
    r->invoke_repeating([&] { ++calls; }, 0.0f, 0.5f);
    frames(1);
    EXPECT_EQ(calls, 1);
    seconds(2.0);
    EXPECT_EQ(calls, 5);  // at 0, 0.5, 1.0, 1.5, 2.0
}

TEST_F(RoutineTest, RepeatingCallWithADelayWaitsFirst) {
    int calls = 0;
    r->invoke_repeating([&] { ++calls; }, 1.0f, 1.0f);
    seconds(0.9);
    EXPECT_EQ(calls, 0);
    // 1.1 s in all: past the first call at 1 s and well before the second at 2 s.
    seconds(0.2);
    EXPECT_EQ(calls, 1);
    r->cancel_invokes();
    seconds(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, ShortIntervalCallsAtMostOncePerFrameButKeepsTheRate) {
    int calls = 0;
    r->invoke_repeating([&] { ++calls; }, 0.0f, 0.02667f);
    seconds(2.0);
    // 60 frames a second, one call due every 0.02667 s: about 75 due, never
    // more than one a frame.
    EXPECT_LE(calls, 121);
    // The interval is 1.6 frames. If each call were timed from the frame the last one ran in, it
    // would round up to 2 frames and give about 60 calls, so 70 is only reached when the beat is
    // kept.
    EXPECT_GE(calls, 70);
}

}  // namespace
