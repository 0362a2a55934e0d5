// Local dates and times as text, and calendar dates, in the machine's time
// zone. The layouts are strftime's ("%m/%d/%Y %H:%M:%S").
#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>

#include "engine/clock.h"

namespace eng {

// The years a time read from text may fall in. The clock counts nanoseconds,
// which hold only 1677 to 2262; within these years any moment, and the
// difference of any two, fits with room to spare.
inline constexpr int kFirstYear = 1970, kLastYear = 2199;
// Whether the calendar time `tm` (as strptime fills it) lies within them.
bool within_years(const std::tm& tm);

std::string format_local(WallClock::TimePoint t, const char* layout);
// Reads back what format_local wrote with the same layout. Only that exact
// form of a real date and time from kFirstYear to kLastYear reads; anything
// else gives nothing.
std::optional<WallClock::TimePoint> parse_local(const std::string& text, const char* layout);
std::chrono::year_month_day local_date(WallClock::TimePoint t);

}  // namespace eng
