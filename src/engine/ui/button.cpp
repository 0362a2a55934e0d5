/*
 * Runs a button's shared action list when the button may react, then announces the click, and
 * builds the actions that switch an object on or off.
 */
#include "engine/ui/button.h"

#include "engine/object.h"
#include "engine/ui/event_system.h"

namespace eng {

bool Button::click() {
    if (!interactable || !active_and_enabled() || !EventSystem::reacting(*object()->scene()))
        return false;
    // A copy: an action may add to or change the list it is in.
    const std::shared_ptr<ActionList> list = on_click;
    const size_t n = list->size();
    // The second bound covers actions that shrink the list during the click.
    for (size_t i = 0; i < n && i < list->size(); ++i) {
        // Copied so that the function stays alive if the action changes its own list entry.
        auto run = (*list)[i].run;
        if (run) run();
    }
    clicked.emit(*this);
    return true;
}

std::vector<std::string> Button::action_names() const {
    std::vector<std::string> out;
    for (auto& a : *on_click) out.push_back(a.name);
    return out;
}

Action activate_action(Object* target) {
    // `target` must not be null, since its name is read here. The Ref is tested again at click
    // time.
    Ref<Object> t = target;
    return {"activate(" + target->name + ")", [t] {
                if (t) t->set_active(true);
            }};
}

Action deactivate_action(Object* target) {
    Ref<Object> t = target;
    return {"deactivate(" + target->name + ")", [t] {
                if (t) t->set_active(false);
            }};
}

}  // namespace eng
