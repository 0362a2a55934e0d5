/*
 * Formats a wall-clock time as UTC text by way of time_t, which drops fractions of a second.
 */
#include "engine/clock.h"

#include <ctime>

namespace eng {

std::string iso8601(WallClock::TimePoint t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace eng
