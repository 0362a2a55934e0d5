// A character that goes limp: after a random 1 to 4 seconds its animator is
// switched off for good and physics alone moves the body; its clip player,
// if it has one, holds it in a slumped pose.
#pragma once

#include "engine/component.h"

class RagDoll : public eng::ComponentOf<RagDoll> {
  public:
    float time = 0;     // seconds until it goes limp, drawn when it starts
    float counter = 0;  // seconds so far

    void on_start() override;
    void on_update() override;
};
