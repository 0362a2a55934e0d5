// The pick-up button and its global grab mode.
#pragma once

#include "engine/component.h"

class pickup_handler : public eng::ComponentOf<pickup_handler> {
  public:
    // Grab mode is on; while it is, the attack volume breaks nothing.
    static inline bool tongue = false;

    // Bound to the pick-up button: turns grab mode on, or off and lets go.
    void button_attach();

    void on_start() override { tongue = false; }
};
