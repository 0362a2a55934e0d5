#include "engine/ui/button.h"

#include "engine/object.h"
#include "engine/ui/event_system.h"

namespace eng {

bool Button::click() {
    if (!interactable || !active_and_enabled() || !EventSystem::reacting(*object()->scene()))
        return false;
    // The list is held, and each action taken out of it while it runs: an
    // action may add to or change the list it is in. Moved, not copied, so
    // that a tap makes nothing on the heap.
    const std::shared_ptr<ActionList> list = on_click;
    const size_t n = list->size();
    for (size_t i = 0; i < n && i < list->size(); ++i) {
        std::function<void()> run = std::move((*list)[i].run);
        (*list)[i].run = nullptr;  // empty for sure, whatever a move leaves
        if (!run) continue;
        run();
        // Put back, unless the action gave its place another (or its list
        // lost it).
        if (i < list->size() && !(*list)[i].run) (*list)[i].run = std::move(run);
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
