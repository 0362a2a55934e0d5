// Input state for one frame: keys, named axes and mouse buttons.
//
// Keys are named in lower case ("escape", "left shift", "a", "1"). The window
// feeds real devices in; scripts, bots and tests press keys and set axes.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace eng {

class Input {
  public:
    // Looked up by any string without making one: asked many times a frame.
    using Names = std::set<std::string, std::less<>>;
    using Axes = std::map<std::string, float, std::less<>>;

    bool key(std::string_view name) const { return !taken_ && held_.count(name) > 0; }
    bool key_down(std::string_view name) const { return !taken_ && down_.count(name) > 0; }
    bool any(const std::vector<std::string>& names) const;  // one of them held
    const Names& keys_down() const { return taken_ ? none_ : down_; }
    // A page that waits for a key takes the keys for itself: from then on, to
    // the end of the frame in which it lets go, everyone else reads no key
    // and the page reads taken_keys_down(). The key that ends the wait must
    // not also pause the game or open a dialog.
    void take_keys() { taken_ = true, letting_go_ = false; }
    void let_go_keys() { letting_go_ = taken_; }
    const Names& taken_keys_down() const { return down_; }
    // Named axes such as "Horizontal", "Vertical", "Mouse X", "Mouse ScrollWheel".
    float axis(std::string_view name) const;
    bool mouse_button(int button) const { return mouse_.count(button) > 0; }

    // Feeding.
    void press(const std::string& name);  // held from now, went down this frame
    void release(const std::string& name);
    void tap(const std::string& name);  // down for this one frame only
    // The key went to the menu's focus: neither held nor down for the rest of
    // this frame, so nothing else acts on it too.
    void take(std::string_view name);
    void set_axis(std::string_view name, float value);
    void set_mouse_button(int button, bool held);
    // Called by the engine at the end of each frame.
    void end_frame();
    // The walking axes that the held keys give, -1 to 1: the walk keys (WASD
    // unless the game binds others, a gamepad's pad buttons among them) or
    // the arrows.
    Vec2 key_axes() const;
    // Keys that walk left, right, back and forward; set by the game's bindings.
    std::array<std::vector<std::string>, 4> walk_keys{
        {{"a", "left"}, {"d", "right"}, {"s", "down"}, {"w", "up"}}};
    // Keys that turn the view left and right, as a look axis of -1 to 1.
    std::array<std::vector<std::string>, 2> turn_keys;
    float key_turn() const;

    // Everything above as one value, so a run's inputs can be noted and fed
    // back frame by frame.
    struct State {
        Names held, down, taps;
        Axes axes;
        std::set<int> mouse;
        bool operator==(const State&) const = default;
    };
    State state() const { return {held_, down_, taps_, axes_, mouse_}; }
    void set_state(State s);

  private:
    Names held_, down_, taps_;
    inline static const Names none_{};
    bool taken_ = false, letting_go_ = false;
    Axes axes_;
    std::set<int> mouse_;
};

Input& input();

}  // namespace eng
