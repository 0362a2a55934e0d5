#include "engine/input.h"

namespace eng {

float Input::axis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::press(const std::string& name) {
    if (held_.insert(name).second) down_.insert(name);
}

void Input::release(const std::string& name) { held_.erase(name); }

void Input::tap(const std::string& name) {
    press(name);
    taps_.insert(name);
}

void Input::set_mouse_button(int button, bool held) {
    if (held)
        mouse_.insert(button);
    else
        mouse_.erase(button);
}

Vec2 Input::key_axes() const {
    auto held = [&](const char* a, const char* b) { return key(a) || key(b); };
    return {float(held("d", "right")) - float(held("a", "left")),
            float(held("w", "up")) - float(held("s", "down"))};
}

void Input::set_state(State s) {
    held_ = std::move(s.held);
    down_ = std::move(s.down);
    taps_ = std::move(s.taps);
    axes_ = std::move(s.axes);
    mouse_ = std::move(s.mouse);
}

void Input::end_frame() {
    down_.clear();
    for (auto& t : taps_) held_.erase(t);
    taps_.clear();
}

}  // namespace eng
