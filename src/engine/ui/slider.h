// A slider: a value between a minimum and a maximum, and a change binding
// that runs whenever the value changes, whoever changes it. Like a button's
// actions, each binding carries the name of what it is bound to
// ("settingMenuHandler.ChangeSound"), and the list can be shared.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace eng {

struct ValueAction {
    std::string name;
    std::function<void(float)> run;
};
using ValueActionList = std::vector<ValueAction>;

class Slider final : public ComponentOf<Slider> {
  public:
    float min_value = 0;
    float max_value = 1;
    bool interactable = true;
    std::shared_ptr<ValueActionList> on_value_changed = std::make_shared<ValueActionList>();

    float value() const { return value_; }
    // Clamps to the range; runs the change binding when the value differs.
    void set_value(float v);
    // The player drags the handle: only while the slider can be used (active,
    // interactable, under an active event system). False when it cannot.
    bool drag(float v);
    // The player presses or drags at `x` (canvas units) along the slider's
    // box, its track: the knob goes there, from the minimum at the left end
    // to the maximum at the right. The same conditions as drag().
    bool drag_to(float x);
    // The keys or the pad move it one step of `share` of its range up or down
    // (`dir` 1 or -1), to the nearest step, as a drag does.
    bool nudge(int dir, float share);

    void add_action(std::string name, std::function<void(float)> run) {
        on_value_changed->push_back({std::move(name), std::move(run)});
    }
    std::vector<std::string> action_names() const;

  private:
    float value_ = 0;
};

}  // namespace eng
