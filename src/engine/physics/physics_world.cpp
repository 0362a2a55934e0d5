#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics/collision.h"
#include "engine/physics/internal.h"

namespace eng {

using A = PhysicsAccess;

namespace {

// Closer than this counts as touching; Bullet keeps points a little apart too.
constexpr float kTouch = 0.01f;

btTransform placement_of(const Object* o) {
    return btTransform(bt(o->rotation()), bt(o->position()));
}

Vec3 world_scale(const Object* o) {
    const Mat4 m = o->world_matrix();
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

// Every collider in the world on `o` or below it.
template <class F>
void for_colliders_under(Object* o, const F& f) {
    for (auto& comp : o->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && A::world(*c) && A::state(*c)) f(c);
    for (size_t i = 0; i < o->child_count(); ++i) for_colliders_under(o->child(i), f);
}

std::unique_ptr<btCollisionShape> make_hull(const ShapeDesc& d, Vec3 k) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& p : d.points) hull->addPoint(bt(p * k), false);
    if (d.points.empty()) hull->addPoint(btVector3(0, 0, 0), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    hull->setMargin(0.01f);
    return hull;
}

int layer_of(const Object* o) { return std::clamp(o->layer, 0, 31); }

// Bullet's object of a collider carries the collider's serial and whether it
// is a trigger, so that the contacts of a step are sorted without reaching
// the colliders themselves, most of which are far apart in memory.
void label(btCollisionObject& o, const Collider& c, uint64_t serial) {
    o.setUserIndex(int(uint32_t(serial)));
    o.setUserIndex2(int(uint32_t(serial >> 32)));
    o.setUserIndex3(c.is_trigger());
}

uint64_t serial_of(const btCollisionObject& o) {
    return uint64_t(uint32_t(o.getUserIndex())) | uint64_t(uint32_t(o.getUserIndex2())) << 32;
}

Collider* collider_of(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

}  // namespace

Object* Collision::object() const { return collider ? collider->object() : nullptr; }

PhysicsWorld& physics() { return *Engine::current().physics; }

// --- the world -----------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    for (uint32_t& m : matrix) m = ~0u;
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
}

PhysicsWorld::Impl::~Impl() {
    for (SpringJoint* j : joints) {
        if (auto& s = A::state(*j); s && s->c) world.removeConstraint(s->c.get());
        A::state(*j).reset();
        A::world(*j) = nullptr;
    }
    for (RigidBody* b : bodies) {
        if (auto& s = A::state(*b); s && s->rb) world.removeRigidBody(s->rb.get());
        A::state(*b).reset();
        A::world(*b) = nullptr;
    }
    for (Collider* c : colliders) {
        if (auto& s = A::state(*c); s && s->own) world.removeCollisionObject(s->own.get());
        A::state(*c).reset();
        A::world(*c) = nullptr;
    }
}

// The layers are not looked at here: the filter has turned down the pairs
// whose layers do not meet already.
bool PhysicsWorld::Impl::meet(const Collider* a, const Collider* b) const {
    const ColliderState& sa = A::st(const_cast<Collider&>(*a));
    const ColliderState& sb = A::st(const_cast<Collider&>(*b));
    if (!sa.body && !sb.body) return false;           // static against static: nothing moves
    if (sa.body && sa.body == sb.body) return false;  // two parts of one body
    return true;
}

// Each proxy carries its collider's layer as one bit of its group, and the
// layers that meet it as its mask, up to date whenever Bullet looks (see
// give_layer): a pair of layers that do not meet is turned down without
// reaching either collider, and in a field of debris that is most pairs.
bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                         btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask)) return false;
    Collider* ca = collider_of(static_cast<btCollisionObject*>(a->m_clientObject));
    Collider* cb = collider_of(static_cast<btCollisionObject*>(b->m_clientObject));
    return ca && cb && impl->meet(ca, cb);
}

void PhysicsWorld::Impl::give_layer(btCollisionObject& o, int layer) {
    btBroadphaseProxy* p = o.getBroadphaseHandle();
    if (!p) return;
    p->m_collisionFilterGroup = int(1u << layer);
    p->m_collisionFilterMask = int(matrix[layer]);
}

// After the rule changed, or for anything whose object changed layer; Bullet
// only asks the filter while it steps and when something enters it, so the
// proxies are brought up to date then.
void PhysicsWorld::Impl::give_layers() {
    for (RigidBody* b : bodies)
        if (BodyState& s = A::st(*b); s.rb) {
            s.layer = layer_of(b->object());
            give_layer(*s.rb, s.layer);
        }
    for (Collider* c : owning)
        if (ColliderState& s = A::st(*c); s.own) {
            s.layer = layer_of(c->object());
            give_layer(*s.own, s.layer);
        }
}

void PhysicsWorld::Impl::add(Collider* c) {
    auto& s = A::state(*c);
    if (!s) s = std::make_shared<ColliderState>();
    if (s->serial == 0) s->serial = next_serial++;
    // A collider that comes back keeps its place in the contact order.
    colliders.insert(c, s->serial);
    queue(c);
}

void PhysicsWorld::Impl::remove(Collider* c) {
    ColliderState& s = A::st(*c);
    colliders.erase(c, s.serial);
    if (s.queued) std::erase(queued_colliders, c);
    s.queued = false;
    drop_own(c);
    if (s.main && s.body) {
        drop_body(s.body);
        A::st(*s.body).main = nullptr;
    }
    // The body on the same object needs another shape, or none.
    if (auto it = body_on.find(c->object()); it != body_on.end()) queue(it->second);
    s.main = false;
    s.body = nullptr;
}

void PhysicsWorld::Impl::add(RigidBody* b) {
    auto& s = A::state(*b);
    if (!s) s = std::make_shared<BodyState>();
    if (s->serial == 0) s->serial = next_serial++;
    bodies.insert(b, s->serial);
    moving_stale = true;
    body_on[b->object()] = b;
    s->stale = true;
    queue(b);
    queue_colliders_under(b->object());
}

void PhysicsWorld::Impl::remove(RigidBody* b) {
    if (A::st(*b).queued) std::erase(queued_bodies, b);
    A::st(*b).queued = false;
    drop_body(b);
    bodies.erase(b, A::st(*b).serial);
    moving_stale = true;
    if (auto it = body_on.find(b->object()); it != body_on.end() && it->second == b)
        body_on.erase(it);
    A::st(*b).main = nullptr;
    // Nothing may point at a body that is gone; refresh() finds them new homes.
    // A collider can only belong to a body above it, or have moved away from
    // one since the last refresh, and then it is queued already.
    auto rehome = [b](Collider* c) {
        ColliderState& s = A::st(*c);
        if (s.body != b) return false;
        s.body = nullptr;
        s.main = false;
        return true;
    };
    for_colliders_under(b->object(), [&](Collider* c) {
        if (rehome(c)) queue(c);
    });
    for (Collider* c : queued_colliders) rehome(c);
}

void PhysicsWorld::Impl::add(SpringJoint* j) {
    if (!A::state(*j)) A::state(*j) = std::make_shared<JointState>();
    joints.push_back(j);
}

void PhysicsWorld::Impl::remove(SpringJoint* j) {
    if (auto& s = A::state(*j); s && s->c) {
        world.removeConstraint(s->c.get());
        s->c.reset();
        s->a = s->b = nullptr;
    }
    std::erase(joints, j);
}

RigidBody* PhysicsWorld::Impl::body_for(const Object* o) const {
    for (; o; o = o->parent())
        if (auto it = body_on.find(o); it != body_on.end()) return it->second;
    return nullptr;
}

Collider* PhysicsWorld::Impl::pick_main(RigidBody* b) const {
    Collider* trigger = nullptr;
    for (auto& comp : b->object()->components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || !A::world(*c)) continue;  // not in the world
        if (!c->is_trigger()) return c;
        if (!trigger) trigger = c;
    }
    return trigger;
}

std::shared_ptr<btCollisionShape> PhysicsWorld::Impl::shared_hull(const ShapeDesc& d, Vec3 k) {
    const HullKey key{d.source, k.x, k.y, k.z};
    std::weak_ptr<btCollisionShape>& cached = (*hulls)[key];
    if (std::shared_ptr<btCollisionShape> hull = cached.lock()) return hull;
    // The last user of the hull takes its entry, and the hold on the mesh,
    // with it.
    std::shared_ptr<btCollisionShape> hull(
        make_hull(d, k).release(), [cache = std::weak_ptr<Hulls>(hulls), key](btCollisionShape* h) {
            if (const std::shared_ptr<Hulls> c = cache.lock()) c->erase(key);
            delete h;
        });
    cached = hull;
    return hull;
}

btCollisionShape* PhysicsWorld::Impl::shape_of(Collider* c) {
    ColliderState& s = A::st(*c);
    if (!s.shape_stale && s.shape) return s.shape.get();
    const ShapeDesc d = c->shape();
    const Vec3 k = world_scale(c->object());
    std::shared_ptr<btCollisionShape> shape;
    s.triangles.reset();
    switch (d.kind) {
        case ShapeDesc::Kind::Box:
            shape = std::make_shared<btBoxShape>(bt(glm::max(d.size * k * 0.5f, Vec3(0.001f))));
            break;
        case ShapeDesc::Kind::Capsule: {
            const float r = std::max(d.radius * std::max(k.x, k.z), 0.001f);
            const float h = std::max(d.height * k.y - 2 * r, 0.0f);
            shape = std::make_shared<btCapsuleShape>(r, h);
            break;
        }
        case ShapeDesc::Kind::TriangleMesh:
            if (d.indices.size() >= 3 && !d.points.empty()) {
                s.triangles = std::make_unique<btTriangleMesh>();
                for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
                    const auto p = [&](size_t n) {
                        const uint32_t at = std::min<uint32_t>(d.indices[n], d.points.size() - 1);
                        return bt(d.points[at] * k);
                    };
                    s.triangles->addTriangle(p(i), p(i + 1), p(i + 2));
                }
                shape = std::make_shared<btBvhTriangleMeshShape>(s.triangles.get(), true);
                break;
            }
            [[fallthrough]];
        case ShapeDesc::Kind::Hull:
            shape =
                d.source ? shared_hull(d, k) : std::shared_ptr<btCollisionShape>(make_hull(d, k));
            break;
    }
    if (c->center() != Vec3(0)) {
        auto compound = std::make_shared<btCompoundShape>(false, 1);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(c->center() * k)),
                                shape.get());
        s.inner = std::move(shape);
        s.shape = std::move(compound);
    } else {
        s.inner.reset();
        s.shape = std::move(shape);
    }
    s.shape_stale = false;
    return s.shape.get();
}

void PhysicsWorld::Impl::drop_joints_on(btRigidBody* rb) {
    for (SpringJoint* j : joints) {
        JointState& s = *A::state(*j);
        if (s.c && (s.a == rb || s.b == rb)) {
            world.removeConstraint(s.c.get());
            s.c.reset();
            s.a = s.b = nullptr;
        }
    }
}

void PhysicsWorld::Impl::drop_body(RigidBody* b) {
    BodyState& s = A::st(*b);
    if (!s.rb) return;
    // Keep the motion for when the body comes back with another shape.
    if (!b->kinematic()) {
        A::cfg(*b).velocity = gl(s.rb->getLinearVelocity());
        A::cfg(*b).angular_velocity = gl(s.rb->getAngularVelocity());
    }
    drop_joints_on(s.rb.get());
    world.removeRigidBody(s.rb.get());
    s.rb.reset();
    moving_stale = true;
}

void PhysicsWorld::Impl::make_body(RigidBody* b) {
    BodyState& s = A::st(*b);
    const auto& cfg = A::cfg(*b);
    btCollisionShape* shape = shape_of(s.main);
    const bool dynamic = !cfg.kinematic;
    const float mass = dynamic ? std::max(cfg.mass, 0.0001f) : 0.0f;
    btVector3 inertia(0, 0, 0);
    if (dynamic && shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE)
        shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = placement_of(b->object());
    info.m_friction = cfg.friction;
    info.m_restitution = cfg.bounciness;
    info.m_linearDamping = cfg.linear_damping;
    info.m_angularDamping = cfg.angular_damping;
    s.rb = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *s.rb;
    rb.setUserPointer(s.main);
    label(rb, *s.main, A::st(*s.main).serial);
    int flags = rb.getCollisionFlags();
    if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (s.main->is_trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    if (!dynamic) rb.setActivationState(DISABLE_DEACTIVATION);
    if (!cfg.use_gravity) rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (cfg.freeze_rotation) rb.setAngularFactor(0);
    if (cfg.detection == CollisionDetection::Continuous) {
        btVector3 centre;
        btScalar radius = 0;
        shape->getBoundingSphere(centre, radius);
        rb.setCcdMotionThreshold(radius * 0.5f);
        rb.setCcdSweptSphereRadius(radius * 0.4f);
    }
    s.layer = layer_of(b->object());
    world.addRigidBody(&rb, int(1u << s.layer), int(matrix[s.layer]));
    if (!cfg.use_gravity) rb.setGravity(btVector3(0, 0, 0));
    if (dynamic) {
        rb.setLinearVelocity(bt(cfg.velocity));
        rb.setAngularVelocity(cfg.freeze_rotation ? btVector3(0, 0, 0) : bt(cfg.angular_velocity));
    }
    s.version = b->object()->placement_version();
    s.stale = false;
    s.kinematic = cfg.kinematic;
    s.freeze_rotation = cfg.freeze_rotation;
    moving_stale = true;
}

void PhysicsWorld::Impl::drop_own(Collider* c) {
    ColliderState& s = A::st(*c);
    if (!s.own) return;
    world.removeCollisionObject(s.own.get());
    s.own.reset();
    owning.erase(c, s.serial);
}

void PhysicsWorld::Impl::make_own(Collider* c) {
    ColliderState& s = A::st(*c);
    s.own = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.own;
    o.setCollisionShape(shape_of(c));
    o.setUserPointer(c);
    label(o, *c, s.serial);
    o.setWorldTransform(placement_of(c->object()));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    if (s.body) {
        // Moves with its body: Bullet sees it as kinematic, and only the
        // body's own shape pushes things.
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.setActivationState(DISABLE_DEACTIVATION);
    } else {
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (c->is_trigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        o.setActivationState(ISLAND_SLEEPING);
    }
    s.own_trigger = c->is_trigger();
    s.own_body = s.body ? A::st(*s.body).serial : 0;
    owning.insert(c, s.serial);
    s.layer = layer_of(c->object());
    world.addCollisionObject(&o, int(1u << s.layer), int(matrix[s.layer]));
    s.version = c->object()->placement_version();
}

void PhysicsWorld::Impl::queue(RigidBody* b) {
    if (BodyState& s = A::st(*b); !s.queued) {
        s.queued = true;
        queued_bodies.push_back(b);
    }
}

void PhysicsWorld::Impl::queue(Collider* c) {
    if (ColliderState& s = A::st(*c); !s.queued) {
        s.queued = true;
        queued_colliders.push_back(c);
    }
    // The body on the same object may want it as its shape, or no longer.
    if (auto it = body_on.find(c->object()); it != body_on.end()) queue(it->second);
}

void PhysicsWorld::Impl::queue_colliders_under(Object* o) {
    for_colliders_under(o, [this](Collider* c) { queue(c); });
}

// What is queued is done in the order things entered the world, bodies
// first, exactly as a pass over everything would: Bullet then sees the same
// objects in the same order, and a run plays the same.
void PhysicsWorld::Impl::refresh() {
    auto drain = [](auto& queue, auto&& redo) {
        std::sort(queue.begin(), queue.end(),
                  [](auto* x, auto* y) { return A::st(*x).serial < A::st(*y).serial; });
        // Redoing one may queue more (a body's old shape, the body again):
        // they are done in this pass too.
        for (size_t i = 0; i < queue.size(); ++i) redo(queue[i]);
        for (auto* x : queue) A::st(*x).queued = false;
        queue.clear();  // keeps its room: a steady frame allocates nothing here
    };
    drain(queued_bodies, [this](RigidBody* b) { refresh_body(b); });
    drain(queued_colliders, [this](Collider* c) { refresh_collider(c); });
}

void PhysicsWorld::Impl::refresh_body(RigidBody* b) {
    BodyState& s = A::st(*b);
    Collider* main = pick_main(b);
    const bool shape_changed = main && A::st(*main).shape_stale;
    if (main == s.main && !s.stale && !shape_changed && (s.rb || !main)) return;
    drop_body(b);
    if (s.main && s.main != main) {
        A::st(*s.main).main = false;
        queue(s.main);  // it needs a collision object of its own now
    }
    s.main = main;
    if (main) {
        ColliderState& cs = A::st(*main);
        drop_own(main);
        cs.main = true;
        cs.body = b;
        make_body(b);
    }
    s.stale = false;
}

void PhysicsWorld::Impl::refresh_collider(Collider* c) {
    ColliderState& s = A::st(*c);
    RigidBody* body = body_for(c->object());
    if (body && A::st(*body).main == c) return;  // the body's own shape
    s.main = false;
    const uint64_t serial = body ? A::st(*body).serial : 0;
    const bool same =
        s.own && s.own_body == serial && s.own_trigger == c->is_trigger() && !s.shape_stale;
    s.body = body;
    if (same) return;
    drop_own(c);
    s.body = body;
    make_own(c);
}

void PhysicsWorld::Impl::gather_moving() {
    if (!moving_stale) return;
    moving.clear();  // keeps its room: a steady frame allocates nothing here
    for (RigidBody* b : bodies)
        if (BodyState& s = A::st(*b); s.rb) moving.push_back({&s, b->object()});
    moving_stale = false;
}

void PhysicsWorld::Impl::sync_in() {
    gather_moving();
    for (const Moving& m : moving) {
        BodyState& s = *m.state;
        // The speed going into the step, for the contacts it begins; nothing
        // before the step changes it.
        s.pre_velocity = gl(s.rb->getLinearVelocity());
        const Object* o = m.object;
        if (layer_of(o) != s.layer) {
            s.layer = layer_of(o);
            give_layer(*s.rb, s.layer);
        }
        if (o->placement_version() == s.version) continue;
        const btTransform t = placement_of(o);
        s.rb->setWorldTransform(t);
        if (!s.kinematic) {
            s.rb->setInterpolationWorldTransform(t);
            s.rb->activate(true);
        }
        s.version = o->placement_version();
    }
    for (Collider* c : owning) {
        ColliderState& s = A::st(*c);
        if (layer_of(c->object()) != s.layer) {
            s.layer = layer_of(c->object());
            give_layer(*s.own, s.layer);
        }
        if (c->object()->placement_version() == s.version) continue;
        s.own->setWorldTransform(placement_of(c->object()));
        if (!s.body) {
            s.own->setInterpolationWorldTransform(s.own->getWorldTransform());
            world.updateSingleAabb(s.own.get());
        }
        s.version = c->object()->placement_version();
    }
}

void PhysicsWorld::Impl::update_joints() {
    for (SpringJoint* j : joints) {
        JointState& s = *A::state(*j);
        RigidBody* own = j->object()->get<RigidBody>();
        RigidBody* other = j->connected_body.get();
        btRigidBody* a = own && A::state(*own) ? A::st(*own).rb.get() : nullptr;
        btRigidBody* b = other && A::state(*other) ? A::st(*other).rb.get() : nullptr;
        if (!a || !b || a == b) {
            if (s.c) world.removeConstraint(s.c.get());
            s.c.reset();
            s.a = s.b = nullptr;
            continue;
        }
        if (s.a != a || s.b != b || !s.c) {
            if (s.c) world.removeConstraint(s.c.get());
            const btTransform fa(btQuaternion::getIdentity(), bt(j->anchor));
            const btTransform fb(btQuaternion::getIdentity(), bt(j->connected_anchor));
            s.c = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, fa, fb);
            // Free in every direction: only the springs below hold it.
            s.c->setLinearLowerLimit(btVector3(1, 1, 1));
            s.c->setLinearUpperLimit(btVector3(-1, -1, -1));
            s.c->setAngularLowerLimit(btVector3(1, 1, 1));
            s.c->setAngularUpperLimit(btVector3(-1, -1, -1));
            world.addConstraint(s.c.get(), true);
            s.a = a;
            s.b = b;
        }
        const btVector3 pa = a->getWorldTransform() * bt(j->anchor);
        const btVector3 pb = b->getWorldTransform() * bt(j->connected_anchor);
        const btVector3 gap = pb - pa;
        const float d = gap.length();
        float keep = -1;  // the distance to pull back to, or none
        if (d > j->max_distance) keep = j->max_distance;
        if (d < j->min_distance) keep = j->min_distance;
        const btVector3 local = a->getWorldTransform().getBasis().transpose() * gap;
        for (int i = 0; i < 3; ++i) {
            s.c->enableSpring(i, keep >= 0);
            if (keep < 0) continue;
            s.c->setStiffness(i, j->spring);
            s.c->setDamping(i, j->damper);
            s.c->setEquilibriumPoint(i, d > 1e-6f ? local[i] * (keep / d) : 0.0f);
        }
        if (keep >= 0) {
            a->activate();
            b->activate();
        }
    }
}

void PhysicsWorld::Impl::write_back() {
    // The pieces of a breakable share a parent: its placement is worked out
    // once for all of them, exactly as Object::set_position and set_rotation
    // work it out, while it stays where it is.
    const Object* parent = nullptr;
    unsigned parent_version = 0;
    Mat4 to_parent(1.0f);
    Quat parent_turn_back = kIdentity;
    gather_moving();
    for (const Moving& m : moving) {
        BodyState& s = *m.state;
        if (s.kinematic || !s.rb->isActive()) continue;
        Object* o = m.object;
        const btTransform& t = s.rb->getWorldTransform();
        // Resting bodies stay awake a while: spare their objects (and all
        // their children) a placement that did not change.
        if (o->placement_version() == s.version && t.getOrigin() == s.written.getOrigin() &&
            t.getBasis() == s.written.getBasis())
            continue;
        const Object* p = o->parent();
        Vec3 at = gl(t.getOrigin());
        Quat turn = gl(t.getRotation());
        if (p) {
            if (p != parent || p->placement_version() != parent_version) {
                parent = p;
                parent_version = p->placement_version();
                to_parent = glm::inverse(p->world_matrix());
                parent_turn_back = glm::inverse(p->rotation());
            }
            at = Vec3(to_parent * Vec4(at, 1.0f));
            turn = parent_turn_back * turn;
        }
        if (s.freeze_rotation)
            o->set_local_position(at);
        else
            o->set_local_placement(at, turn);
        s.written = t;
        s.version = o->placement_version();
    }
}

static Vec3 velocity_of(Collider* c) {
    ColliderState& s = A::st(*c);
    return s.body ? A::st(*s.body).pre_velocity : Vec3(0);
}

// One contact call to every live component of `self`'s object. `held` is
// scratch room, used as a stack so that it keeps its room from step to step.
static void deliver(std::vector<Ref<Component>>& held, Collider* self, Collider* other,
                    bool trigger, bool stay, const Collision* hit) {
    const size_t from = held.size();
    for (auto& c : self->object()->components())
        if (c->hears_contacts()) held.emplace_back(c.get());
    const Ref<Collider> other_ref(other);
    for (size_t i = from; i < held.size() && other_ref; ++i) {
        Component* c = held[i].get();
        if (!c || !c->active_and_enabled()) continue;
        if (!trigger)
            c->on_collision_begin(*hit);
        else if (stay)
            c->on_trigger_stay(*other);
        else
            c->on_trigger_begin(*other);
    }
    held.resize(from);
}

void PhysicsWorld::Impl::contacts() {
    std::vector<Pair>& now = found;
    now.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int best = -1;
        for (int k = 0; k < m->getNumContacts(); ++k)
            if (m->getContactPoint(k).getDistance() < kTouch &&
                (best < 0 ||
                 m->getContactPoint(k).getDistance() < m->getContactPoint(best).getDistance()))
                best = k;
        if (best < 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        Collider* a = collider_of(oa);
        Collider* b = collider_of(ob);
        if (!a || !b || a == b) continue;
        const btManifoldPoint& p = m->getContactPoint(best);
        Pair& pr = now.emplace_back();
        // Bullet's normal points from body 1 to body 0.
        Vec3 normal = gl(p.m_normalWorldOnB);
        Vec3 point = gl(p.getPositionWorldOnB());
        if (serial_of(*oa) > serial_of(*ob)) {
            std::swap(a, b);
            std::swap(oa, ob);
            normal = -normal;
            point = gl(p.getPositionWorldOnA());
        }
        pr.a = a;
        pr.b = b;
        pr.sa = serial_of(*oa);
        pr.sb = serial_of(*ob);
        pr.trigger = oa->getUserIndex3() || ob->getUserIndex3();
        pr.point = point;
        pr.normal = normal;
    }
    const auto order = [](const Pair& x, const Pair& y) {
        return x.sa != y.sa ? x.sa < y.sa : x.sb < y.sb;
    };
    std::sort(now.begin(), now.end(), order);
    now.erase(
        std::unique(now.begin(), now.end(),
                    [](const Pair& x, const Pair& y) { return x.sa == y.sa && x.sb == y.sb; }),
        now.end());
    // Which pairs were touching last step too. Only triggers hear of a stay,
    // so a pile resting on the floor costs no handler and no reference.
    due.clear();
    for (size_t i = 0, k = 0; i < now.size(); ++i) {
        while (k < pairs.size() && order(pairs[k], now[i])) ++k;
        const Pair& p = now[i];
        const bool stay = k < pairs.size() && pairs[k].sa == p.sa && pairs[k].sb == p.sb;
        begun += !stay;
        if (stay && !p.trigger) continue;
        due.push_back({p.a, p.b, p.trigger, stay, p.point, p.normal});
    }
    // The old pairs become next step's scratch room.
    pairs.swap(now);
    for (const Delivery& p : due) {
        Collider* a = p.a.get();
        Collider* b = p.b.get();
        if (!a || !b) continue;
        if (p.trigger) {
            deliver(held, a, b, true, p.stay, nullptr);
            if ((a = p.a.get()) && (b = p.b.get())) deliver(held, b, a, true, p.stay, nullptr);
            continue;
        }
        const Vec3 va = velocity_of(a), vb = velocity_of(b);
        Collision to_a{b, vb - va, p.point, p.normal};
        deliver(held, a, b, false, false, &to_a);
        if ((a = p.a.get()) && (b = p.b.get())) {
            Collision to_b{a, va - vb, p.point, -p.normal};
            deliver(held, b, a, false, false, &to_b);
        }
    }
}

void PhysicsWorld::Impl::step(float dt) {
    refresh();
    sync_in();
    update_joints();
    world.stepSimulation(dt, 0);
    write_back();
    contacts();
    // Handlers may have added or removed things; have Bullet agree before
    // anyone asks a body for its velocity.
    refresh();
}

// --- public face -----------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return gl(impl_->world.getGravity()); }
void PhysicsWorld::set_gravity(Vec3 g) { impl_->world.setGravity(bt(g)); }

void PhysicsWorld::set_layers_collide(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log("physics: layers run from 0 to 31, not " + std::to_string(a) + " and " +
            std::to_string(b));
        return;
    }
    if (collide) {
        impl_->matrix[a] |= 1u << b;
        impl_->matrix[b] |= 1u << a;
    } else {
        impl_->matrix[a] &= ~(1u << b);
        impl_->matrix[b] &= ~(1u << a);
    }
    impl_->give_layers();
    // Pairs found under the old rule that the new one forbids go now; pairs
    // it newly allows are found as things move.
    btOverlappingPairCache* cache = impl_->world.getPairCache();
    btBroadphasePairArray& found = cache->getOverlappingPairArray();
    for (int i = found.size() - 1; i >= 0; --i) {
        btBroadphasePair& p = found[i];
        if (!impl_->filter.needBroadphaseCollision(p.m_pProxy0, p.m_pProxy1))
            cache->removeOverlappingPair(p.m_pProxy0, p.m_pProxy1, &impl_->dispatcher);
    }
}

bool PhysicsWorld::layers_collide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->matrix[a] >> b) & 1u;
}

void PhysicsWorld::step(float dt) { impl_->step(dt); }

void PhysicsWorld::parent_changed(Object* o) { impl_->queue_colliders_under(o); }

std::optional<RayHit> PhysicsWorld::raycast(Vec3 from, Vec3 to, uint32_t layer_mask,
                                            const Object* ignore) const {
    impl_->refresh();
    struct Ray : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        uint32_t mask = ~0u;
        const Object* ignore = nullptr;
        bool needsCollision(btBroadphaseProxy* p) const override {
            Collider* c = collider_of(static_cast<btCollisionObject*>(p->m_clientObject));
            if (!c || c->is_trigger()) return false;
            const Object* o = c->object();
            if (!((mask >> std::clamp(o->layer, 0, 31)) & 1u)) return false;
            return !(ignore && (o == ignore || o->is_descendant_of(ignore)));
        }
    };
    if (glm::length(to - from) < 1e-6f) return std::nullopt;
    Ray ray(bt(from), bt(to));
    ray.mask = layer_mask;
    ray.ignore = ignore;
    impl_->world.rayTest(bt(from), bt(to), ray);
    if (!ray.hasHit()) return std::nullopt;
    RayHit hit;
    hit.collider = collider_of(ray.m_collisionObject);
    hit.point = gl(ray.m_hitPointWorld);
    hit.normal = glm::normalize(gl(ray.m_hitNormalWorld));
    hit.distance = glm::length(to - from) * ray.m_closestHitFraction;
    return hit;
}

int PhysicsWorld::object_count() const { return impl_->world.getNumCollisionObjects(); }
size_t PhysicsWorld::contact_count() const { return impl_->pairs.size(); }
size_t PhysicsWorld::contacts_begun() const { return impl_->begun; }

}  // namespace eng
