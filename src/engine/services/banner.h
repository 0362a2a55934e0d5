// Where a banner goes and how large it is, in the advertising service's terms.
#pragma once

namespace eng {

enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
struct BannerSize {
    int width = 0, height = 0;  // banner units; 0 by 0 with `smart` is full width
    bool smart = false;
};

}  // namespace eng
