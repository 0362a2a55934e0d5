// The tether: tunes the spring joint on the dog so that the carried thing
// hangs on a rope of `ropeLength` (O and I on a keyboard pay it out and
// wind it in between 1 and 5), and draws it as a sagging curve from the dog
// to what hangs.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/line.h"

class RopeControllerSimple : public eng::ComponentOf<RopeControllerSimple> {
  public:
    eng::Ref<eng::Object> whatTheRopeIsConnectedTo;  // the dog side; carries the joint
    eng::Ref<eng::Object> whatIsHangingFromTheRope;  // set by the pick-up volume
    eng::Ref<eng::Line> lineRenderer;                // its own, taken when it first runs
    eng::Ref<eng::SpringJoint> springJoint;  // the anchor's (or its body's), when it first runs
    std::vector<eng::Vec3> allRopeSections;  // the line's points, each frame

    float rope_length() const { return ropeLength; }
    // Spring from the rope's length and the load; damper 0.8 of it; the
    // rope's length is the joint's farthest stretch.
    void UpdateSpring();

    void on_start() override;
    void on_update() override;

  private:
    void UpdateWinch();
    void DisplayRope();
    float ropeLength = 1.0f;
    float minRopeLength = 1.0f;
    float maxRopeLength = 5.0f;
    float loadMass = 100.0f;
    float winchSpeed = 2.0f;
};
