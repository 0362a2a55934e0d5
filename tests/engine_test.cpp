// The running engine: the newest live one, whatever order engines go in.
#include "engine/engine.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

TEST(RunningEngineTest, ReplacingAnEngineLeavesTheNewOneRunning) {
    auto e = make_test_engine();
    eng::Engine* first = e.get();
    EXPECT_EQ(&eng::Engine::current(), first);
    // The new engine is made before the old one is destroyed.
    e = make_test_engine({{"XP", int_value(7)}});
    EXPECT_NE(e.get(), first);
    EXPECT_EQ(&eng::Engine::current(), e.get());
    EXPECT_EQ(eng::settings().get_int("XP"), 7);
}

TEST(RunningEngineTest, NestedEnginesUnwindToTheOuterOne) {
    auto outer = make_test_engine();
    {
        auto inner = make_test_engine();
        EXPECT_EQ(&eng::Engine::current(), inner.get());
    }
    EXPECT_EQ(&eng::Engine::current(), outer.get());
}

}  // namespace
