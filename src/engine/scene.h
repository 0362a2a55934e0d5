// The scene: every live object, their lifecycle, routines and destroys.
//
// There is one Scene per engine. Loading another build index (SceneManager)
// clears it, except for root objects marked with keep_on_load().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/signal.h"

namespace eng {

class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Objects.
    Object* create(std::string name, Object* parent = nullptr);
    // A copy of `tmpl` with all its children and components, placed in the world.
    Object* spawn(const Object& tmpl, Vec3 position, Quat rotation, Object* parent = nullptr);
    // Destroyed at the end of the frame, or once `delay` seconds of scaled time passed.
    void destroy(Object* o, float delay = 0);
    void destroy(Component* c);
    void keep_on_load(Object* root);
    // The first active object with this name, anywhere ("a/b" paths work too).
    Object* find(std::string_view name) const;
    const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
    template <class T>
    std::vector<T*> find_all(bool include_inactive = false) const {
        std::vector<T*> out;
        find_all(out, include_inactive);
        return out;
    }
    // The same into `out`, emptied first: a caller that asks every frame
    // keeps one list and its room.
    template <class T>
    void find_all(std::vector<T*>& out, bool include_inactive = false) const {
        out.clear();
        for (auto& r : roots_)
            if (include_inactive || r->active_self()) r->collect(out, include_inactive);
    }

    // While building, lifecycle calls wait until end_build(), so builders can
    // set every field first.
    void begin_build();
    void end_build();
    bool building() const { return building_; }

    // Frame phases, in the order the engine runs them.
    void run_fixed_updates();
    void run_starts();
    void run_updates();
    void run_routines();
    void flush_destroys();
    void broadcast_app_pause(bool paused);
    // Destroys every object now (persistent ones too when `all`).
    void clear(bool all);

    // Routines and scheduled calls.
    void start_routine(Component* owner, Routine r);
    void invoke(Component* owner, std::function<void()> fn, float delay, float interval,
                bool repeat);
    void stop_routines(Object* o);
    void cancel_invokes(Component* c);
    size_t routine_count() const;

    // An object was moved to another parent (physics listens).
    Signal<Object*> parent_changed;
    // Bumped whenever a component is attached, created or destroyed: a list
    // kept from find_all() holds the same components while this stays the same.
    unsigned component_version() const { return component_version_; }
    // The same for the components of exactly class T only: a list kept from
    // find_all<T>(true) of a final class holds the same components while
    // this stays the same, however busy the rest of the scene is.
    template <class T>
    unsigned class_version() const {
        static_assert(std::is_final_v<T>, "a class derived from T would be missed");
        const auto it = class_versions_.find(typeid(T));
        return it == class_versions_.end() ? 0 : it->second;
    }
    // Calls f(T*) for every component of exactly class T that has been created
    // and not yet destroyed, on or off, in no set order. For code that asks
    // every frame, where find_all() would walk the whole tree. `f` must not
    // create components.
    template <class T, class F>
    void each_created(F&& f) const {
        const auto it = by_class_.find(typeid(T));
        if (it == by_class_.end()) return;
        for (Component* c : it->second) f(static_cast<T*>(c));
    }
    // What find_all<T>() finds, for a class nothing derives from, taken from
    // the lists by class and put in the tree's order: for code that asks
    // every frame, in a level of thousands of objects that hold none.
    template <class T>
    std::vector<T*> find_all_final() const {
        static_assert(std::is_final_v<T>, "a class derived from T would be missed");
        std::vector<Component*> found;
        each_created<T>([&](T* c) {
            if (c->object()->active_in_hierarchy()) found.push_back(c);
        });
        in_tree_order(found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(static_cast<T*>(c));
        return out;
    }
    // What find_all<T>(true) finds, for a final class, gathered again only
    // when class_version<T>() has moved: for code that asks every frame, in
    // a level of thousands of objects that hold none. The list stays in the
    // tree's order of when it was gathered, and is good until the next call.
    template <class T>
    const std::vector<T*>& find_all_kept() const {
        static_assert(std::is_final_v<T>, "a class derived from T would be missed");
        auto& slot = kept_[typeid(T)];
        if (!slot) slot = std::make_unique<Kept<T>>();
        auto& kept = static_cast<Kept<T>&>(*slot);
        if (kept.version != class_version<T>() || !kept.gathered) {
            find_all(kept.list, true);
            kept.version = class_version<T>();
            kept.gathered = true;
        }
        return kept.list;
    }
    // Puts components in the order a walk of the tree meets them: roots in
    // order, each object before its children, an object's own in the order
    // they were added.
    void in_tree_order(std::vector<Component*>& list) const;

    // Internal hooks for Object and Component.
    void on_attached(Component* c);
    void on_active_changed(Object* o, bool was_active);
    void on_enabled_changed(Component* c);

  private:
    friend class Object;
    struct Task;
    void activate(Object* o);
    void deactivate(Object* o);
    void create_component(Component* c);
    void destroy_now(Object* o);
    void finalize(Object* o);
    void kill_tasks(const std::function<bool(const Task&)>& match);
    void resume(Task& t);

    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Component*> components_;  // created components, in creation order
    // Those of them the frame calls, in the same order: gaps are left where
    // one goes (or starts) and closed at the frame's safe point.
    std::vector<Component*> updating_, fixed_updating_, starting_;
    std::vector<std::unique_ptr<Task>> tasks_;
    struct PendingDestroy {
        Ref<Object> object;
        Ref<Component> component;
        double due;
    };
    std::vector<PendingDestroy> pending_;
    bool building_ = false;
    bool registry_dirty_ = false;
    // Created components by their class; each knows its place (class_slot_).
    std::unordered_map<std::type_index, std::vector<Component*>> by_class_;
    unsigned component_version_ = 0;
    std::unordered_map<std::type_index, unsigned> class_versions_;
    void changed(Component* c) {
        ++component_version_;
        ++class_versions_[typeid(*c)];
    }
    void unlist(Component* c);
    void close_gaps();
    // The lists of find_all_kept(), by class.
    struct KeptBase {
        virtual ~KeptBase() = default;
        unsigned version = 0;
        bool gathered = false;
    };
    template <class T>
    struct Kept : KeptBase {
        std::vector<T*> list;
    };
    mutable std::unordered_map<std::type_index, std::unique_ptr<KeptBase>> kept_;
};

// The running engine's scene.
Scene& scene();
inline void destroy(Object* o, float delay = 0) { scene().destroy(o, delay); }

}  // namespace eng
