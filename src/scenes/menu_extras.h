// The menu's daily reward panel, settings panel, first-run tour and animation
// showcase, laid out in assets/menu/extras.json on a canvas over the menu's
// own. The settings button and the showcase (nine buttons, four dogs) join
// the main menu, so they show and hide with it; the tour walks over five of
// the showcase buttons.
#pragma once

#include "engine/scene.h"

class UiLayout;

// Called by the menu scene once its own layout and wallet are built.
void build_menu_extras(eng::Scene& s, const UiLayout& menu);
