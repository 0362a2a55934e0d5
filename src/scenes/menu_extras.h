// The menu's daily reward panel, settings panel, first-run tour and animation
// showcase, laid out in assets/menu/extras.json on a canvas over the menu's
// own. The settings button and the showcase (nine buttons, four dogs) join
// the main menu, so they show and hide with it; the tour walks over five of
// the showcase buttons.
#pragma once

#include "engine/scene.h"
#include "scenes/shop_data.h"

class UiLayout;
class DogSelection;

// Called by the menu scene once its own layout and wallet are built.
void build_menu_extras(eng::Scene& s, const UiLayout& menu);

// While the dog shop (`shop`, on its panel) shows, its dog stands on
// `stage`, drawn larger as the screen's subject; once the shop is left, it
// stands to scale beside the owner.
void frame_shop_dog(DogSelection& shop, const DogStage& stage);
