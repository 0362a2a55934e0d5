// Inside the physics module only: the Bullet side of bodies, colliders and
// joints, and the access the world needs to them.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/spring_joint.h"

namespace eng {

struct ColliderState {
    uint64_t serial = 0;
    std::unique_ptr<btCollisionShape> shape;  // what Bullet sees
    std::unique_ptr<btCollisionShape> inner;  // the plain shape under a centring compound
    std::unique_ptr<btTriangleMesh> triangles;
    bool shape_stale = true;
    // Our own collision object when we are not a body's shape.
    std::unique_ptr<btCollisionObject> own;
    RigidBody* body = nullptr;  // the body we are the shape of, or move with
    bool main = false;          // we are `body`'s shape
    bool own_trigger = false;   // the trigger flag `own` was made with
    uint64_t own_body = 0;      // serial of the body `own` was made to move with
    unsigned version = ~0u;     // object placement last given to Bullet
    bool queued = false;        // waits in the world's list for the next refresh
};

struct BodyState {
    uint64_t serial = 0;
    std::unique_ptr<btRigidBody> rb;
    Collider* main = nullptr;
    bool stale = true;  // settings changed: make the Bullet body again
    unsigned version = ~0u;
    btTransform written = btTransform::getIdentity();  // last placement given to the object
    Vec3 pre_velocity{0};
    bool queued = false;  // waits in the world's list for the next refresh
};

struct JointState {
    std::unique_ptr<btGeneric6DofSpring2Constraint> c;
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;
};

struct PhysicsAccess {
    static ColliderState& st(Collider& c) { return *c.state_; }
    static BodyState& st(RigidBody& b) { return *b.state_; }
    static std::shared_ptr<ColliderState>& state(Collider& c) { return c.state_; }
    static std::shared_ptr<BodyState>& state(RigidBody& b) { return b.state_; }
    static std::shared_ptr<JointState>& state(SpringJoint& j) { return j.state_; }
    static PhysicsWorld*& world(Collider& c) { return c.world_; }
    static PhysicsWorld*& world(RigidBody& b) { return b.world_; }
    static PhysicsWorld*& world(SpringJoint& j) { return j.world_; }
    static const auto& cfg(const RigidBody& b) { return b.cfg_; }
    static auto& cfg(RigidBody& b) { return b.cfg_; }
};

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat gl(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct PhysicsWorld::Impl {
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };
    // Two colliders touching after a step. Only the serials are read a step
    // later; the colliders are read in the step that found them, before any
    // handler runs.
    struct Pair {
        Collider *a = nullptr, *b = nullptr;  // a entered the world first
        uint64_t sa = 0, sb = 0;
        bool trigger = false;
        Vec3 point{0}, normal{0};  // normal from b towards a
    };
    // A pair whose handlers are due this step. Handlers may destroy either.
    struct Delivery {
        Ref<Collider> a, b;
        bool trigger = false, stay = false;
        Vec3 point{0}, normal{0};
    };

    Impl();
    ~Impl();

    void add(Collider* c);
    void remove(Collider* c);
    void add(RigidBody* b);
    void remove(RigidBody* b);
    void add(SpringJoint* j);
    void remove(SpringJoint* j);
    // Something about this body or collider changed: the next refresh looks
    // at it again. Only what is queued is looked at, so that adding N things
    // costs O(N) and not O(N^2).
    void queue(RigidBody* b);
    void queue(Collider* c);
    // Every collider under `o`: they may belong to another body now.
    void queue_colliders_under(Object* o);
    // Brings Bullet in line with the components: which body each collider
    // belongs to, new shapes and bodies.
    void refresh();
    void step(float dt);
    bool meet(const Collider* a, const Collider* b) const;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    uint32_t matrix[32];
    std::vector<Collider*> colliders;  // in the order they entered
    std::vector<RigidBody*> bodies;
    std::vector<SpringJoint*> joints;
    std::unordered_map<const Object*, RigidBody*> body_on;
    std::vector<Pair> pairs;  // touching after the last step, sorted by (sa, sb)
    // Scratch room of contacts(), kept so that a steady step allocates nothing.
    std::vector<Pair> found;
    std::vector<Delivery> due;
    std::vector<Ref<Component>> held;
    uint64_t next_serial = 1;
    // What the next refresh looks at, each at most once.
    std::vector<RigidBody*> queued_bodies;
    std::vector<Collider*> queued_colliders;

  private:
    RigidBody* body_for(const Object* o) const;
    Collider* pick_main(RigidBody* b) const;
    btCollisionShape* shape_of(Collider* c);
    void refresh_body(RigidBody* b);
    void refresh_collider(Collider* c);
    void drop_body(RigidBody* b);
    void make_body(RigidBody* b);
    void drop_own(Collider* c);
    void make_own(Collider* c);
    void drop_joints_on(btRigidBody* rb);
    void sync_in();
    void update_joints();
    void write_back();
    void contacts();
};

}  // namespace eng
