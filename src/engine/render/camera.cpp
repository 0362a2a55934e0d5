#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace eng {

Camera* find_camera(const Scene& s) {
    for (Camera* c : s.find_all<Camera>())
        if (c->active_and_enabled()) return c;
    return nullptr;
}

void FollowCamera::on_start() { snap(); }

void FollowCamera::snap() {
    if (target) yaw = to_euler(target->rotation()).y;
    place(1);
}

void FollowCamera::on_update() {
    Input& in = input();
    // Real time: the view still turns while the game is paused.
    const float dt = std::min(time().unscaled_delta, 0.1f);
    const bool mouse_look = in.mouse_button(1);
    const float look_x = in.axis("Look X"), look_y = in.axis("Look Y");
    if (mouse_look) {
        yaw += in.axis("Mouse X") * mouse_speed;
        pitch -= in.axis("Mouse Y") * mouse_speed;
    }
    yaw += look_x * stick_speed * dt;
    pitch += look_y * stick_speed * dt;
    pitch = std::clamp(pitch, 5.0f, 70.0f);

    // Without look input, swing slowly round behind a target that is moving.
    if (target && !mouse_look && look_x == 0 && look_y == 0) {
        const Vec3 p = target->position();
        const Vec3 moved = p - last_target_;
        if (dt > 0 && glm::length(Vec3(moved.x, 0, moved.z)) / dt > 0.5f) {
            float diff = std::fmod(to_euler(target->rotation()).y - yaw + 540.0f, 360.0f) - 180.0f;
            yaw += diff * std::min(1.0f, 1.5f * dt);
        }
    }
    place(1.0f - std::exp(-follow_rate * dt));
}

void FollowCamera::place(float blend) {
    Object* rig = object();
    if (target) {
        const Vec3 goal = target->position() + Vec3(0, height, 0);
        last_target_ = target->position();
        rig->set_position(glm::mix(rig->position(), goal, blend));
    }
    rig->set_rotation(euler({pitch, yaw, 0}));
    for (size_t i = 0; i < rig->child_count(); ++i) {
        Object* c = rig->child(i);
        if (!c->get<Camera>()) continue;
        c->set_local_position({0, 0, -distance});
        c->set_local_rotation(kIdentity);
    }
}

}  // namespace eng
