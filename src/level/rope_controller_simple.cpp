/*
 * Keeps a spring joint and a drawn line in step with one rope length. At start it finds the joint
 * and tunes it; after that each update winds the rope first and draws it second. `Pickup_trigger`
 * sets what hangs and switches this component on and off.
 */
#include "level/rope_controller_simple.h"

#include <algorithm>
#include <numbers>

#include "engine/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/time.h"
#include "level/bezier_curve.h"

void RopeControllerSimple::on_start() {
    // The joint needs a body: on a dog it sits on the body the anchor belongs to.
    for (eng::Object* o = whatTheRopeIsConnectedTo.get(); o && !springJoint; o = o->parent())
        springJoint = o->get<eng::SpringJoint>();
    lineRenderer = object()->get<eng::Line>();
    // Must follow the joint search, since without a joint it returns without setting anything.
    UpdateSpring();
    // Only what hangs now gets the load's mass; things hung later keep theirs.
    for (eng::Object* o = whatIsHangingFromTheRope.get(); o; o = o->parent())
        if (auto* body = o->get<eng::RigidBody>()) {
            body->set_mass(loadMass);
            break;
        }
}

void RopeControllerSimple::on_update() {
    UpdateWinch();
    DisplayRope();
}

void RopeControllerSimple::UpdateSpring() {
    if (!springJoint) return;
    // The rope's own weight: a steel-like cord 2 cm thick.
    const float area = std::numbers::pi_v<float> * 0.02f * 0.02f;
    // Stiffness is weight divided by stretch, so the full load stretches the spring by 0.01. The
    // cord adds about 9.74 per unit of length: length 1 gives roughly 107,650 and length 5 roughly
    // 145,870.
    const float spring = (loadMass + ropeLength * area * 7750.0f) * 9.81f / 0.01f;
    springJoint->spring = spring;
    springJoint->damper = spring * 0.8f;
    springJoint->max_distance = ropeLength;
}

void RopeControllerSimple::UpdateWinch() {
    const eng::Input& in = eng::input();
    const float step = winchSpeed * eng::delta_time();
    bool changed = false;
    if (in.key("o") && ropeLength < maxRopeLength) {
        ropeLength += step;
        changed = true;
    } else if (in.key("i") && ropeLength > minRopeLength) {
        ropeLength -= step;
        changed = true;
    }
    if (!changed) return;
    // The key tests look at the length before the step, so 4.99 plus 0.03 would overshoot; the
    // clamp brings it back to 5.
    ropeLength = std::clamp(ropeLength, minRopeLength, maxRopeLength);
    UpdateSpring();
}

void RopeControllerSimple::DisplayRope() {
    eng::Object* from = whatTheRopeIsConnectedTo.get();
    eng::Object* to = whatIsHangingFromTheRope.get();
    if (!from || !to || !lineRenderer) return;
    const eng::Vec3 a = from->position(), d = to->position();
    const float length = glm::distance(a, d);
    // The inner curve points follow each end's own up direction. For ends 2 apart, `b` lies 0.2
    // below the dog side and `c` lies 1 above the hanging object.
    const eng::Vec3 b = a + eng::up(from->rotation()) * (length * -0.1f);
    const eng::Vec3 c = d + eng::up(to->rotation()) * (length * 0.5f);
    BezierCurve::GetBezierCurve(a, b, c, d, allRopeSections);
    lineRenderer->set_width(0.02f, 0.02f);
    lineRenderer->points = allRopeSections;
}
