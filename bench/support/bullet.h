// Bullet's side of a frame, for benchmarks that compare the engine with it.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

// Time spent inside Bullet's own steps (collision detection, the solver,
// integration) while one of these lives. It listens to Bullet's profile
// zones, so it sees every step the engine takes, however many a frame.
class BulletStepClock {
  public:
    BulletStepClock();
    ~BulletStepClock();
    BulletStepClock(const BulletStepClock&) = delete;
    BulletStepClock& operator=(const BulletStepClock&) = delete;
    std::chrono::nanoseconds total() const;
};

// A plain Bullet world holding copies of another world's bodies and shapes,
// with the same groups and masks, and the same pair filter when one is set
// (the shapes and the filter are shared, so the source must outlive it).
class BareWorld {
  public:
    explicit BareWorld(btDiscreteDynamicsWorld& from);
    ~BareWorld();
    BareWorld(const BareWorld&) = delete;
    BareWorld& operator=(const BareWorld&) = delete;
    void step(float dt) { world_.stepSimulation(dt, 0); }

  private:
    void add_copy(btCollisionObject& o);

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};
