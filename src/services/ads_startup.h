// The start-up scene's component: starts the advertising service with the
// application id and the player's consent, then loads the menu.
#pragma once

#include "engine/component.h"

class AdsStartup : public eng::ComponentOf<AdsStartup> {
  public:
    void on_start() override;
};
