#include "menu/tour_spotlight.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ui/rect.h"

namespace {

// Puts `o` over `b`, a box on the canvas, as a child of an element whose box
// starts at `origin`.
void cover(eng::Object* o, eng::Vec2 origin, eng::Box b) {
    if (!o) return;
    auto* r = o->get<eng::UiRect>() ? o->get<eng::UiRect>() : o->add<eng::UiRect>();
    r->anchor = r->pivot = {0, 0};
    r->fill = false;
    r->position = b.min - origin;
    r->size = glm::max(b.max - b.min, eng::Vec2(0));
}

}  // namespace

void TourSpotlight::on_update() {
    if (!hole) return;
    const eng::Box all = eng::ui_box(*object());
    eng::Box h = eng::ui_box(*hole);
    h.min = glm::clamp(h.min, all.min, all.max);
    h.max = glm::clamp(h.max, all.min, all.max);
    // The side panels sit between the top and bottom ones, so no strip of the
    // screen is dimmed twice.
    cover(dims[0].get(), all.min, {all.min, {all.max.x, h.min.y}});
    cover(dims[1].get(), all.min, {{all.min.x, h.max.y}, all.max});
    cover(dims[2].get(), all.min, {{all.min.x, h.min.y}, {h.min.x, h.max.y}});
    cover(dims[3].get(), all.min, {{h.max.x, h.min.y}, {all.max.x, h.max.y}});
    const eng::Vec2 m(frame_margin);
    cover(frame.get(), all.min, {h.min - m, h.max + m});
}
