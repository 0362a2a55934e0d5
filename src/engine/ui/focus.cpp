#include "engine/ui/focus.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_group.h"

namespace eng {
namespace {

bool skipped(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (const FocusMark* m = p->get<FocusMark>(); m && m->enabled() && m->skip) return true;
    return false;
}

bool usable(const Object& o) {
    if (const Button* b = o.get<Button>()) return b->interactable && b->active_and_enabled();
    if (const Slider* sl = o.get<Slider>()) return sl->interactable && sl->active_and_enabled();
    return false;
}

bool holds(const std::vector<Object*>& controls, const Object* o) {
    return std::find(controls.begin(), controls.end(), o) != controls.end();
}

bool marked(const Object& o, bool FocusMark::*flag) {
    const FocusMark* m = o.get<FocusMark>();
    return m && m->enabled() && m->*flag;
}

// Top to bottom, then left to right, by the middles of the boxes.
bool reads_before(const Object* a, const Object* b) {
    const Vec2 ca = ui_box(*a).center(), cb = ui_box(*b).center();
    if (std::round(ca.y) != std::round(cb.y)) return ca.y < cb.y;
    return ca.x < cb.x;
}

using Names = std::vector<std::string>;

struct Keys {
    Names names;
    // The keys of the group that went down this frame and are not kept.
    Names down(const Input& in, const Names& kept) const {
        Names out;
        for (const std::string& k : names)
            if (in.key_down(k) && std::find(kept.begin(), kept.end(), k) == kept.end())
                out.push_back(k);
        return out;
    }
};

const Keys kBack{{"escape", "backspace", "pad b"}};
const Keys kPress{{"return", "keypad enter", "space", "pad a"}};
const Keys kTab{{"tab"}};
struct Way {
    Keys keys;
    Vec2 dir;
};
const Way kWays[] = {{{{"left", "pad dpleft"}}, {-1, 0}},
                     {{{"right", "pad dpright"}}, {1, 0}},
                     {{{"up", "pad dpup"}}, {0, -1}},
                     {{{"down", "pad dpdown"}}, {0, 1}}};

}  // namespace

std::vector<Object*> focusable_controls(const Scene& s) {
    std::vector<Object*> out;
    focusable_controls(s, out);
    return out;
}

void focusable_controls(const Scene& s, std::vector<Object*>& out) {
    out.clear();
    if (!EventSystem::reacting(s)) return;
    // One walk for all: what a tap on each control's middle would hit. Kept
    // between frames, so that a frame allocates nothing.
    static thread_local std::vector<EventSystem::Catcher> all;
    EventSystem::catchers(s, all);
    for (size_t i = 0; i < all.size(); ++i) {
        Object* o = all[i].object;
        if (!usable(*o) || skipped(*o)) continue;
        const Vec2 middle = all[i].box.center();
        size_t top = all.size() - 1;
        while (top > i && !all[top].box.contains(middle)) --top;
        if (top == i) out.push_back(o);
    }
}

Object* nearest_control(const std::vector<Object*>& controls, const Object& from, Vec2 dir) {
    const Box at = ui_box(from);
    // Along the way and across it, as intervals of the two boxes.
    const int along = dir.x != 0 ? 0 : 1, across = 1 - along;
    const float sign = dir[along] > 0 ? 1.0f : -1.0f;
    Object* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (Object* o : controls) {
        if (o == &from) continue;
        const Box b = ui_box(*o);
        const float ahead = (b.center()[along] - at.center()[along]) * sign;
        if (ahead < 1) continue;  // beside or behind
        const float gap =
            std::max(0.0f, sign > 0 ? b.min[along] - at.max[along] : at.min[along] - b.max[along]);
        const float off =
            std::max({0.0f, b.min[across] - at.max[across], at.min[across] - b.max[across]});
        // Straight on beats nearer but off to the side.
        const float score = gap + 2 * off;
        if (score < best_score) best = o, best_score = score;
    }
    return best;
}

Object* starting_control(const std::vector<Object*>& controls) {
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if (marked(**it, &FocusMark::main)) return *it;
    if (controls.empty()) return nullptr;
    return *std::min_element(controls.begin(), controls.end(), reads_before);
}

void Focus::reset() {
    current_ = nullptr;
    left_.clear();
    mains_.clear();
    stick_ = Vec2(0);
    shown_ = false;
}

Object* Focus::current(const Scene& s) { return pick(focusable_controls(s)); }

Object* Focus::pick(const std::vector<Object*>& controls) {
    if (Object* o = current_.get(); o && holds(controls, o)) return o;
    Object* next = nullptr;
    // Back where the player was before a screen came over it, if it is there.
    for (auto it = left_.rbegin(); it != left_.rend() && !next; ++it)
        if (holds(controls, it->get())) next = it->get();
    if (!next) next = starting_control(controls);
    move_to(next, true);  // none: the screen that comes next starts afresh
    std::erase(left_, Ref<Object>(next));
    return next;
}

void Focus::move_to(Object* next, bool remember) {
    // Only a control another screen came over is remembered (one that was
    // put away with its own screen is not), not each step.
    if (Object* was = current_.get();
        remember && was && was != next && was->active_in_hierarchy() && ui_shown(*was)) {
        std::erase(left_, Ref<Object>(was));
        left_.push_back(was);
    }
    std::erase_if(left_, [](const Ref<Object>& r) { return !r; });
    if (left_.size() > kRemembered) left_.erase(left_.begin());
    current_ = next;
}

void Focus::update(Scene& s, Input& in) {
    if (EventSystem::taps != taps_seen_) {
        taps_seen_ = EventSystem::taps;
        shown_ = false;
    }
    // The stick counts when it is pushed past the mark, once a push.
    const Vec2 stick(in.axis("Horizontal"), -in.axis("Vertical"));
    Vec2 pushed(0);
    for (int i = 0; i < 2; ++i)
        if (std::abs(stick[i]) >= kStickPress && std::abs(stick_[i]) < kStickPress)
            pushed[i] = stick[i] > 0 ? 1.0f : -1.0f;
    stick_ = stick;

    // The lists are members, kept from frame to frame: a frame allocates nothing.
    kept_.clear();
    Names& kept = kept_;
    // From the kept list, as find_all<KeyCapture>() would: those whose
    // objects are active. It spares a walk of the whole scene every frame.
    for (const KeyCapture* c : s.find_all_kept<KeyCapture>()) {
        if (!c->object()->active_in_hierarchy()) continue;
        if (c->capturing && !c->capturing()) continue;
        if (c->keys.empty()) return;
        kept.insert(kept.end(), c->keys.begin(), c->keys.end());
    }
    // A screen that opens puts the focus on its main control, over a focus
    // still in reach when it is drawn over that (where the focus is lost, it
    // goes back where it was before a screen came over it).
    focusable_controls(s, controls_);
    const std::vector<Object*>& controls = controls_;
    Object* opened = nullptr;
    std::vector<Ref<Object>>& mains = mains_next_;
    mains.clear();
    for (Object* o : controls)
        if (marked(*o, &FocusMark::main)) {
            if (std::find(mains_.begin(), mains_.end(), Ref<Object>(o)) == mains_.end()) opened = o;
            mains.emplace_back(o);
        }
    mains_.swap(mains);
    if (Object* o = current_.get(); opened && o && holds(controls, o) &&
                                    std::find(controls.begin(), controls.end(), opened) >
                                        std::find(controls.begin(), controls.end(), o))
        move_to(opened, true);
    Object* at = pick(controls);
    if (!at) return;
    auto take = [&](const Names& keys) {
        for (const std::string& k : keys) in.take(k);
        shown_ = true;
    };

    if (auto keys = kBack.down(in, kept); !keys.empty()) {
        for (Object* o : controls)
            if (Button* b = o->get<Button>(); b && marked(*o, &FocusMark::back)) {
                take(keys);
                b->click();
                return;
            }
        // No back control here: the key is the game's own back key (the main
        // menu's quit dialog).
        if (!in.key_down("escape")) in.tap("escape");
        return;
    }
    if (auto keys = kPress.down(in, kept); !keys.empty()) {
        take(keys);
        if (Button* b = at->get<Button>()) b->click();
        return;
    }
    Vec2 dir(0);
    Names keys;
    for (const Way& w : kWays)
        if (auto k = w.keys.down(in, kept); !k.empty()) {
            dir = w.dir;
            keys = k;
            break;
        }
    if (keys.empty() && pushed != Vec2(0)) dir = pushed.x != 0 ? Vec2(pushed.x, 0) : pushed;
    if (dir != Vec2(0)) {
        take(keys);
        if (Slider* sl = at->get<Slider>(); sl && dir.x != 0) {
            sl->nudge(dir.x > 0 ? 1 : -1, kSliderStep);
            return;
        }
        if (FocusMark* m = at->get<FocusMark>(); m && m->sideways && dir.x != 0) {
            m->sideways(dir.x > 0 ? 1 : -1);
            return;
        }
        if (Object* next = nearest_control(controls, *at, dir)) move_to(next, false);
        return;
    }
    if (auto tab = kTab.down(in, kept); !tab.empty()) {
        take(tab);
        std::vector<Object*> order = controls;
        std::stable_sort(order.begin(), order.end(), reads_before);
        const auto it = std::find(order.begin(), order.end(), at);
        const std::ptrdiff_t n = std::ssize(order), i = it - order.begin();
        const bool back = in.key("left shift") || in.key("right shift");
        move_to(order[size_t(((back ? i - 1 : i + 1) % n + n) % n)], false);
    }
}

}  // namespace eng
