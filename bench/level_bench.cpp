// The frame cost of each level, headless, with the bot playing: physics, the
// game's components and routines, everything but drawing. Beside each, a bare
// Bullet world stepping the same bodies, so the engine's own cost shows as a
// ratio. And the cost of posing the level's characters alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/driver.h"
#include "app/game.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/physics/internal.h"
#include "support/figures.h"
#include "support/levels.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUp = 60;   // the level settles and the bot picks its first target
constexpr int kFrames = 600;  // ten seconds of play, well before the health runs out

std::unique_ptr<eng::Engine> start_level(const LevelId& l) {
    auto e = make_game_engine("", true, 1, eng::memory_settings());
    store_level_choice(*e->settings, l);
    e->scenes.load_now(e->scene, l.scene());
    return e;
}

void level_frame(benchmark::State& state, LevelId l) {
    auto e = start_level(l);
    auto bot = make_autoplay_driver();
    for (int i = 0; i < kWarmUp; ++i) bot->before_frame(*e), e->frame(kFrame);
    for (auto _ : state) {
        state.PauseTiming();  // the bot is the player, not the game
        bot->before_frame(*e);
        state.ResumeTiming();
        e->frame(kFrame);
    }
}

// A plain Bullet world holding copies of another world's bodies and shapes
// (the shapes are shared, so the source must outlive it).
class BareWorld {
  public:
    explicit BareWorld(btDiscreteDynamicsWorld& from) {
        world_.setGravity(from.getGravity());
        const auto& all = from.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) add_copy(*all[i]);
    }
    ~BareWorld() {
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
    }
    void step() { world_.stepSimulation(kFrame, 0); }

  private:
    void add_copy(btCollisionObject& o) {
        const int group = o.getBroadphaseHandle()->m_collisionFilterGroup;
        const int mask = o.getBroadphaseHandle()->m_collisionFilterMask;
        if (btRigidBody* rb = btRigidBody::upcast(&o)) {
            const btScalar mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rb->getCollisionShape(),
                                                          rb->getLocalInertia());
            info.m_startWorldTransform = rb->getWorldTransform();
            info.m_friction = rb->getFriction();
            info.m_restitution = rb->getRestitution();
            info.m_linearDamping = rb->getLinearDamping();
            info.m_angularDamping = rb->getAngularDamping();
            auto copy = std::make_unique<btRigidBody>(info);
            copy->setCollisionFlags(rb->getCollisionFlags());
            copy->setLinearFactor(rb->getLinearFactor());
            copy->setAngularFactor(rb->getAngularFactor());
            copy->setLinearVelocity(rb->getLinearVelocity());
            copy->setAngularVelocity(rb->getAngularVelocity());
            copy->setCcdMotionThreshold(rb->getCcdMotionThreshold());
            copy->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
            world_.addRigidBody(copy.get(), group, mask);
            copy->setGravity(rb->getGravity());
            copy->forceActivationState(rb->getActivationState());
            objects_.push_back(std::move(copy));
            return;
        }
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(o.getCollisionShape());
        copy->setWorldTransform(o.getWorldTransform());
        copy->setCollisionFlags(o.getCollisionFlags());
        world_.addCollisionObject(copy.get(), group, mask);
        objects_.push_back(std::move(copy));
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

// The same level, played to the same point, then only its bodies stepped.
void bare_bullet_frame(benchmark::State& state, LevelId l) {
    auto e = start_level(l);
    auto bot = make_autoplay_driver();
    for (int i = 0; i < kWarmUp; ++i) bot->before_frame(*e), e->frame(kFrame);
    BareWorld bare(e->physics->impl().world);
    for (auto _ : state) bare.step();
}

// Posing every character of the level once, as a frame does after its updates.
void animation_frame(benchmark::State& state, LevelId l) {
    auto e = start_level(l);
    auto bot = make_autoplay_driver();
    for (int i = 0; i < kWarmUp; ++i) bot->before_frame(*e), e->frame(kFrame);
    for (auto _ : state) eng::sample_poses(e->scene);
}

}  // namespace

int main(int argc, char** argv) {
    eng::set_log_quiet(true);
    for (const LevelId& l : all_levels()) {
        benchmark::RegisterBenchmark(("level frame ms " + l.label()).c_str(), level_frame, l)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kFrames);
        benchmark::RegisterBenchmark(("animation ms " + l.label()).c_str(), animation_frame, l)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kFrames);
        benchmark::RegisterBenchmark(("bare bullet frame ms " + l.label()).c_str(),
                                     bare_bullet_frame, l)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kFrames);
    }
    return run_figures(
        argc, argv, {{"level frame vs bare bullet", "level frame ms ", "bare bullet frame ms "}});
}
