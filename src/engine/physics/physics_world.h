// The physics world, on Bullet. The engine owns one and steps it once per
// fixed step, after the fixed updates:
//   1. joints and placements that code changed go to Bullet,
//   2. Bullet steps,
//   3. dynamic bodies write their placement back to their objects,
//   4. contacts are compared with the last step's: begins and stays go to
//      the components of both objects, pair by pair in the order the
//      colliders first entered the world.
// Components may add, remove, enable and destroy anything from a contact
// handler; a destroyed collider gets no further calls.
//
// Layers: every object has a layer from 0 to 31 (Object::layer); two
// colliders meet only when their layers collide, which all do by default.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/math.h"

namespace eng {

class Collider;
class Object;

struct RayHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;
    void set_gravity(Vec3 g);
    void set_layers_collide(int a, int b, bool collide);
    bool layers_collide(int a, int b) const;

    void step(float dt);
    // An object moved to another parent: the colliders under it may belong
    // to another body now.
    void parent_changed(Object* o);

    // The nearest solid collider on the segment, skipping triggers, layers
    // outside the mask and everything in the hierarchy of `ignore`.
    std::optional<RayHit> raycast(Vec3 from, Vec3 to, uint32_t layer_mask = ~0u,
                                  const Object* ignore = nullptr) const;

    // Collision objects in Bullet now (bodies and standalone colliders).
    int object_count() const;
    // Pairs touching after the last step.
    size_t contact_count() const;
    // Pairs that began touching since the world was made.
    size_t contacts_begun() const;

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

// The running engine's physics world.
PhysicsWorld& physics();

}  // namespace eng
