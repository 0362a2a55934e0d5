// A coin: a touch by the dog ("Player") scores it as "Coin" (the level score
// only, not the wallet), plays the coin sound and removes it 0.2 s later.
#pragma once

#include "engine/component.h"

class coin_trigger : public eng::ComponentOf<coin_trigger> {
  public:
    void on_trigger_begin(eng::Collider& other) override;
};
