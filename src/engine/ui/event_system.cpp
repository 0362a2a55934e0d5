#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"

namespace eng {

bool EventSystem::reacting(const Scene& s) {
    // Asked every frame: one that is on is found from the list by class,
    // and only a scene where none is on walks its tree.
    bool on = false;
    s.each_created<EventSystem>(
        [&on](const EventSystem* e) { on = on || e->active_and_enabled(); });
    if (on) return true;
    const auto all = s.find_all<EventSystem>(true);
    if (all.empty()) return true;
    return std::any_of(all.begin(), all.end(),
                       [](const EventSystem* e) { return e->active_and_enabled(); });
}

static bool catches_taps(const Object& o) {
    if (!o.get<UiRect>()) return false;
    if (o.get<Button>() || o.get<Slider>()) return true;
    if (auto* i = o.get<Image>(); i && i->raycast_target) return true;
    if (auto* t = o.get<Text>(); t && t->raycast_target) return true;
    return false;
}

// Depth first in drawing order.
static void catchers_below(const Object& o, std::vector<EventSystem::Catcher>& out) {
    if (!o.active_self() || !ui_shown(o)) return;
    if (catches_taps(o)) out.push_back({const_cast<Object*>(&o), ui_box(o)});
    for (size_t i = 0; i < o.child_count(); ++i) catchers_below(*o.child(i), out);
}

std::vector<EventSystem::Catcher> EventSystem::catchers(const Scene& s) {
    std::vector<Catcher> out;
    catchers(s, out);
    return out;
}

void EventSystem::catchers(const Scene& s, std::vector<Catcher>& out) {
    static thread_local std::vector<Object*> roots;  // kept: asked every frame
    ui_roots(s, roots);
    auto order = [](const Object* o) {
        const Canvas* c = o->get<Canvas>();
        return c ? c->sort_order : 0;
    };
    // By canvas order, keeping the tree's order among equals: an insertion
    // sort over a handful of canvases, since stable_sort's buffer would come
    // from the heap every frame.
    for (size_t i = 1; i < roots.size(); ++i)
        for (size_t j = i; j > 0 && order(roots[j]) < order(roots[j - 1]); --j)
            std::swap(roots[j], roots[j - 1]);
    out.clear();
    for (const Object* r : roots) catchers_below(*r, out);
}

Object* EventSystem::hit(const Scene& s, Vec2 point) {
    const std::vector<Catcher> all = catchers(s);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->box.contains(point)) return it->object;
    return nullptr;
}

Object* EventSystem::control_at(const Scene& s, Vec2 point) {
    Object* o = hit(s, point);
    // Looks only at the topmost hit and does not search for a control beneath it.
    return o && (o->get<Button>() || o->get<Slider>()) ? o : nullptr;
}

bool EventSystem::reachable(const Object& control, Object** cover) {
    // Cleared first, so a reachable control leaves no old value in `cover`.
    if (cover) *cover = nullptr;
    if (!control.get<UiRect>() || !control.scene()) return true;
    const Scene& s = *control.scene();
    const Vec2 middle = ui_box(control).center();
    if (control_at(s, middle) == &control) return true;
    if (cover) *cover = hit(s, middle);
    return false;
}

bool EventSystem::tap(Scene& s, Vec2 point) {
    ++taps;
    Object* o = control_at(s, point);
    if (Slider* sl = o ? o->get<Slider>() : nullptr) return sl->drag_to(point.x);
    Button* b = o ? o->get<Button>() : nullptr;
    return b && b->click();
}

}  // namespace eng
