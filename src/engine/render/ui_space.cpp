#include "engine/render/ui_space.h"

#include <algorithm>
#include <cmath>

namespace eng {

ScreenFit::ScreenFit(Vec2 ref, Vec2 win, float zoom) {
    if (ref.x <= 0 || ref.y <= 0) ref = {1920, 1080};
    scale = std::max(1e-3f, std::min(win.x / ref.x, win.y / ref.y) * zoom);
}

float popup_scale(float t) {
    if (t < 0 || t >= 1) return 1;
    // Up to 1.4 in the first third, then back down with a small overshoot.
    if (t < 0.3f) return 1 + 0.4f * std::sin(t / 0.3f * 1.5707963f);
    const float u = (t - 0.3f) / 0.7f;
    return 1 + 0.4f * std::cos(u * 1.5707963f) * (1 - u) - 0.05f * std::sin(u * 3.14159265f);
}

}  // namespace eng
