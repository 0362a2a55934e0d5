#include "engine/local_time.h"

#include <ctime>

namespace eng {

static std::tm local_tm(WallClock::TimePoint t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm;
}

bool within_years(const std::tm& tm) {
    // tm_year counts from 1900.
    return tm.tm_year >= kFirstYear - 1900 && tm.tm_year <= kLastYear - 1900;
}

std::string format_local(WallClock::TimePoint t, const char* layout) {
    const std::tm tm = local_tm(t);
    char buf[128];
    // strftime returns 0 when the text doesn't fit and leaves the buffer unspecified; building
    // from n then gives an empty string.
    const size_t n = std::strftime(buf, sizeof buf, layout, &tm);
    return std::string(buf, n);
}

std::optional<WallClock::TimePoint> parse_local(const std::string& text, const char* layout) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), layout, &tm);
    // Checked before any conversion: past the clock's range it overflows.
    if (!end || *end != '\0' || !within_years(tm)) return std::nullopt;
    tm.tm_isdst = -1;
    const std::time_t tt = std::mktime(&tm);
    if (tt == static_cast<std::time_t>(-1)) return std::nullopt;
    const auto t = std::chrono::system_clock::from_time_t(tt);
    // mktime quietly rolls "02/30" over into March and strptime takes "1/2"
    // for "01/02": only a text that writes back the same is the real thing.
    if (format_local(t, layout) != text) return std::nullopt;
    return t;
}

std::chrono::year_month_day local_date(WallClock::TimePoint t) {
    const std::tm tm = local_tm(t);
    // tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
    return std::chrono::year_month_day{std::chrono::year(tm.tm_year + 1900),
                                       std::chrono::month(unsigned(tm.tm_mon + 1)),
                                       std::chrono::day(unsigned(tm.tm_mday))};
}

}  // namespace eng
