// Inside the physics module only: the Bullet side of bodies, colliders and
// joints, and the access the world needs to them.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/spring_joint.h"

namespace eng {

struct ColliderState {
    uint64_t serial = 0;
    std::shared_ptr<btCollisionShape> shape;  // what Bullet sees
    std::shared_ptr<btCollisionShape> inner;  // the plain shape under a centring compound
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
    int layer = -1;             // the layer `own` carries in Bullet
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
    int layer = -1;       // the layer `rb` carries in Bullet
    // The body's own settings that a step reads, kept here so that it need
    // not reach the component: kinematic as `rb` was made (changing it makes
    // `rb` again), and the rotation frozen as it is now.
    bool kinematic = false;
    bool freeze_rotation = false;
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

// Things in the order they first entered the world, by serial. One that
// leaves only empties its place, and the empty places are swept out once
// they are half the list: taking N things out costs O(N), not O(N^2), and
// one that comes back before the sweep takes its old place again.
template <class T>
class Roster {
  public:
    void insert(T* x, uint64_t serial) {
        auto at = find(serial);
        if (at != list_.end() && at->serial == serial && !at->item) {
            at->item = x;
            --holes_;
            return;
        }
        list_.insert(at, {serial, x});
    }
    void erase(const T* x, uint64_t serial) {
        auto at = find(serial);
        if (at == list_.end() || at->item != x) return;
        at->item = nullptr;
        if (++holes_ > list_.size() / 2) {
            std::erase_if(list_, [](const Entry& e) { return !e.item; });
            holes_ = 0;
        }
    }

  private:
    struct Entry {
        uint64_t serial;
        T* item;
    };

  public:
    // Walks the things in order, past the empty places.
    class Walk {
      public:
        Walk(const Entry* at, const Entry* end) : at_(at), end_(end) { skip(); }
        T* operator*() const { return at_->item; }
        Walk& operator++() {
            ++at_;
            skip();
            return *this;
        }
        bool operator!=(const Walk& o) const { return at_ != o.at_; }

      private:
        void skip() {
            while (at_ != end_ && !at_->item) ++at_;
        }
        const Entry *at_, *end_;
    };
    Walk begin() const { return {list_.data(), list_.data() + list_.size()}; }
    Walk end() const {
        const Entry* e = list_.data() + list_.size();
        return {e, e};
    }

  private:
    auto find(uint64_t serial) {
        return std::lower_bound(list_.begin(), list_.end(), serial,
                                [](const Entry& e, uint64_t v) { return e.serial < v; });
    }
    std::vector<Entry> list_;
    size_t holes_ = 0;
};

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
    // Every proxy carries its object's layer as it is now.
    void give_layers();

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    uint32_t matrix[32];
    Roster<Collider> colliders;
    Roster<Collider> owning;  // those with a collision object of their own
    Roster<RigidBody> bodies;
    std::vector<SpringJoint*> joints;
    std::unordered_map<const Object*, RigidBody*> body_on;
    std::vector<Pair> pairs;  // touching after the last step, sorted by (sa, sb)
    size_t begun = 0;         // pairs that began touching, ever
    // Scratch room of contacts(), kept so that a steady step allocates nothing.
    std::vector<Pair> found;
    std::vector<Delivery> due;
    std::vector<Ref<Component>> held;
    uint64_t next_serial = 1;
    // Hulls made from a mesh, by the mesh and the scale, while any collider
    // uses them: an entry goes when its hull does. The key holds the mesh,
    // so its address names it alone. Shared with the hulls' deleters, which
    // may outlive the world.
    using HullKey = std::tuple<MeshPtr, float, float, float>;
    using Hulls = std::map<HullKey, std::weak_ptr<btCollisionShape>>;
    std::shared_ptr<Hulls> hulls = std::make_shared<Hulls>();
    // What the next refresh looks at, each at most once.
    std::vector<RigidBody*> queued_bodies;
    std::vector<Collider*> queued_colliders;
    // The bodies in Bullet, in the order they entered the world, with their
    // objects: what every step walks, twice. One flat list, so that a step
    // over thousands of pieces reads it, each body's state and btRigidBody
    // and each object, and not each component as well. Gathered again after
    // a body came, went or was made again.
    struct Moving {
        BodyState* state;
        Object* object;
    };
    std::vector<Moving> moving;
    bool moving_stale = true;

  private:
    RigidBody* body_for(const Object* o) const;
    Collider* pick_main(RigidBody* b) const;
    btCollisionShape* shape_of(Collider* c);
    std::shared_ptr<btCollisionShape> shared_hull(const ShapeDesc& d, Vec3 k);
    void refresh_body(RigidBody* b);
    void refresh_collider(Collider* c);
    void drop_body(RigidBody* b);
    void make_body(RigidBody* b);
    void drop_own(Collider* c);
    void make_own(Collider* c);
    void drop_joints_on(btRigidBody* rb);
    // Bullet's proxy of `o` carries `layer` and the layers it meets.
    void give_layer(btCollisionObject& o, int layer);
    void gather_moving();
    void sync_in();
    void update_joints();
    void write_back();
    void contacts();
};

}  // namespace eng
