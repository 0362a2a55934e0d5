// A button: an interactable flag and a list of click actions. Each action
// carries the name of what it is bound to ("main_menu_handler.play",
// "activate(LevelPanel)"), so scenes can be inspected and driven by name.
// The list is shared, so several buttons can run the very same actions.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/signal.h"

namespace eng {

struct Action {
    std::string name;
    std::function<void()> run;
};
using ActionList = std::vector<Action>;

class Button final : public ComponentOf<Button> {
  public:
    bool interactable = true;
    std::shared_ptr<ActionList> on_click = std::make_shared<ActionList>();

    void add_action(std::string name, std::function<void()> run) {
        on_click->push_back({std::move(name), std::move(run)});
    }
    // Runs every action, in order, when the button can be used: active,
    // interactable and under an active event system (event_system.h). Actions
    // added while clicking wait for the next click.
    bool click();
    // Every click that ran its actions, on any button.
    static inline Signal<Button&> clicked;
    std::vector<std::string> action_names() const;
};

class Object;
// The engine's own actions that open and close panels.
Action activate_action(Object* target);
Action deactivate_action(Object* target);

}  // namespace eng
