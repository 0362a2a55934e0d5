// Components: the behaviour attached to a scene object.
//
// Lifecycle, in the order the engine calls it:
//   on_create   once, the first time the object is active in the hierarchy
//   on_enable   each time the component becomes active and enabled
//   on_start    once, before the component's first frame update
//   on_update   every frame while active and enabled
//   on_fixed_update  every fixed physics step while active and enabled
//   on_trigger_begin / on_trigger_stay / on_collision_begin   physics contacts
//   on_app_pause(true/false)   the application was paused or resumed
//   on_disable  each time it stops being active and enabled
//   on_destroy  once, when it or its object is destroyed (if it was created)
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/ref.h"
#include "engine/routine.h"

namespace eng {

class Object;
class Collider;
struct Collision;

class Component : public Lifetime {
  public:
    virtual ~Component() = default;

    Object* object() const { return object_; }
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    bool active_and_enabled() const;

    // The class name as printed in scene dumps, e.g. "Gameplay_Handler".
    std::string class_name() const;
    virtual std::unique_ptr<Component> clone() const = 0;

    virtual void on_create() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void on_start() {}
    virtual void on_update() {}
    virtual void on_fixed_update() {}
    virtual void on_trigger_begin(Collider&) {}
    virtual void on_trigger_stay(Collider&) {}
    virtual void on_collision_begin(const Collision&) {}
    virtual void on_app_pause(bool) {}
    // Whether any contact call above does something here: physics skips
    // the rest, which matters where thousands of pieces touch the floor.
    virtual bool hears_contacts() const { return true; }
    // Likewise for the frame and fixed-step updates: the scene calls only
    // those that do, so thousands of pieces and props cost no walk a frame.
    virtual bool hears_updates() const { return true; }
    virtual bool hears_fixed_updates() const { return true; }
    virtual void on_destroy() {}

    // Routines and scheduled calls owned by this component's object.
    void start_routine(Routine r);
    void invoke(std::function<void()> fn, float delay);
    void invoke_repeating(std::function<void()> fn, float first_delay, float interval);
    void cancel_invokes();

  protected:
    Component() = default;
    Component(const Component& o) : Lifetime(o), enabled_(o.enabled_) {}

  private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;  // on_enable has run without a matching on_disable
    bool destroyed_ = false;
    // Indexes in the scene's lists: of every component, of its class, and of
    // those it calls each frame, each fixed step and before their first frame.
    size_t slot_ = 0, class_slot_ = 0, update_slot_ = 0, fixed_slot_ = 0, start_slot_ = 0;
};

// Whether T overrides any contact call: one it does not has the base's
// member type.
template <class T>
constexpr bool overrides_contact_calls() {
    return !std::is_same_v<decltype(&T::on_trigger_begin),
                           decltype(&Component::on_trigger_begin)> ||
           !std::is_same_v<decltype(&T::on_trigger_stay), decltype(&Component::on_trigger_stay)> ||
           !std::is_same_v<decltype(&T::on_collision_begin),
                           decltype(&Component::on_collision_begin)>;
}

template <class T>
constexpr bool overrides_update() {
    return !std::is_same_v<decltype(&T::on_update), decltype(&Component::on_update)>;
}
template <class T>
constexpr bool overrides_fixed_update() {
    return !std::is_same_v<decltype(&T::on_fixed_update), decltype(&Component::on_fixed_update)>;
}

// What a concrete class T tells the scene it listens to.
template <class T, class Base = Component>
class Hears : public Base {
  public:
    using Base::Base;
    bool hears_contacts() const override { return overrides_contact_calls<T>(); }
    bool hears_updates() const override { return overrides_update<T>(); }
    bool hears_fixed_updates() const override { return overrides_fixed_update<T>(); }
};

// Base for concrete components: gives them cloning for spawned copies.
template <class T>
class ComponentOf : public Hears<T> {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace eng
