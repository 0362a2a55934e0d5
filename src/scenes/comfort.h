// The player's comfort choices in a level, held from the frame they are
// stored: whether the camera comes round behind the dog by itself, and
// whether the run key is held to run or pressed once to start and once to
// stop. Only looks and input change: with the defaults the level plays as
// it always has.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/platform/keyboard_controls.h"
#include "engine/ref.h"
#include "engine/render/camera.h"

class ComfortChoices : public eng::ComponentOf<ComfortChoices> {
  public:
    std::vector<eng::Ref<eng::FollowCamera>> cameras;
    eng::Ref<eng::KeyShortcut> run;

    void on_enable() override { apply(); }
    void on_update() override { apply(); }

  private:
    void apply();
};
