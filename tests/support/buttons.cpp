/*
 * Searches a scene's buttons, inactive ones included, by action or object name and returns the
 * first that meets the requested reach.
 */
#include "support/buttons.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ui/event_system.h"

eng::Button* find_button(eng::Scene& s, const std::string& what, Reach reach, std::string* why) {
    for (eng::Button* b : s.find_all<eng::Button>(true)) {
        const auto names = b->action_names();
        if (b->object()->name != what && std::find(names.begin(), names.end(), what) == names.end())
            continue;
        if (reach == Reach::Any) return b;
        if (!b->active_and_enabled() || !b->interactable) continue;
        if (reach == Reach::Shown) return b;
        eng::Object* cover = nullptr;
        if (eng::EventSystem::reachable(*b->object(), &cover)) return b;
        // Each covered match overwrites this, and it stays set even if a later button is returned.
        if (why) *why = "covered by " + (cover ? cover->name : std::string("?"));
    }
    return nullptr;
}
