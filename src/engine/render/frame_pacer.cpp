#include "engine/render/frame_pacer.h"

#include <algorithm>

namespace eng {

namespace {
constexpr float kSlow = 1.0f / 55.0f;   // slower than this: draw smaller
constexpr float kQuick = 1.0f / 75.0f;  // quicker than this: draw bigger
constexpr int kEvery = 30;              // frames between changes, so each one shows
}  // namespace

float FramePacer::frame(float seconds) {
    // Long pauses (a dragged window, a scene load) say nothing about drawing.
    if (seconds > 0.25f) return scale_;
    average_ += (seconds - average_) * 0.1f;

    if (++frames_ >= kEvery) {
        frames_ = 0;
        if (average_ > kSlow)
            scale_ = std::max(0.5f, scale_ - 0.1f);
        else if (average_ < kQuick)
            scale_ = std::min(1.0f, scale_ + 0.05f);
    }
    return scale_;
}

}  // namespace eng
