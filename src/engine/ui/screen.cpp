#include "engine/ui/screen.h"

#include <algorithm>

namespace eng {
namespace {
Vec2 g_screen{0, 0};
}

void set_screen_size(Vec2 pixels) { g_screen = pixels; }
Vec2 screen_size() { return g_screen; }

Vec2 canvas_extent(Vec2 ref) {
    if (ref.x <= 0 || ref.y <= 0 || g_screen.x <= 0 || g_screen.y <= 0) return ref;
    const float scale = std::min(g_screen.x / ref.x, g_screen.y / ref.y);
    return g_screen / scale;
}

}  // namespace eng
