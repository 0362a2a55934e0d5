// The icons the game puts in labels it writes itself (the HUD's are in its
// layout, assets/ui/level_hud.json): Font Awesome code points, which the UI
// font carries merged in, as UTF-8.
#pragma once

namespace icon {

inline constexpr const char* record = "\uf111";  // a filled circle

}  // namespace icon
