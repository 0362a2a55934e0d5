// The dog's model and the walls: the body stops at a wall, and the model,
// longer than the body is wide, keeps out of it too.
#include "level/model_clearance.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics/colliders.h"
#include "engine/render/cutaway.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/dog_builder.h"
#include "support/test_support.h"

namespace {

struct Approach {
    int breed;
    float yaw;      // the dog's heading; 0 faces the wall
    float shorter;  // metres the model may reach into the wall at most
};

// The world box of everything the dog's model shows.
void shown_box(const eng::Object& model, eng::Vec3& lo, eng::Vec3& hi) {
    lo = eng::Vec3(1e9f), hi = eng::Vec3(-1e9f);
    std::function<void(const eng::Object&)> walk = [&](const eng::Object& o) {
        if (!o.active_self()) return;
        if (const auto* m = o.get<eng::MeshRenderer>(); m && m->mesh) {
            eng::Vec3 a, b;
            eng::world_bounds(o.world_matrix(), m->mesh->bounds_min, m->mesh->bounds_max, a, b);
            lo = glm::min(lo, a), hi = glm::max(hi, b);
        }
        for (size_t i = 0; i < o.child_count(); ++i) walk(*o.child(i));
    };
    walk(model);
}

class ModelAtAWall : public testing::TestWithParam<Approach> {};

// A wall at z = 1; the dog stands as close as its body lets it (its
// capsule's radius from the face), facing it or with its back or side to it.
TEST_P(ModelAtAWall, StaysOutOfTheWall) {
    const Approach c = GetParam();
    auto e = make_game_test_engine();
    eng::Scene& s = e->scene;
    eng::Object* floor = s.create("Floor");
    floor->set_position({0, -0.1f, 0});
    floor->add<eng::BoxCollider>()->size = {20, 0.2f, 20};
    eng::Object* wall = s.create("Wall");
    wall->set_position({0, 1.25f, 1.15f});
    wall->add<eng::BoxCollider>()->size = {20, 2.5f, 0.3f};
    eng::Object* dog = build_dog(s, nullptr, "Dog", c.breed);
    const float radius = dog->get<eng::CapsuleCollider>()->radius;
    // The side of the dog that meets the wall, from the body's centre.
    dog->set_position({0, 0, 1 - radius - 0.01f});
    dog->set_euler_angles({0, c.yaw, 0});
    dog->set_active(true);
    run_frames(*e, 20);
    eng::Vec3 lo, hi;
    shown_box(*dog->find("Model"), lo, hi);
    ASSERT_GT(hi.y - lo.y, 0.5f) << "no dog shown";
    EXPECT_LE(hi.z, 1 + c.shorter) << "the model reaches " << hi.z - 1 << " m into the wall";
    // Back out in the open it stands where it was built.
    wall->set_active(false);
    run_frames(*e, 2);
    EXPECT_FLOAT_EQ(dog->get<ModelClearance>()->slide(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Breeds, ModelAtAWall,
    testing::Values(Approach{0, 0, 0.01f}, Approach{1, 0, 0.01f}, Approach{2, 0, 0.01f},
                    Approach{3, 0, 0.01f}, Approach{0, 180, 0.01f}, Approach{3, 180, 0.01f},
                    // Side on, the body is wider than the model: nothing to do.
                    Approach{3, 90, 0.01f}),
    [](const auto& tp) {
        return "breed" + test_name(tp.param.breed) + "_yaw" + test_name(tp.param.yaw);
    });

}  // namespace
