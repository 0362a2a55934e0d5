/*
 * Keeps the tree of objects and takes their components through create, enable, start, update,
 * disable and destroy, along with the routines and delayed calls they own. Created components join
 * flat lists that the frame phases walk, and each remembers its slots there, so it can be taken
 * out without a search. Hooks may change the scene during such a walk, so removal leaves a null
 * that close_gaps() squeezes out later. Destroys are queued for flush_destroys(), while clear()
 * destroys at once. Tasks point at their object, so they are ended before it is freed.
 */
#include "engine/scene.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/log.h"
#include "engine/time.h"

namespace eng {

// Held by unique_ptr in tasks_, so a reference to one stays good when a routine or call starts
// more tasks and the vector grows.
struct Scene::Task {
    Routine::Handle h;  // a routine, or null for a scheduled call
    std::function<void()> fn;
    // In scaled game time, and for scheduled calls only; a routine's wake time is kept in its
    // promise.
    double next = 0;
    float interval = 0;
    bool repeat = false;
    Object* owner = nullptr;
    Component* comp = nullptr;
    bool killed = false;
    // Set while resume() is inside the coroutine, whose frame must not be destroyed until it has
    // suspended again.
    bool running = false;
    // Over: it runs no more, and its object has one fewer.
    void end() {
        // The coroutine frame is left for kill_tasks() or the sweep in run_routines() to destroy.
        // The owner is written to here, so it must still exist.
        killed = true;
        --owner->tasks_;
    }
};

// Defined here because tasks_ holds unique_ptrs to Task, which is only declared in the header.
Scene::Scene() = default;

// Tasks go first: ending one lowers its owner's count, and a coroutine's locals are destroyed
// while the scene's objects still exist.
Scene::~Scene() {
    kill_tasks([](const Task&) { return true; });
    tasks_.clear();
    clear(true);
}

Object* Scene::create(std::string name, Object* parent) {
    auto o = std::unique_ptr<Object>(new Object());
    o->name = std::move(name);
    o->scene_ = this;
    o->parent_ = parent;
    Object* raw = o.get();
    (parent ? parent->children_ : roots_).push_back(std::move(o));
    // A bare object has no components yet, so nothing to create or enable.
    return raw;
}

// Copies no components. Children are created in the source's order, which spawn() relies on to
// pair the two trees by index. The top object's own active flag is left to spawn().
static void copy_tree(Scene& s, const Object& src, Object* dst) {
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->set_local_position(src.local_position());
    dst->set_local_rotation(src.local_rotation());
    dst->set_local_scale(src.local_scale());
    for (size_t i = 0; i < src.child_count(); ++i) {
        const Object* c = src.child(i);
        Object* d = s.create(c->name, dst);
        copy_tree(s, *c, d);
        if (!c->active_self()) d->set_active(false);
    }
}

Object* Scene::spawn(const Object& tmpl, Vec3 position, Quat rotation, Object* parent) {
    // Build the copy with lifecycle held back, then bring it to life at once.
    const bool was_building = building_;
    building_ = true;
    Object* o = create(tmpl.name, parent);
    copy_tree(*this, tmpl, o);
    // Replaces the local position and rotation that copy_tree() gave the top object; the
    // template's local scale stays.
    o->set_position(position);
    o->set_rotation(rotation);
    // Components go on only once the whole tree stands. With building_ set, on_attached() just
    // moves the version counters, so no hook runs on half a copy.
    std::vector<std::pair<const Object*, Object*>> stack{{&tmpl, o}};
    while (!stack.empty()) {
        auto [src, dst] = stack.back();
        stack.pop_back();
        for (auto& c : src->components_)
            if (!c->destroyed_) dst->attach(c->clone());
        for (size_t i = 0; i < src->child_count(); ++i)
            stack.push_back({src->child(i), dst->child(i)});
    }
    if (!tmpl.active_self()) o->active_ = false;
    // Put back rather than cleared: a spawn inside an outer build must stay asleep until
    // end_build() activates it.
    building_ = was_building;
    if (!building_ && o->active_in_hierarchy()) activate(o);
    return o;
}

void Scene::destroy(Object* o, float delay) {
    if (o) pending_.push_back({o, nullptr, time().time + delay});
}

void Scene::destroy(Component* c) {
    if (c) pending_.push_back({nullptr, c, time().time});
}

void Scene::keep_on_load(Object* o) {
    // The mark goes on the root because clear() looks at roots only, so everything else under that
    // root survives too.
    if (o) o->root()->persistent_ = true;
}

void Scene::in_tree_order(std::vector<Component*>& list) const {
    if (list.size() < 2) return;
    // Each one's place as the indexes down the tree from its root, each one
    // up, then a 0 and its index among its object's components: an
    // object's own come before its children's.
    std::vector<std::pair<std::vector<uint32_t>, Component*>> keyed;
    keyed.reserve(list.size());
    // An object's place among its siblings. The search starts after the
    // last one found in the same family at the same depth: things made one
    // after another sit one after another, so a level's thousands of pieces
    // under one parent are found in a step each, not a walk each.
    struct Hint {
        const void* family = nullptr;
        size_t at = 0;
    };
    // One hint for each depth, counted upward from the component's own object at 0. From depth 16
    // on, a throwaway hint is used and the search starts at the first sibling.
    std::array<Hint, 16> hints{};
    const auto place_of = [&](const Object* o, size_t depth) {
        const auto& family = o->parent_ ? o->parent_->children_ : roots_;
        Hint none;
        Hint& hint = depth < hints.size() ? hints[depth] : none;
        // Starts one past the last hit and wraps round: after a hit at 4 among 6 siblings, the
        // order is 5, 0, 1, 2, 3, 4.
        const size_t n = family.size(), from = hint.family == &family ? hint.at + 1 : 0;
        for (size_t k = 0; k < n; ++k) {
            const size_t i = (from + k) % n;
            if (family[i].get() != o) continue;
            hint = {&family, i};
            return uint32_t(i);
        }
        return uint32_t(n);
    };
    for (Component* c : list) {
        const Object* o = c->object();
        const auto& own = o->components_;
        const auto at = std::find_if(own.begin(), own.end(), [c](auto& u) { return u.get() == c; });
        // Built from the leaf up and then reversed. Component 2 of the fourth child of the second
        // root gets {2, 4, 0, 2}, and component 0 of that child's first child gets {2, 4, 1, 0}.
        // Places are raised by one so that the 0 sorts an object's own components before its
        // children's.
        std::vector<uint32_t> key{uint32_t(at - own.begin()), 0};
        for (size_t depth = 0; o; o = o->parent_, ++depth) key.push_back(place_of(o, depth) + 1);
        std::reverse(key.begin(), key.end());
        keyed.emplace_back(std::move(key), c);
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
}

Object* Scene::find(std::string_view name) const {
    // Without a slash, head is the whole name. With one, as in "a/b", each active root named "a"
    // is asked for "b", and a result that is inactive in the hierarchy is passed over.
    const size_t slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (auto& r : roots_) {
        if (!r->active_self()) continue;
        if (slash != std::string_view::npos) {
            if (r->name == head)
                if (Object* f = r->find(name.substr(slash + 1)); f && f->active_in_hierarchy())
                    return f;
            continue;
        }
        if (r->name == name) return r.get();
    }
    if (slash != std::string_view::npos) return nullptr;
    // Breadth of roots first, then depth: the first active match.
    std::vector<const Object*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        if ((*it)->active_self()) stack.push_back(it->get());
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        for (size_t i = o->child_count(); i-- > 0;) {
            Object* c = o->child(i);
            if (!c->active_self()) continue;
            if (c->name == name) return c;
        }
        // Pushed last to first, so the first active child is the next one popped and searched.
        for (size_t i = o->child_count(); i-- > 0;)
            if (o->child(i)->active_self()) stack.push_back(o->child(i));
    }
    return nullptr;
}

// --- lifecycle -------------------------------------------------------------

void Scene::begin_build() { building_ = true; }

void Scene::end_build() {
    building_ = false;
    // Walks every root, not just the new ones; activate() passes over components that are already
    // created and live.
    for (size_t i = 0; i < roots_.size(); ++i) {
        Object* r = roots_[i].get();
        if (r->active_self() && !r->destroying_) activate(r);
    }
}

void Scene::create_component(Component* c) {
    c->created_ = true;
    // The class version stays as it is: on_attached() has already moved it, and find_all() lists
    // components whether created or not.
    ++component_version_;
    auto& same = by_class_[typeid(*c)];
    c->class_slot_ = same.size();
    same.push_back(c);
    c->slot_ = components_.size();
    components_.push_back(c);
    const auto join = [c](std::vector<Component*>& list, size_t& slot) {
        slot = list.size();
        list.push_back(c);
    };
    // unlist() asks the same question again, so the answer must not change during a component's
    // life.
    if (c->hears_updates()) join(updating_, c->update_slot_);
    if (c->hears_fixed_updates()) join(fixed_updating_, c->fixed_slot_);
    join(starting_, c->start_slot_);
    c->on_create();
}

void Scene::unlist(Component* c) {
    // Nulled, not erased, so that a phase walking by index skips nobody and the other components'
    // slots stay right.
    components_[c->slot_] = nullptr;
    if (c->hears_updates()) updating_[c->update_slot_] = nullptr;
    if (c->hears_fixed_updates()) fixed_updating_[c->fixed_slot_] = nullptr;
    // Once started, its place was already cleared by run_starts(), and after close_gaps() that
    // index may belong to another component.
    if (!c->started_) starting_[c->start_slot_] = nullptr;
    auto& same = by_class_[typeid(*c)];
    // Order does not matter in this list, so the last one fills the gap and takes over the slot.
    // If c is itself the last, it is written over itself and then popped.
    same[c->class_slot_] = same.back();
    same[c->class_slot_]->class_slot_ = c->class_slot_;
    same.pop_back();
}

// Each component gets on_create() and then on_enable() before the next one is touched. Any hook
// may switch the object off or add components, hence the walk by index and the repeated checks.
void Scene::activate(Object* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
        if (!o->active_in_hierarchy()) return;
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        if (!c->created_) create_component(c);
        if (!o->active_in_hierarchy()) return;
        if (c->enabled_ && !c->live_ && !c->destroyed_) {
            c->live_ = true;
            c->on_enable();
        }
    }
    for (size_t i = 0; i < o->children_.size(); ++i) {
        if (!o->active_in_hierarchy()) return;
        Object* ch = o->children_[i].get();
        if (ch->active_ && !ch->destroying_) activate(ch);
    }
}

void Scene::deactivate(Object* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->live_) {
            // Cleared before the hook, so a change made inside on_disable() does not lead to a
            // second call.
            c->live_ = false;
            c->on_disable();
        }
    }
    stop_routines(o);
    for (size_t i = 0; i < o->children_.size(); ++i) {
        Object* ch = o->children_[i].get();
        if (ch->active_) deactivate(ch);
    }
}

void Scene::on_attached(Component* c) {
    changed(c);
    // While building, or on an inactive object, the component stays uncreated until activate()
    // reaches it.
    if (building_) return;
    Object* o = c->object_;
    if (!o->active_in_hierarchy()) return;
    create_component(c);
    if (o->active_in_hierarchy() && c->enabled_ && !c->live_ && !c->destroyed_) {
        c->live_ = true;
        c->on_enable();
    }
}

void Scene::on_active_changed(Object* o, bool was_active) {
    if (building_) return;
    // Only a change of the state in the hierarchy counts: switching a child under an inactive
    // parent runs no hooks.
    const bool now = o->active_in_hierarchy();
    if (!was_active && now) activate(o);
    if (was_active && !now) deactivate(o);
}

void Scene::on_enabled_changed(Component* c) {
    if (building_ || !c->created_ || c->destroyed_) return;
    if (!c->object_->active_in_hierarchy()) return;
    if (c->enabled_ && !c->live_) {
        c->live_ = true;
        c->on_enable();
    } else if (!c->enabled_ && c->live_) {
        c->live_ = false;
        c->on_disable();
    }
}

// --- frame phases ------------------------------------------------------------

void Scene::run_fixed_updates() {
    // Components that have not started are skipped, so one created during the walk gets no update
    // before its on_start().
    for (size_t i = 0; i < fixed_updating_.size(); ++i)
        if (Component* c = fixed_updating_[i]; c && c->live_ && c->started_) c->on_fixed_update();
}

void Scene::run_starts() {
    // Index by index: a start may create components, which join at the end.
    for (size_t i = 0; i < starting_.size(); ++i)
        if (Component* c = starting_[i]; c && c->live_ && !c->started_) {
            // A component that is off stays listed and starts on the first pass that finds it
            // live.
            c->started_ = true;
            starting_[i] = nullptr;
            registry_dirty_ = true;
            c->on_start();
        }
}

void Scene::run_updates() {
    for (size_t i = 0; i < updating_.size(); ++i)
        if (Component* c = updating_[i]; c && c->live_ && c->started_) c->on_update();
}

void Scene::broadcast_app_pause(bool paused) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->live_) c->on_app_pause(paused);
}

void Scene::flush_destroys() {
    const double now = time().time;
    // The size is read afresh on each round, so an undelayed destroy queued by a hook is carried
    // out in this same pass.
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].due > now) continue;
        // Copied, because a hook may queue more destroys and move the vector's storage.
        PendingDestroy p = pending_[i];
        pending_[i].due = -1e300;  // handled
        if (Object* o = p.object.get()) destroy_now(o);
        if (Component* c = p.component.get(); c && !c->destroyed_) {
            if (c->live_) {
                c->live_ = false;
                c->on_disable();
            }
            if (c->created_) c->on_destroy();
            c->destroyed_ = true;
            changed(c);  // created or not: find_all() lists both
            if (c->created_) unlist(c);
            registry_dirty_ = true;
            // Only this component's tasks end; those of the object's other components go on.
            if (c->object_->tasks_ > 0) kill_tasks([c](const Task& t) { return t.comp == c; });
            auto& list = c->object_->components_;
            std::erase_if(list, [c](auto& u) { return u.get() == c; });
        }
    }
    std::erase_if(pending_, [](const PendingDestroy& p) { return p.due == -1e300; });
    if (registry_dirty_) close_gaps();
}

void Scene::close_gaps() {
    const auto close = [](std::vector<Component*>& list, size_t Component::*slot) {
        std::erase(list, nullptr);
        for (size_t i = 0; i < list.size(); ++i) list[i]->*slot = i;
    };
    close(components_, &Component::slot_);
    close(updating_, &Component::update_slot_);
    close(fixed_updating_, &Component::fixed_slot_);
    close(starting_, &Component::start_slot_);
    registry_dirty_ = false;
}

void Scene::destroy_now(Object* o) {
    if (o->destroying_) return;
    const bool was = o->active_in_hierarchy();
    o->destroying_ = true;
    // The whole tree gets its on_disable() calls before finalize() makes the first on_destroy()
    // call.
    if (was) deactivate(o);
    finalize(o);
    auto& from = o->parent_ ? o->parent_->children_ : roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == o; });
    if (it != from.end()) {
        // Moved out and erased from the list first, so the destructors run with the siblings
        // already closed up.
        std::unique_ptr<Object> dead = std::move(*it);
        from.erase(it);
    }
}

void Scene::finalize(Object* o) {
    o->destroying_ = true;
    for (auto& c : o->components_) {
        if (c->destroyed_) continue;
        if (c->created_) c->on_destroy();
        c->destroyed_ = true;
        changed(c.get());  // created or not: find_all() lists both
        if (c->created_) unlist(c.get());
        registry_dirty_ = true;
    }
    // Needed even after deactivate(), which is not run for an inactive object: invoke() accepts
    // those, so calls may still be waiting.
    stop_routines(o);
    for (auto& ch : o->children_) finalize(ch.get());
}

void Scene::clear(bool all) {
    for (size_t i = roots_.size(); i-- > 0;) {
        // Hooks may have removed other roots as well, so the index is checked again.
        if (i >= roots_.size()) continue;
        Object* r = roots_[i].get();
        if (all || !r->persistent_) destroy_now(r);
    }
    close_gaps();
    // Queued destroys of objects that survived stay queued.
    std::erase_if(pending_,
                  [](const PendingDestroy& p) { return !p.object.get() && !p.component.get(); });
}

// --- routines ------------------------------------------------------------------

void Scene::start_routine(Component* owner, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return;
    if (!owner->object_->active_in_hierarchy()) {
        log("routine not started: " + owner->object_->path() + " is inactive");
        // release() gave up ownership, so the frame must be destroyed by hand.
        h.destroy();
        return;
    }
    auto t = std::make_unique<Task>();
    t->h = h;
    t->owner = owner->object_;
    t->comp = owner;
    ++t->owner->tasks_;
    Task& ref = *t;
    tasks_.push_back(std::move(t));
    resume(ref);
}

void Scene::invoke(Component* owner, std::function<void()> fn, float delay, float interval,
                   bool repeat) {
    auto t = std::make_unique<Task>();
    t->fn = std::move(fn);
    // Even without a delay the call waits for run_routines(); nothing runs from here.
    t->next = time().time + delay;
    t->interval = interval;
    t->repeat = repeat;
    t->owner = owner->object_;
    t->comp = owner;
    ++t->owner->tasks_;
    tasks_.push_back(std::move(t));
}

void Scene::resume(Task& t) {
    t.running = true;
    t.h.resume();
    t.running = false;
    if (t.h.done()) t.end();
}

void Scene::kill_tasks(const std::function<bool(const Task&)>& match) {
    for (auto& t : tasks_) {
        if (t->killed || !match(*t)) continue;
        t->end();
        // A routine may stop itself from inside, so its frame is kept for the sweep in
        // run_routines().
        if (t->h && !t->running) {
            t->h.destroy();
            t->h = nullptr;
        }
    }
}

// Each looks through the tasks only when the object has any: switching off
// or tearing down thousands of objects would otherwise cost their number
// times the tasks'.
void Scene::stop_routines(Object* o) {
    // Ends the object's scheduled calls as well as its routines, whichever component started them.
    if (o->tasks_ > 0) kill_tasks([o](const Task& t) { return t.owner == o; });
}

void Scene::cancel_invokes(Component* c) {
    if (c->object_->tasks_ > 0) kill_tasks([c](const Task& t) { return !t.h && t.comp == c; });
}

size_t Scene::routine_count() const {
    size_t n = 0;
    for (auto& t : tasks_) n += !t->killed;
    return n;
}

void Scene::run_routines() {
    const Time& tm = time();
    // Tasks added during the pass wait for the next one; a new routine has already run up to its
    // first wait in start_routine().
    const size_t n = tasks_.size();
    for (size_t i = 0; i < n; ++i) {
        Task& t = *tasks_[i];
        if (t.killed) continue;
        if (t.h) {
            const auto& p = t.h.promise();
            bool due = false;
            switch (p.wake) {
                case WakeKind::Scaled:
                    due = tm.time >= p.wake_at;
                    break;
                case WakeKind::Real:
                    due = tm.real_time >= p.wake_at;
                    break;
                case WakeKind::Frame:
                    due = tm.frame >= p.wake_frame;
                    break;
                case WakeKind::Now:
                    due = true;
                    break;
            }
            if (due) resume(t);
        } else if (tm.time >= t.next) {
            if (t.repeat) {
                // One call per frame at most; the schedule keeps its own beat.
                t.next += t.interval > 0 ? t.interval : 1e-9;
                // Skips missed beats: with an interval of 0.5, next at 1.0 and the time at 2.3,
                // next becomes 1.5 and then adds 0.5 * ceil(1.6), giving 2.5.
                if (t.next <= tm.time && t.interval > 0)
                    t.next += t.interval * std::ceil((tm.time - t.next) / t.interval);
            } else {
                // Ended before the call, so a cancel made inside it finds the task already killed
                // and passes over it.
                t.end();
            }
            // The call runs on a copy, so state that a callable holds by value starts afresh on
            // each repeat.
            auto fn = t.fn;
            fn();
        }
    }
    for (auto& t : tasks_)
        if (t->killed && t->h && !t->running) {
            t->h.destroy();
            t->h = nullptr;
        }
    std::erase_if(tasks_, [](auto& t) { return t->killed && !t->running; });
}

}  // namespace eng
