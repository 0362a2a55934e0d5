// The physics components' side: registering with the world and passing
// settings on to Bullet.
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/internal.h"

namespace eng {

using A = PhysicsAccess;

// --- colliders -------------------------------------------------------------------

Collider::~Collider() {
    // A set world_ means we are still registered; after on_disable() it is null and there is
    // nothing to take out.
    if (world_) world_->impl().remove(this);
}

void Collider::on_enable() {
    world_ = &physics();
    world_->impl().add(this);
}

void Collider::on_disable() {
    if (world_) world_->impl().remove(this);
    world_ = nullptr;
}

void Collider::set_trigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    rebuild();
}

void Collider::set_center(Vec3 c) {
    center_ = c;
    rebuild();
}

// Only marks and queues; the work waits for the next refresh, so several changes in a row cost one
// rebuild. Without state_ there is no shape to replace yet.
void Collider::rebuild() {
    if (!state_) return;
    state_->shape_stale = true;
    if (world_) {
        // As the body's own shape we are part of its Bullet body, so that has to be made again as
        // well.
        if (state_->main && state_->body) {
            A::st(*state_->body).stale = true;
            world_->impl().queue(state_->body);
        }
        world_->impl().queue(this);
    }
}

RigidBody* Collider::attached_body() const {
    // Which body a collider belongs to is settled in refresh(), so changes still queued must be
    // worked off before state_ is read.
    if (world_) world_->impl().refresh();
    return state_ ? state_->body : nullptr;
}

bool Collider::in_world() const {
    if (!world_) return false;
    world_->impl().refresh();
    // Present either through a collision object of its own or as the main shape of a body that
    // Bullet holds.
    return state_ && (state_->own || (state_->main && state_->body && A::st(*state_->body).rb));
}

ShapeDesc BoxCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.size = size;
    return d;
}

ShapeDesc CapsuleCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Capsule;
    d.radius = radius;
    d.height = height;
    return d;
}

ShapeDesc MeshCollider::shape() const {
    ShapeDesc d;
    // Hull is the starting choice and stays for a missing mesh (with no points), for convex, and
    // for a moving body. Only a non-convex mesh without a body on this same object, or with a
    // kinematic one, becomes triangles.
    d.kind = ShapeDesc::Kind::Hull;
    if (!mesh) return d;
    d.points = mesh->positions;
    d.source = mesh;
    const RigidBody* body = object()->get<RigidBody>();
    if (!convex && body && !body->kinematic()) {
        log("MeshCollider on " + object()->path() +
            ": a moving body needs a convex shape; using the hull");
    } else if (!convex) {
        d.kind = ShapeDesc::Kind::TriangleMesh;
        d.indices = mesh->indices;
        // The source serves to share hulls between colliders, which triangles do not take part in.
        d.source = nullptr;
    }
    return d;
}

// --- bodies ----------------------------------------------------------------------

RigidBody::RigidBody(const RigidBody& o) : ComponentOf<RigidBody>(o), cfg_(o.cfg_) {
    // While a body is live its velocity is in Bullet and cfg_ may lag behind, so the copy starts
    // from the values asked of the original.
    cfg_.velocity = o.velocity();
    cfg_.angular_velocity = o.angular_velocity();
}

RigidBody::~RigidBody() {
    if (world_) world_->impl().remove(this);
}

void RigidBody::on_enable() {
    world_ = &physics();
    world_->impl().add(this);
}

void RigidBody::on_disable() {
    if (world_) world_->impl().remove(this);
    world_ = nullptr;
}

// For settings that need the Bullet body made again, at the next refresh. Before the body has
// entered the world, storing them in cfg_ is enough.
void RigidBody::changed() {
    if (!world_ || !state_) return;
    state_->stale = true;
    world_->impl().queue(this);
}

void RigidBody::set_mass(float m) {
    cfg_.mass = m;
    changed();
}

void RigidBody::set_kinematic(bool on) {
    if (cfg_.kinematic == on) return;
    // Saved before the flag flips: the current values are in the Bullet body, which changed()
    // marks for replacement.
    if (on) {
        cfg_.velocity = velocity();
        cfg_.angular_velocity = angular_velocity();
    }
    cfg_.kinematic = on;
    changed();
}

void RigidBody::set_collision_detection(CollisionDetection d) {
    cfg_.detection = d;
    changed();
}

void RigidBody::set_freeze_rotation(bool on) {
    cfg_.freeze_rotation = on;
    // Steps read this copy rather than the component, so it must change together with cfg_.
    if (state_) state_->freeze_rotation = on;
    if (state_ && state_->rb) {
        state_->rb->setAngularFactor(on ? 0.0f : 1.0f);
        // A zero angular factor keeps impulses from adding spin, but does not take away the spin
        // the body already has.
        if (on) state_->rb->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void RigidBody::set_use_gravity(bool on) {
    cfg_.use_gravity = on;
    changed();
}

void RigidBody::set_friction(float f) {
    cfg_.friction = f;
    // Bullet takes this on a live body, so nothing is made again; without one, the value waits in
    // cfg_. Bounciness and damping work the same way.
    if (state_ && state_->rb) state_->rb->setFriction(f);
}

void RigidBody::set_bounciness(float b) {
    cfg_.bounciness = b;
    if (state_ && state_->rb) state_->rb->setRestitution(b);
}

void RigidBody::set_damping(float linear, float angular) {
    cfg_.linear_damping = linear;
    cfg_.angular_damping = angular;
    if (state_ && state_->rb) state_->rb->setDamping(linear, angular);
}

// The Bullet body as it stands after pending changes, or null when there is none. A later refresh
// may replace it, so fetch it for each use and do not keep it.
static btRigidBody* live_rb(PhysicsWorld* w, BodyState* s) {
    if (!w || !s) return nullptr;
    w->impl().refresh();
    return s->rb.get();
}

Vec3 RigidBody::velocity() const {
    if (btRigidBody* rb = live_rb(world_, state_.get())) return gl(rb->getLinearVelocity());
    return cfg_.velocity;
}

void RigidBody::set_velocity(Vec3 v) {
    if (cfg_.kinematic) return;
    // Stored even when a live body takes it, as velocity() falls back on cfg_ whenever there is no
    // Bullet body.
    cfg_.velocity = v;
    if (btRigidBody* rb = live_rb(world_, state_.get())) {
        rb->setLinearVelocity(bt(v));
        // A sleeping body would not move with its new velocity until something woke it.
        rb->activate(true);
    }
}

Vec3 RigidBody::angular_velocity() const {
    if (btRigidBody* rb = live_rb(world_, state_.get())) return gl(rb->getAngularVelocity());
    return cfg_.angular_velocity;
}

void RigidBody::set_angular_velocity(Vec3 w) {
    if (cfg_.kinematic) return;
    cfg_.angular_velocity = w;
    if (btRigidBody* rb = live_rb(world_, state_.get())) {
        // Setting a velocity bypasses the angular factor, so a frozen rotation has to be held at
        // zero here.
        rb->setAngularVelocity(cfg_.freeze_rotation ? btVector3(0, 0, 0) : bt(w));
        rb->activate(true);
    }
}

void RigidBody::add_impulse(Vec3 impulse) {
    if (cfg_.kinematic) return;
    if (btRigidBody* rb = live_rb(world_, state_.get())) {
        rb->applyCentralImpulse(bt(impulse));
        rb->activate(true);
    } else {
        // With no Bullet body yet, the impulse goes into the stored velocity: 10 on a mass of 2
        // adds 5. The lower bound on the mass avoids a division by zero.
        cfg_.velocity += impulse / std::max(cfg_.mass, 0.0001f);
    }
}

bool RigidBody::in_world() const { return live_rb(world_, state_.get()) != nullptr; }

// --- joints ------------------------------------------------------------------------

SpringJoint::SpringJoint(const SpringJoint& o)
    : ComponentOf<SpringJoint>(o),
      spring(o.spring),
      damper(o.damper),
      min_distance(o.min_distance),
      max_distance(o.max_distance),
      anchor(o.anchor),
      connected_anchor(o.connected_anchor),
      connected_body(o.connected_body) {}

SpringJoint::~SpringJoint() {
    if (world_) world_->impl().remove(this);
}

void SpringJoint::on_enable() {
    world_ = &physics();
    world_->impl().add(this);
}

void SpringJoint::on_disable() {
    if (world_) world_->impl().remove(this);
    world_ = nullptr;
}

// Measured between the two anchors in world space: with both anchors at zero and the objects at
// (0,0,0) and (0,3,4) it is 5. Anchors turn with their objects but are not scaled. Without a
// connected body it is 0.
float SpringJoint::current_distance() const {
    const RigidBody* other = connected_body.get();
    if (!other) return 0;
    const Vec3 a = object()->position() + object()->rotation() * anchor;
    const Vec3 b = other->object()->position() + other->object()->rotation() * connected_anchor;
    return glm::length(b - a);
}

}  // namespace eng
