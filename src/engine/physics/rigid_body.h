// A physics body: gravity, velocity and collisions move its object.
//
// The body takes its shape from the first enabled collider on its own object
// (a solid one before a trigger). Without one it leaves the world and its
// object stays where it is. A kinematic body is moved only by its object's
// placement; a dynamic one writes its placement back after every step.
// Setting an object's placement from code teleports its body.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class PhysicsWorld;
struct BodyState;

enum class CollisionDetection { Discrete, Continuous };

class RigidBody : public ComponentOf<RigidBody> {
  public:
    RigidBody() = default;
    RigidBody(const RigidBody& o);
    ~RigidBody() override;

    float mass() const { return cfg_.mass; }
    void set_mass(float m);
    bool kinematic() const { return cfg_.kinematic; }
    void set_kinematic(bool on);
    CollisionDetection collision_detection() const { return cfg_.detection; }
    void set_collision_detection(CollisionDetection d);
    // No turning from contacts; code may still set the rotation.
    bool freeze_rotation() const { return cfg_.freeze_rotation; }
    void set_freeze_rotation(bool on);
    bool use_gravity() const { return cfg_.use_gravity; }
    void set_use_gravity(bool on);
    float friction() const { return cfg_.friction; }
    void set_friction(float f);
    float bounciness() const { return cfg_.bounciness; }
    void set_bounciness(float b);
    void set_damping(float linear, float angular);

    // World-space velocities. Set on a kinematic body they are ignored.
    Vec3 velocity() const;
    void set_velocity(Vec3 v);
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 radians_per_second);
    void add_impulse(Vec3 impulse);

    bool in_world() const;

    void on_enable() override;
    void on_disable() override;

  private:
    friend struct PhysicsAccess;
    struct Config {
        float mass = 1;
        bool kinematic = false;
        CollisionDetection detection = CollisionDetection::Discrete;
        bool freeze_rotation = false;
        bool use_gravity = true;
        float friction = 0.5f;
        float bounciness = 0;
        float linear_damping = 0;
        float angular_damping = 0.05f;
        Vec3 velocity{0};
        Vec3 angular_velocity{0};
    } cfg_;
    void changed();
    PhysicsWorld* world_ = nullptr;
    std::shared_ptr<BodyState> state_;  // not shared: shared_ptr for the incomplete type
};

}  // namespace eng
