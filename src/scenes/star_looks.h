// The stars as the player sees them: a row of three on each level card and
// the stars summed on each chapter card (their places are in
// assets/menu/menu.json), and on the level-complete panel a row of three
// under the score, a count-up over the score and "New best!" beside it
// (in assets/ui/level_hud.json). Each row's stars are made here, side by
// side across the row's box.
#pragma once

#include "engine/scene.h"

class UiLayout;
class Gameplay_Handler;

// Called by the menu scene once its own layout is built.
void build_card_stars(eng::Scene& s, const UiLayout& menu);
// Called once the level's HUD is built.
void build_complete_stars(eng::Scene& s, Gameplay_Handler& gh);
