// Local dates and times as text, and calendar dates, in the machine's time
// zone. The layouts are strftime's ("%m/%d/%Y %H:%M:%S").
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/clock.h"

namespace eng {

std::string format_local(WallClock::TimePoint t, const char* layout);
// Reads back what format_local wrote with the same layout. Only that exact
// form of a real date and time reads; anything else gives nothing.
std::optional<WallClock::TimePoint> parse_local(const std::string& text, const char* layout);
std::chrono::year_month_day local_date(WallClock::TimePoint t);

}  // namespace eng
