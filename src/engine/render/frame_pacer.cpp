#include "engine/render/frame_pacer.h"

#include <algorithm>
#include <iterator>

namespace eng {

namespace {
constexpr float kSlow = 1.0f / 60.0f;   // slower than this: draw less
constexpr float kQuick = 1.0f / 75.0f;  // quicker than this: draw more
// The shadows go only when frames are a fifth slower than that: a burst of
// breaking at the next step up is no reason to lose them for ten seconds.
constexpr float kShadowsGoAt = 1.2f;
// Under vsync, frames that keep up take the refresh period and those that
// miss it take twice as long: judged with margins against the display's jitter.
constexpr float kLate = 1.1f;        // periods: slower than this misses the display
constexpr float kOnTime = 1.05f;     // periods: quicker than this keeps up with it
constexpr int kHold = 600;           // frames after a step down before climbing
constexpr int kLongestHold = 18000;  // five minutes at 60 fps
}  // namespace

static_assert(std::size(kDrawSteps) == kLowestDrawStep + 1);

DrawQuality FramePacer::quality() const { return kDrawSteps[step_]; }

DrawQuality FramePacer::frame(float seconds) {
    // Long pauses (a dragged window, a scene load) say nothing about drawing.
    if (seconds > 0.25f) return quality();
    if (hold_ > 0) --hold_;
    if (since_climb_ < (1 << 30)) ++since_climb_;
    times_[frames_++] = seconds;
    if (frames_ < kEvery) return quality();

    frames_ = 0;
    float* middle = times_ + kEvery / 2;
    std::nth_element(times_, middle, times_ + kEvery);
    const float slow = std::max(kSlow, kLate * vsync_);
    const float quick = std::max(kQuick, kOnTime * vsync_);
    const bool shadows_go =
        step_ < kLowestDrawStep && kDrawSteps[step_].shadows && !kDrawSteps[step_ + 1].shadows;
    if (*middle > (shadows_go ? slow * kShadowsGoAt : slow) && step_ < kLowestDrawStep) {
        ++step_;
        // Slow straight after a climb: that climb was a mistake; wait longer.
        const bool failed_climb = since_climb_ <= 2 * kEvery;
        wait_ = failed_climb ? std::min(std::max(wait_, kHold) * 2, kLongestHold) : kHold;
        hold_ = wait_;
    } else if (*middle < quick && step_ > 0 && hold_ == 0) {
        --step_;
        since_climb_ = 0;
    }
    return quality();
}

}  // namespace eng
