// Local dates and times as text: exact round trips, and refusal of anything
// that is not the layout's own form of a real moment.
#include "engine/local_time.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>

namespace {

constexpr const char* kLayout = "%m/%d/%Y %H:%M:%S";

// Runs a test in a given time zone (POSIX rules, so no zone files needed).
class LocalTimeTest : public ::testing::Test {
  protected:
    void zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
};

TEST_F(LocalTimeTest, TextReadsBackToTheSameSecond) {
    for (const char* tz : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "NZST-12NZDT,M9.5.0,M4.1.0/3"}) {
        zone(tz);
        const auto t = eng::parse_local("12/31/2026 23:50:00", kLayout);
        ASSERT_TRUE(t) << tz;
        EXPECT_EQ(eng::format_local(*t, kLayout), "12/31/2026 23:50:00") << tz;
        const auto later = eng::parse_local("01/01/2027 00:10:00", kLayout);
        ASSERT_TRUE(later);
        EXPECT_EQ(*later - *t, std::chrono::minutes(20)) << tz;
    }
}

TEST_F(LocalTimeTest, OnlyTheExactFormOfARealMomentReads) {
    zone("UTC0");
    const char* bad[] = {
        "",                       // nothing
        "02/30/2026 10:00:00",    // no such day
        "13/01/2026 10:00:00",    // no such month
        "01/02/2026 24:00:00",    // no such hour
        "1/2/2026 10:00:00",      // unpadded
        "01/02/2026 10:00:00 x",  // trailing words
        "01/02/2026",             // no time
        "2026-01-02T10:00:00",    // another layout
        "31/12/2026 23:50:00",    // day and month swapped
        "12/31/9999 00:00:00",    // past what the clock holds
        "01/01/1601 00:00:00",    // before it
        "12/31/2262 00:00:00",    // at its very end
        "01/01/2200 00:00:00",    // after the last year read
        "12/31/1969 23:59:59",    // before the first
    };
    for (const char* text : bad) EXPECT_FALSE(eng::parse_local(text, kLayout)) << text;
    EXPECT_TRUE(eng::parse_local("02/28/2026 10:00:00", kLayout));
    EXPECT_TRUE(eng::parse_local("02/29/2028 10:00:00", kLayout));  // leap year
    EXPECT_TRUE(eng::parse_local("12/31/2199 23:59:59", kLayout));
    EXPECT_TRUE(eng::parse_local("01/01/1970 00:00:00", kLayout));
}

TEST_F(LocalTimeTest, TheCalendarDateIsTheLocalOne) {
    zone("UTC-10");  // ten hours ahead of UTC
    const auto t = eng::parse_local("2026-01-31T23:30:00", "%Y-%m-%dT%H:%M:%S");
    ASSERT_TRUE(t);
    using namespace std::chrono;
    EXPECT_EQ(eng::local_date(*t), year_month_day(year(2026), January, day(31)));
    EXPECT_EQ(eng::local_date(*t + minutes(30)), year_month_day(year(2026), February, day(1)));
    // In UTC that moment is still the 31st in the afternoon.
    EXPECT_EQ(eng::iso8601(*t + minutes(30)), "2026-01-31T14:00:00Z");
}

}  // namespace
