#include "engine/render/ui_space.h"

#include <algorithm>
#include <cmath>

namespace eng {

ScreenFit::ScreenFit(Vec2 ref, Vec2 win, float zoom) {
    if (ref.x <= 0 || ref.y <= 0) ref = {1920, 1080};
    // The smaller ratio lets the whole canvas fit before zoom: 1920 by 1080 in a 1280 by 1080
    // window gives 0.667. The floor keeps to_canvas() from dividing by zero.
    scale = std::max(1e-3f, std::min(win.x / ref.x, win.y / ref.y) * zoom);
}

PopupLook popup_look(float t) {
    if (t < 0) return {};
    if (t >= 1) return {1, 0, 0};
    PopupLook l;
    // Up to 1.4 in the first fifth, then settling back to its size.
    if (t < 0.2f)
        l.scale = 1 + 0.4f * std::sin(t / 0.2f * 1.5707963f);
    else
        l.scale =
            1 + 0.4f * std::pow(std::cos((t - 0.2f) / 0.35f * 1.5707963f), 2.0f) * float(t < 0.55f);
    // Read at full strength for half its life, then gone smoothly by its end.
    const float u = std::clamp((t - 0.5f) / 0.5f, 0.0f, 1.0f);
    l.alpha = 1 - u * u * (3 - 2 * u);
    // Drifting up, away from the dog, quickly at first.
    l.rise = 150 * (1 - (1 - t) * (1 - t));
    return l;
}

}  // namespace eng
