// The animation showcase: every button plays its state on all four dogs.
#include "menu/button_click.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/test_support.h"

namespace {

// Four animators with the same states, wired to one ButtonClick. The states have different
// lengths, loop flags and layers, so the tests can tell a restart from a running loop.
class ShowcaseTest : public EngineTest {
  protected:
    ButtonClick* show = nullptr;
    std::vector<eng::Animator*> dogs;
    void SetUp() override {
        show = scene().create("Showcase")->add<ButtonClick>();
        for (int i = 0; i < 4; ++i) {
            auto* a = scene().create("Dog" + std::to_string(i))->add<eng::Animator>();
            a->add_state("Idle", 2).add_state("Run", 0.5f).add_state("Walk", 1);
            // The lying-down states sit on a second layer, and do not loop.
            a->add_state("Sit", 1, false, 1).add_state("Sleep", 1, false, 1);
            for (const char* s : {"Eat", "Barking", "Play", "Jump"}) a->add_state(s, 1, false);
            dogs.push_back(a);
        }
        show->anim = dogs[0];
        show->anim2 = dogs[1];
        show->anim3 = dogs[2];
        show->anim4 = dogs[3];
    }
};

// A button's handler paired with the name of the state it must start.
struct Op {
    void (ButtonClick::*fn)();
    const char* state;
};

TEST_F(ShowcaseTest, EachButtonPlaysItsStateOnAllFourDogs) {
    const Op ops[] = {{&ButtonClick::Run, "Run"},         {&ButtonClick::Idle, "Idle"},
                      {&ButtonClick::Sit, "Sit"},         {&ButtonClick::Walk, "Walk"},
                      {&ButtonClick::Eat, "Eat"},         {&ButtonClick::Sleep, "Sleep"},
                      {&ButtonClick::Barking, "Barking"}, {&ButtonClick::Play, "Play"},
                      {&ButtonClick::Jump, "Jump"}};
    for (const Op& op : ops) {
        std::invoke(op.fn, *show);
        frames(1);
        for (eng::Animator* a : dogs) {
            // Sit and Sleep are on layer 1 and the other states on layer 0. Layer 1 is asked
            // first, and if it does not show the wanted state, layer 0 has to.
            const int layer = a->state(1) == op.state ? 1 : 0;
            EXPECT_EQ(a->state(layer), op.state) << a->object()->name;
        }
    }
}

TEST_F(ShowcaseTest, IdleRestartsFromItsBeginningEveryTime) {
    show->Idle();
    // At 60 frames a second this is 0.5 s of the 2 s Idle, a normalized time near 0.25.
    frames(30);
    EXPECT_GT(dogs[2]->normalized_time(), 0.2f);
    show->Idle();
    // No frame runs after the second click, so the time can be compared with exactly zero.
    for (eng::Animator* a : dogs) EXPECT_EQ(a->normalized_time(), 0.0f);
}

TEST_F(ShowcaseTest, AStateThatDoesNotLoopShowsItsEndPoseAtOnce) {
    show->Sit();
    frames(1);
    for (eng::Animator* a : dogs) {
        EXPECT_EQ(a->state(1), "Sit");
        // Already at the end after one frame, where ordinary playback of this 1 s state would have
        // barely begun.
        EXPECT_EQ(a->normalized_time(1), 1.0f);
    }
}

TEST_F(ShowcaseTest, RunWhileRunningRestartsAtTheLoopStart) {
    show->Run();
    frames(20);
    ASSERT_GT(dogs[0]->normalized_time(), 0.5f);
    show->Run();
    // The restart is seen one frame late: about 0.03 of the 0.5 s Run, hence a bound instead of an
    // exact zero.
    frames(1);
    for (eng::Animator* a : dogs) EXPECT_LT(a->normalized_time(), 0.1f);
}

}  // namespace
