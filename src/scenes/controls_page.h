// The controls page of the settings panel and the controls card of the pause
// panel: one row per action with its key and its gamepad button. On the page
// a tap on either starts listening, and the next key or button pressed takes
// the binding; the page also holds the display and comfort settings. The card
// only shows the scheme. Both, with their openers, are laid out in
// assets/ui/controls_page.json.
#pragma once

#include "engine/scene.h"

// Builds a page named "ControlsPage" filling `panel` (hidden) and a
// "ControlsButton" on `opener` that shows it; returns the page.
eng::Object* build_controls_page(eng::Scene& s, eng::Object* panel, eng::Object* opener);
// The same as a card that only shows the bindings: "ControlsCard".
eng::Object* build_controls_card(eng::Scene& s, eng::Object* panel, eng::Object* opener);
