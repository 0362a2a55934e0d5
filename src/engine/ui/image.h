// An image: a sprite, a colour and a fill amount (0 to 1) for bars.
#pragma once

#include <algorithm>
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class Image final : public ComponentOf<Image> {
  public:
    std::string sprite;
    Vec4 color{1, 1, 1, 1};
    // An image catches taps (so a panel or an overlay covers what is beneath)
    // unless this is off.
    bool raycast_target = true;

    float fill_amount() const { return fill_; }
    // The image keeps its fill within 0 to 1 whatever it is given.
    void set_fill_amount(float f) { fill_ = std::clamp(f, 0.0f, 1.0f); }

  private:
    float fill_ = 1;
};

}  // namespace eng
