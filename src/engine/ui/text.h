// A text label.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class Text final : public ComponentOf<Text> {
  public:
    std::string text;
    Vec4 color{1, 1, 1, 1};
    float font_size = 24;
    // Labels let taps through to what lies beneath unless asked not to.
    bool raycast_target = false;
    // A state of the label's animator: while it plays, the label swells and
    // settles (popup_scale). None when empty.
    std::string swell_state;
};

}  // namespace eng
