// The tour's dimming with a hole in it: four dim panels lie round whatever
// the highlight covers, and a glow frame sits just outside it, so the real
// control shows through with its own picture and label, under nothing but
// the frame. The panels and the frame follow the highlight as it glides and
// pulses.
#pragma once

#include <array>

#include "engine/component.h"
#include "engine/ref.h"

class TourSpotlight : public eng::ComponentOf<TourSpotlight> {
  public:
    eng::Ref<eng::Object> hole;                 // the element the light falls on
    std::array<eng::Ref<eng::Object>, 4> dims;  // above, below, left and right of it
    eng::Ref<eng::Object> frame;
    float frame_margin = 14;  // canvas units the frame stands out from the hole

    void on_update() override;
};
