#include "engine/ui/rect.h"

#include "engine/object.h"
#include "engine/ui/canvas.h"

namespace eng {

static Box parent_box(const Object& o) {
    for (const Object* p = o.parent(); p; p = p->parent()) {
        if (p->get<UiRect>()) return ui_box(*p);
        if (auto* c = p->get<Canvas>()) return {{0, 0}, c->reference_size};
    }
    return {{0, 0}, {1920, 1080}};
}

Box ui_box(const Object& o) {
    if (auto* c = o.get<Canvas>(); c && !o.get<UiRect>()) return {{0, 0}, c->reference_size};
    const Box parent = parent_box(o);
    const UiRect* r = o.get<UiRect>();
    if (!r) return parent;
    const Vec2 at = parent.min + (parent.max - parent.min) * r->anchor + r->position;
    const Vec2 min = at - r->size * r->pivot;
    return {min, min + r->size};
}

}  // namespace eng
