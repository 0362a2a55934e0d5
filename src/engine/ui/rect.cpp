/*
 * Works out where UI elements lie by climbing from an object to the nearest ancestor with a UiRect
 * or a Canvas, then placing each box inside its parent's on the way back down. ui_box and
 * parent_box call each other for that climb, and ui_box_within does the arithmetic for one level.
 * The scene-wide queries start from the lists of components by class instead of walking the trees
 * down.
 */
#include "engine/ui/rect.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"

namespace eng {

static Box parent_box(const Object& o) {
    for (const Object* p = o.parent(); p; p = p->parent()) {
        if (p->get<UiRect>()) return ui_box(*p);
        if (auto* c = p->get<Canvas>()) return {{0, 0}, canvas_extent(c->reference_size)};
    }
    return root_box();
}

Box root_box() { return {{0, 0}, canvas_extent({1920, 1080})}; }

Box ui_box(const Object& o) {
    if (auto* c = o.get<Canvas>(); c && !o.get<UiRect>())
        return {{0, 0}, canvas_extent(c->reference_size)};
    return ui_box_within(o, parent_box(o));
}

Box ui_box_within(const Object& o, const Box& parent) {
    const UiRect* r = o.get<UiRect>();
    if (!r) {
        if (auto* c = o.get<Canvas>()) return {{0, 0}, canvas_extent(c->reference_size)};
        return parent;
    }
    if (r->fill) return parent;
    // On a 1920 by 1080 parent, anchor and pivot 0.5, position 0 and size 100 give at = (960, 540)
    // and a box from (910, 490) to (1010, 590).
    const Vec2 at = parent.min + (parent.max - parent.min) * r->anchor + r->position;
    const Vec2 min = at - r->size * r->pivot;
    return {min, min + r->size};
}

Box window_box(const Object& o) {
    Vec2 ref{1920, 1080};
    for (const Object* p = &o; p; p = p->parent())
        if (auto* c = p->get<Canvas>()) {
            ref = c->reference_size;
            break;
        }
    const float scale = canvas_to_window(ref);
    const Box b = ui_box(o);
    return {b.min * scale, b.max * scale};
}

Vec2 ui_room(const Scene& s) {
    Vec2 room{0, 0};
    s.each_created<UiRect>([&](const UiRect* r) {
        if (r->room == Vec2(0, 0) || !r->enabled()) return;
        const Object& o = *r->object();
        // Each side is maximised on its own: rooms of (800, 300) and (400, 600) give (800, 600).
        if (o.active_in_hierarchy() && ui_shown(o)) room = glm::max(room, r->room);
    });
    return room;
}

std::vector<Object*> ui_roots(const Scene& s) {
    std::vector<Object*> out;
    ui_roots(s, out);
    return out;
}

void ui_roots(const Scene& s, std::vector<Object*>& out) {
    // Kept between calls: the focus asks every frame, and a frame allocates nothing.
    static thread_local std::vector<const Object*> holding;
    holding.clear();
    const auto mark = [&](const Component* c) {
        const Object* o = c->object();
        while (o->parent()) o = o->parent();
        holding.push_back(o);
    };
    // Classes nothing derives from: the lists by class hold every one.
    s.each_created<Text>(mark);
    s.each_created<Image>(mark);
    s.each_created<Button>(mark);
    s.each_created<Slider>(mark);
    // binary_search below needs this order. A tree with several elements has its root in here more
    // than once, which does no harm, as the output follows s.roots().
    std::sort(holding.begin(), holding.end());
    out.clear();
    for (auto& r : s.roots())
        if (std::binary_search(holding.begin(), holding.end(), r.get())) out.push_back(r.get());
}

}  // namespace eng
