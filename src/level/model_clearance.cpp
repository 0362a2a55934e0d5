#include "level/model_clearance.h"

#include <algorithm>
#include <functional>

#include "engine/object.h"
#include "engine/render/cutaway.h"
#include "engine/render/mesh_renderer.h"

namespace {

// The model's box in its dog's own space, over every mesh it shows.
void model_box(const eng::Object& dog, const eng::Object& model, eng::Vec3& lo, eng::Vec3& hi) {
    const eng::Mat4 to_dog = glm::inverse(dog.world_matrix());
    lo = eng::Vec3(1e9f), hi = eng::Vec3(-1e9f);
    std::function<void(const eng::Object&)> walk = [&](const eng::Object& o) {
        if (!o.active_self()) return;
        if (const auto* m = o.get<eng::MeshRenderer>(); m && m->mesh) {
            eng::Vec3 a, b;
            eng::world_bounds(to_dog * o.world_matrix(), m->mesh->bounds_min, m->mesh->bounds_max,
                              a, b);
            lo = glm::min(lo, a), hi = glm::max(hi, b);
        }
        for (size_t i = 0; i < o.child_count(); ++i) walk(*o.child(i));
    };
    walk(model);
}

}  // namespace

void ModelClearance::on_update() {
    eng::Object* m = model.get();
    if (!m) return;
    eng::Object* dog = object();
    if (!measured_) {
        // Measured once, as built, before any slide.
        eng::Vec3 lo, hi;
        model_box(*dog, *m, lo, hi);
        if (lo.z > hi.z) return;  // nothing shown yet
        rest_ = m->local_position();
        front_ = std::max(hi.z, 0.0f);
        back_ = std::max(-lo.z, 0.0f);
        top_ = hi.y;
        measured_ = true;
    }
    eng::Vec3 ahead = eng::forward(dog->rotation());
    ahead.y = 0;
    if (glm::length(ahead) < 1e-4f) return;
    ahead = glm::normalize(ahead);
    eng::fixed_solids(*dog->scene(), solids_);
    // Along lines at the chest and at the head, from the middle of the body:
    // how far the nose and the tail get before a solid.
    float into_front = 0, into_back = 0;
    for (float h : {top_ * 0.45f, top_ * 0.85f}) {
        const eng::Vec3 from = dog->position() + eng::Vec3(0, h, 0);
        into_front = std::max(
            into_front, front_ - eng::sphere_reach(solids_, from, ahead, front_ + skin, skin));
        into_back = std::max(into_back,
                             back_ - eng::sphere_reach(solids_, from, -ahead, back_ + skin, skin));
    }
    into_front = std::max(into_front, 0.0f);
    into_back = std::max(into_back, 0.0f);
    // Boxed in at both ends, it stays centred between them.
    slide_ = into_back - into_front;
    m->set_local_position(rest_ + eng::Vec3(0, 0, slide_));
}
