// Finding a control as a test taps it: the first button that runs an action
// ("main_menu_handler.play") or sits on an object of that name.
#pragma once

#include <string>

#include "engine/scene.h"
#include "engine/ui/button.h"

enum class Reach {
    Any,       // shown or not
    Shown,     // active, enabled and interactable, whatever lies over it
    Tappable,  // shown, with nothing over it
};

// Null when no button will do; `why` then names what covers the last
// tappable one passed over.
eng::Button* find_button(eng::Scene& s, const std::string& what, Reach reach = Reach::Tappable,
                         std::string* why = nullptr);
