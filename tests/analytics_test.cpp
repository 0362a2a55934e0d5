// The local analytics service: what it hands back of the events logged.
#include "engine/services/analytics.h"

#include <gmock/gmock.h>

#include <string>

#include "support/test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A replay asks for the events logged since it began, by count. In a long
// session the kept lines stopped growing long ago, and the count must still
// find the newest events rather than none.
class LocalAnalytics : public EngineTest {};  // events are stamped by the engine's clock

TEST_F(LocalAnalytics, EventsSinceACountHoldInALongSession) {
    eng::LocalAnalytics a;
    const size_t many = eng::JsonLines::kKept * 2 + 7;
    for (size_t i = 0; i < many; ++i) a.log_event("e" + std::to_string(i));
    ASSERT_EQ(a.logged(), many);
    const size_t began = a.logged();
    a.log_event("start");
    a.log_event("complete");
    EXPECT_THAT(a.events_since(began), ElementsAre("start", "complete"));
    EXPECT_THAT(a.events_since(a.logged()), IsEmpty());
    // From before what is kept: as many as are kept, the newest last.
    const auto from_the_start = a.events_since(0);
    EXPECT_EQ(from_the_start.size(), eng::JsonLines::kKept);
    EXPECT_EQ(from_the_start.back(), "complete");
    EXPECT_EQ(a.events(), from_the_start);
}

}  // namespace
