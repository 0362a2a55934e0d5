// High contrast for the level's HUD: while the player's "HighContrast"
// setting is on, the pills (score, coins, clock) and the objective rows are
// painted solid black with a white edge instead of see-through blue, so their
// words read over any floor. The HUD's images keep their plain sprite names in
// the layout; this swaps each for its twin in assets/ui/sprites.json.
#pragma once

#include <string_view>

#include "engine/component.h"

// The sprite an image of the HUD named `name` in the layout shows as: the one
// place the plain and the high-contrast looks are paired.
std::string_view hud_sprite(std::string_view name, bool high_contrast);

// On the HUD's root: keeps every image under it on the setting's sprites.
class HudContrast : public eng::ComponentOf<HudContrast> {
  public:
    void on_update() override;

  private:
    int shown_ = -1;  // the setting the images show; -1 before the first frame
    unsigned version_ = 0;
};
