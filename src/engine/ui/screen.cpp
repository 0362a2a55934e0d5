#include "engine/ui/screen.h"

#include <algorithm>

namespace eng {
namespace {
Vec2 g_screen{0, 0};
float g_ui_scale = 1;
Vec2 g_room{0, 0};

// Without a window the screen is the canvas's own reference size.
Vec2 screen_for(Vec2 ref) { return g_screen.x > 0 && g_screen.y > 0 ? g_screen : ref; }
}  // namespace

void set_screen_size(Vec2 pixels) { g_screen = pixels; }
Vec2 screen_size() { return g_screen; }

void set_ui_scale(float scale) { g_ui_scale = std::clamp(scale, 1.0f, 1.5f); }
float ui_scale() { return g_ui_scale; }

void set_ui_room(Vec2 room) { g_room = room; }

float ui_zoom(Vec2 ref) {
    if (ref.x <= 0 || ref.y <= 0) return g_ui_scale;
    const Vec2 screen = screen_for(ref);
    // The canvas's extent at the plain fit, and the most the room lets it shrink.
    const Vec2 plain = screen / std::min(screen.x / ref.x, screen.y / ref.y);
    float zoom = g_ui_scale;
    if (g_room.x > 0) zoom = std::min(zoom, plain.x / g_room.x);
    if (g_room.y > 0) zoom = std::min(zoom, plain.y / g_room.y);
    return std::clamp(zoom, 1.0f, g_ui_scale);
}

Vec2 canvas_extent(Vec2 ref) {
    if (ref.x <= 0 || ref.y <= 0) return ref;
    const Vec2 screen = screen_for(ref);
    return screen / (std::min(screen.x / ref.x, screen.y / ref.y) * ui_zoom(ref));
}

float canvas_to_window(Vec2 ref) {
    const Vec2 extent = canvas_extent(ref);
    return extent.x > 0 ? screen_for(ref).x / extent.x : 1;
}

}  // namespace eng
