// A spring between this object's body and a connected body, like a rope
// with some give: no force while the anchors are between min_distance and
// max_distance apart, a spring with damping pulls them back outside that.
// Without a connected body the joint does nothing. Built on Bullet's 6-DoF
// spring constraint.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class PhysicsWorld;
class RigidBody;
struct JointState;

class SpringJoint : public ComponentOf<SpringJoint> {
  public:
    SpringJoint() = default;
    SpringJoint(const SpringJoint& o);
    ~SpringJoint() override;

    float spring = 10;
    float damper = 0.2f;
    float min_distance = 0;
    float max_distance = 0;
    Vec3 anchor{0};            // on this body, in its object's axes
    Vec3 connected_anchor{0};  // on the connected body, in its object's axes
    Ref<RigidBody> connected_body;

    // Distance between the two anchors now (0 without a connected body).
    float current_distance() const;

    void on_enable() override;
    void on_disable() override;

  private:
    friend struct PhysicsAccess;
    PhysicsWorld* world_ = nullptr;
    std::shared_ptr<JointState> state_;  // not shared: shared_ptr for the incomplete type
};

}  // namespace eng
