// Collision shapes: box, capsule and convex mesh.
//
// A collider on an object with a RigidBody is that body's shape. A collider
// with a body on an ancestor (and none of its own) moves with that body and
// reports its contacts, but does not push anything: only the body's own
// shape does that. A collider with no body above it is static.
//
// Disable the component to take the shape out of the world; enable it to put
// it back. A trigger (set_trigger) only reports contacts. Contacts go to the
// components of the collider's own object, after each physics step: see
// Component::on_trigger_begin / on_trigger_stay / on_collision_begin.
//
// The shape is made from the object's world scale when it enters the world.
#pragma once

#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/geometry/mesh.h"
#include "engine/math.h"

namespace eng {

class RigidBody;
class PhysicsWorld;
struct ColliderState;

// The shape in the collider's own axes, before the object's scale.
struct ShapeDesc {
    enum class Kind { Box, Capsule, Hull, TriangleMesh } kind = Kind::Box;
    Vec3 size{1};                   // box
    float radius = 0.5f;            // capsule, along y
    float height = 2.0f;            // capsule, end to end
    std::vector<Vec3> points;       // hull, triangle mesh
    std::vector<uint32_t> indices;  // triangle mesh
    // The mesh a hull's points are from: hulls of one mesh at one scale are
    // made once and shared, as a field of one kind of thing has many alike.
    MeshPtr source;
};

class Collider : public Component {
  public:
    ~Collider() override;

    bool is_trigger() const { return trigger_; }
    void set_trigger(bool on);
    // Offset of the shape from the object's origin, in its own axes.
    Vec3 center() const { return center_; }
    void set_center(Vec3 c);

    // The body this collider is the shape of, or moves with; null when static.
    RigidBody* attached_body() const;
    // Whether it is in the physics world right now.
    bool in_world() const;

    virtual ShapeDesc shape() const = 0;
    // Call after changing a shape's numbers on a live collider.
    void rebuild();

    void on_enable() override;
    void on_disable() override;

  protected:
    Collider() = default;
    Collider(const Collider& o) : Component(o), trigger_(o.trigger_), center_(o.center_) {}

  private:
    friend struct PhysicsAccess;
    bool trigger_ = false;
    Vec3 center_{0};
    PhysicsWorld* world_ = nullptr;
    std::shared_ptr<ColliderState> state_;  // not shared: shared_ptr for the incomplete type
};

template <class T>
class ColliderOf : public Hears<T, Collider> {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

class BoxCollider : public ColliderOf<BoxCollider> {
  public:
    Vec3 size{1};
    ShapeDesc shape() const override;
};

// A capsule standing along the object's y axis; `height` includes both caps.
class CapsuleCollider : public ColliderOf<CapsuleCollider> {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    ShapeDesc shape() const override;
};

// The convex hull of a mesh's vertices, or (convex = false) its triangles.
// Triangles only suit static and kinematic objects; on a moving body the
// hull is used instead.
class MeshCollider : public ColliderOf<MeshCollider> {
  public:
    MeshPtr mesh;
    bool convex = false;
    ShapeDesc shape() const override;
};

}  // namespace eng
