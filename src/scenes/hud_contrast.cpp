#include "scenes/hud_contrast.h"

#include <utility>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/image.h"
#include "progress/display.h"

namespace {

// Each plain HUD sprite and its high-contrast twin.
const std::pair<std::string_view, std::string_view> kTwins[] = {
    {"hud_pill", "hud_pill_contrast"},
    {"hud_row", "hud_row_contrast"},
};

void paint(eng::Object& o, bool high_contrast) {
    if (auto* img = o.get<eng::Image>()) {
        // Set only when it changes: a frame that changes nothing makes nothing.
        const std::string_view want = hud_sprite(img->sprite, high_contrast);
        if (want != img->sprite) img->sprite = want;
    }
    for (size_t i = 0; i < o.child_count(); ++i) paint(*o.child(i), high_contrast);
}

}  // namespace

std::string_view hud_sprite(std::string_view name, bool high_contrast) {
    for (const auto& [plain, strong] : kTwins)
        if (name == plain || name == strong) return high_contrast ? strong : plain;
    return name;
}

void HudContrast::on_update() {
    const int on = read_display().high_contrast ? 1 : 0;
    // Walked again only when the setting or the scene's parts change.
    const unsigned version = object()->scene()->component_version();
    if (on == shown_ && version == version_) return;
    shown_ = on;
    version_ = version;
    paint(*object(), on == 1);
}
