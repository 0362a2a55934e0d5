// A worn-out visitor. It stands, and after a random 1 to 4 seconds its
// animator is switched off for good and physics alone moves the body; its
// clip player, if it has one, holds it in a slumped pose. Its body does not
// turn from contacts (the level freezes it so): nudged, it slides and stays
// on its feet. Only a hard knock, something running into it, tips it over,
// away from the hit; it lies a moment and then gets back up where it fell.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"

class RagDoll : public eng::ComponentOf<RagDoll> {
  public:
    float time = 0;     // seconds until it goes limp, drawn when it starts
    float counter = 0;  // seconds so far

    static constexpr float kKnockSpeed = 4.5f;  // m/s of a hit that tips it; a walk is 3
    static constexpr float kFall = 0.45f;       // seconds it takes to fall
    static constexpr float kDownFor = 3;        // seconds it lies before it gets up
    static constexpr float kGetUp = 0.8f;       // seconds it takes to stand again
    bool knocked() const { return knocked_; }

    void on_start() override;
    void on_update() override;
    void on_collision_begin(const eng::Collision& c) override;

  private:
    eng::Routine fall(eng::Vec3 away);
    bool knocked_ = false;
};
