#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ui/event_system.h"

namespace eng {

void Slider::set_value(float v) {
    const float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    v = std::clamp(v, lo, hi);
    if (v == value_) return;
    value_ = v;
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

bool Slider::nudge(int dir, float share) {
    return drag(value_ + float(dir) * share * (max_value - min_value));
}

std::vector<std::string> Slider::action_names() const {
    std::vector<std::string> out;
    for (auto& a : *on_value_changed) out.push_back(a.name);
    return out;
}

}  // namespace eng
