#include "scenes/hud_contrast.h"

#include <functional>
#include <utility>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/image.h"
#include "progress/display.h"

namespace {

// Each plain HUD sprite and its high-contrast twin.
const std::pair<const char*, const char*> kTwins[] = {
    {"hud_pill", "hud_pill_contrast"},
    {"hud_row", "hud_row_contrast"},
};

}  // namespace

std::string hud_sprite(const std::string& name, bool high_contrast) {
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
    std::function<void(eng::Object&)> walk = [&](eng::Object& o) {
        if (auto* img = o.get<eng::Image>()) img->sprite = hud_sprite(img->sprite, on == 1);
        for (size_t i = 0; i < o.child_count(); ++i) walk(*o.child(i));
    };
    walk(*object());
}
