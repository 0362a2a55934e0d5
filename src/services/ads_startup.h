// The start-up scene's component. It asks the ad consent question once (the
// answer is stored), starts the advertising service with the application id
// and the answer, then loads the menu.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

class AdsStartup : public eng::ComponentOf<AdsStartup> {
  public:
    eng::Ref<eng::Object> consentPanel;  // the question, with its yes and no buttons

    // Bound to the panel's buttons.
    void Answer(bool consent);

    void on_start() override;

  private:
    void start_service();
};
