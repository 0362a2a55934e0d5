/*
 * Keeps what is held apart from what went down this frame: feeders change the sets, queries read
 * them, and end_frame closes the frame.
 */
#include "engine/input.h"

namespace eng {

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::set_axis(std::string_view name, float value) {
    if (auto it = axes_.find(name); it != axes_.end())
        it->second = value;
    else
        axes_.emplace(name, value);
}

void Input::press(const std::string& name) {
    // A repeated press of a held key does not count as going down again.
    if (held_.insert(name).second) down_.insert(name);
}

void Input::release(const std::string& name) { held_.erase(name); }

void Input::tap(const std::string& name) {
    press(name);
    taps_.insert(name);
}

void Input::take(std::string_view name) {
    if (auto it = held_.find(name); it != held_.end()) held_.erase(it);
    if (auto it = down_.find(name); it != down_.end()) down_.erase(it);
}

void Input::set_mouse_button(int button, bool held) {
    if (held)
        mouse_.insert(button);
    else
        mouse_.erase(button);
}

bool Input::any(const std::vector<std::string>& names) const {
    for (const std::string& n : names)
        if (key(n)) return true;
    return false;
}

Vec2 Input::key_axes() const {
    // Opposite keys held together cancel out: 1 - 1 = 0.
    return {float(any(walk_keys[1])) - float(any(walk_keys[0])),
            float(any(walk_keys[3])) - float(any(walk_keys[2]))};
}

float Input::key_turn() const { return float(any(turn_keys[1])) - float(any(turn_keys[0])); }

void Input::set_state(State s) {
    // Whether a page has taken the keys is not part of State and stays as it was.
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
    // Ends the page's hold only after down_ is cleared, so nobody else sees the key that ended it
    // go down.
    if (letting_go_) taken_ = letting_go_ = false;
}

}  // namespace eng
