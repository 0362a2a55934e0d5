/*
 * Turns positions on the track and key steps into values and passes them to drag, which refuses
 * them while the slider cannot be used. What drag accepts goes to set_value, which clamps it. The
 * bindings run inside that call, before it returns.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"

namespace eng {

void Slider::set_value(float v) {
    const float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    v = std::clamp(v, lo, hi);
    if (v == value_) return;
    value_ = v;
    // Holding the list keeps it alive if a binding swaps on_value_changed. Bindings added
    // meanwhile wait for the next change.
    const std::shared_ptr<ValueActionList> list = on_value_changed;
    const size_t n = list->size();
    for (size_t i = 0; i < n && i < list->size(); ++i) {
        auto run = (*list)[i].run;
        if (run) run(value_);
    }
}

bool Slider::drag(float v) {
    if (!interactable || !active_and_enabled() || !EventSystem::reacting(*object()->scene()))
        return false;
    set_value(v);
    return true;
}

bool Slider::drag_to(float x) {
    const Box b = ui_box(*object());
    const float w = b.max.x - b.min.x;
    const float t = w > 0 ? std::clamp((x - b.min.x) / w, 0.0f, 1.0f) : 0;
    return drag(min_value + t * (max_value - min_value));
}

bool Slider::nudge(int dir, float share) {
    // On the steps' grid, so ten steps of a tenth run from end to end and
    // land on the values a player would type (0.9, not 0.90000004).
    const double range = double(max_value) - min_value;
    if (share <= 0 || range == 0) return drag(value_);
    const double steps = std::max(1.0, std::round(1.0 / share));
    // From 0.84 on a 0 to 1 range, a share of 0.1 and dir 1 give 8 + 1 = 9 of 10 steps, so 0.9.
    const double at = std::round((value_ - min_value) / range * steps) + dir;
    return drag(float(min_value + range * at / steps));
}

std::vector<std::string> Slider::action_names() const {
    std::vector<std::string> out;
    for (auto& a : *on_value_changed) out.push_back(a.name);
    return out;
}

}  // namespace eng
