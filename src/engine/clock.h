// The wall clock: the local date and time that the game reads. It follows the
// system clock, but can be set or moved forward (tests, scripts, --clock).
#pragma once

#include <chrono>
#include <string>

namespace eng {

class WallClock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    TimePoint now() const { return std::chrono::system_clock::now() + offset_; }
    void set(TimePoint t) { offset_ = t - std::chrono::system_clock::now(); }
    void advance(double seconds) {
        offset_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::duration<double>(seconds));
    }

  private:
    std::chrono::system_clock::duration offset_{0};
};

WallClock& wall_clock();
// "2026-12-23T02:19:48Z"
std::string iso8601(WallClock::TimePoint t);

}  // namespace eng
