/*
 * Measures the time Bullet spends stepping, and rebuilds a world's collision objects in a plain
 * Bullet world. The clock swaps its own functions in for Bullet's profile zone hooks, and these
 * add up time in file-level variables until its destructor puts the old hooks back. Those
 * variables are shared and unsynchronised, so only one clock may live at a time and the zones must
 * come from one thread. The copied world takes its objects once, in its constructor, and does not
 * follow the source afterwards; constraints are not copied.
 */
#include "support/bullet.h"

#include <cstring>

namespace {

// Bullet's outermost zone for one internal step; everything it does in a
// step happens inside it.
constexpr const char* kStepZone = "internalSingleStepSimulation";

int depth = 0;
int timed_depth = -1;  // the depth the step zone opened at, or -1 outside one
std::chrono::steady_clock::time_point started;
std::chrono::nanoseconds spent{0};
btEnterProfileZoneFunc* previous_enter = nullptr;
btLeaveProfileZoneFunc* previous_leave = nullptr;

void enter_zone(const char* name) {
    // The depth test comes first, so zones inside a step skip the string compare and cannot
    // restart the clock.
    if (timed_depth < 0 && std::strcmp(name, kStepZone) == 0) {
        timed_depth = depth;
        started = std::chrono::steady_clock::now();
    }
    // Raised after the test, so timed_depth holds the depth outside the step zone. A step entered
    // at depth 1 stores 1; an inner zone goes from 2 to 3 and back, and leaving the step returns
    // to 1, which matches.
    ++depth;
}

void leave_zone() {
    --depth;
    if (depth == timed_depth) {
        spent += std::chrono::steady_clock::now() - started;
        timed_depth = -1;
    }
}

}  // namespace

BulletStepClock::BulletStepClock() {
    // Zero is right only if no Bullet zone is open now, so create the clock between steps.
    depth = 0;
    timed_depth = -1;
    spent = {};
    // The old hooks are read before the new ones are set, or the destructor would restore these.
    previous_enter = btGetCurrentEnterProfileZoneFunc();
    previous_leave = btGetCurrentLeaveProfileZoneFunc();
    btSetCustomEnterProfileZoneFunc(enter_zone);
    btSetCustomLeaveProfileZoneFunc(leave_zone);
}

BulletStepClock::~BulletStepClock() {
    btSetCustomEnterProfileZoneFunc(previous_enter);
    btSetCustomLeaveProfileZoneFunc(previous_leave);
}

// A step still running is not included; its time is added when its zone closes.
std::chrono::nanoseconds BulletStepClock::total() const { return spent; }

BareWorld::BareWorld(btDiscreteDynamicsWorld& from) {
    world_.setGravity(from.getGravity());
    if (btOverlapFilterCallback* f = from.getPairCache()->getOverlapFilterCallback())
        world_.getPairCache()->setOverlapFilterCallback(f);
    const auto& all = from.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) add_copy(*all[i]);
}

BareWorld::~BareWorld() {
    // objects_ is destroyed before world_, so the world must let go of the objects here or its
    // destructor would reach freed ones.
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
}

void BareWorld::add_copy(btCollisionObject& o) {
    // The filter values live in the broadphase handle, so the object must still be in its source
    // world.
    const int group = o.getBroadphaseHandle()->m_collisionFilterGroup;
    const int mask = o.getBroadphaseHandle()->m_collisionFilterMask;
    std::unique_ptr<btCollisionObject> copy;
    if (btRigidBody* rb = btRigidBody::upcast(&o)) {
        // Bullet stores the inverse: 0.1 gives mass 10, and 0 marks a body that does not move and
        // stays 0.
        const btScalar mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rb->getCollisionShape(),
                                                      rb->getLocalInertia());
        info.m_startWorldTransform = rb->getWorldTransform();
        info.m_friction = rb->getFriction();
        info.m_restitution = rb->getRestitution();
        info.m_linearDamping = rb->getLinearDamping();
        info.m_angularDamping = rb->getAngularDamping();
        info.m_linearSleepingThreshold = rb->getLinearSleepingThreshold();
        info.m_angularSleepingThreshold = rb->getAngularSleepingThreshold();
        auto body = std::make_unique<btRigidBody>(info);
        // Set before the body is added, because addRigidBody treats static and kinematic bodies
        // differently.
        body->setCollisionFlags(rb->getCollisionFlags());
        body->setLinearFactor(rb->getLinearFactor());
        body->setAngularFactor(rb->getAngularFactor());
        body->setLinearVelocity(rb->getLinearVelocity());
        body->setAngularVelocity(rb->getAngularVelocity());
        body->setCcdMotionThreshold(rb->getCcdMotionThreshold());
        body->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
        body->setUserPointer(rb->getUserPointer());  // the shared filter reads it
        world_.addRigidBody(body.get(), group, mask);
        // addRigidBody gives a moving body the world's gravity, so the body's own is set
        // afterwards.
        body->setGravity(rb->getGravity());
        // The plain setter ignores changes to some states; forcing it keeps sleeping bodies asleep
        // in the copy.
        body->forceActivationState(rb->getActivationState());
        body->setDeactivationTime(rb->getDeactivationTime());
        copy = std::move(body);
    } else {
        copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(o.getCollisionShape());
        copy->setWorldTransform(o.getWorldTransform());
        copy->setCollisionFlags(o.getCollisionFlags());
        copy->setUserPointer(o.getUserPointer());
        world_.addCollisionObject(copy.get(), group, mask);
    }
    objects_.push_back(std::move(copy));
}
