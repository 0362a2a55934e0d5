// The level data holder: one per level object. It registers itself when its
// level object is first activated, which the level controller relies on.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

class Level_Manger : public eng::ComponentOf<Level_Manger> {
  public:
    static inline eng::Ref<Level_Manger> instance;

    eng::Ref<eng::Object> player_spawn;
    // Targets of the eleven breakable kinds for this level.
    int plantcount = 0, boxcount = 0, giftcount = 0, watermeloncount = 0, vasselcount = 0,
        rubiakcount = 0, barrelcount = 0, crystalcount = 0, deercount = 0, pumpkincount = 0,
        helicoptercount = 0;

    void on_create() override { instance = this; }
};
