// The cross-promotion panel: three buttons that open the store pages of the
// maker's other apps (MenuLinks::promoted), and an interstitial.
#pragma once

#include "engine/component.h"

class ingame_app : public eng::ComponentOf<ingame_app> {
  public:
    void app1();
    void app2();
    void app3();
    void ads();
};
