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

Camera* CameraLookup::get(const Scene& s) {
    Camera* c = found_.get();
    if (!c || !c->active_and_enabled()) found_ = c = find_camera(s);
    return c;
}

// The camera's heading as its ground-plane right and forward directions.
static void heading(const Scene& s, Vec2& right, Vec2& ahead) {
    Vec3 f(0, 0, 1);
    if (const Camera* c = find_camera(s)) f = forward(c->object()->rotation());
    Vec2 a(f.x, f.z);
    ahead = glm::length(a) > 1e-4f ? glm::normalize(a) : Vec2(0, 1);
    // Looking along +z with y up, the screen's right is world -x.
    right = Vec2(-ahead.y, ahead.x);
}

Vec2 stick_from_screen(const Scene& s, Vec2 v) {
    Vec2 right, ahead;
    heading(s, right, ahead);
    return right * v.x + ahead * v.y;
}

Vec2 stick_to_screen(const Scene& s, Vec2 v) {
    Vec2 right, ahead;
    heading(s, right, ahead);
    return {glm::dot(v, right), glm::dot(v, ahead)};
}

void FollowCamera::on_start() { snap(); }

Object* FollowCamera::pick() {
    if (target && target->active_in_hierarchy()) return target.get();
    for (auto& c : candidates)
        if (c && c->active_in_hierarchy()) return c.get();
    return target.get();
}

void FollowCamera::snap() {
    Object* t = pick();
    followed_ = t;
    if (t) yaw = to_euler(t->rotation()).y;
    if (t) last_target_ = t->position();
    place(1);
}

void FollowCamera::on_update() {
    // A new dog to follow (a level start, a restart): start behind it.
    if (pick() != followed_.get()) snap();
    // Something else turned the rig (a mouse control of the level): keep its turn.
    const float turned =
        std::fmod(to_euler(object()->rotation()).y - placed_yaw_ + 540.0f, 360.0f) - 180.0f;
    if (std::abs(turned) > 0.01f) yaw += turned;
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
    const Object* t = followed_.get();
    if (t && !mouse_look && look_x == 0 && look_y == 0) {
        const Vec3 moved = t->position() - last_target_;
        if (dt > 0 && glm::length(Vec3(moved.x, 0, moved.z)) / dt > 0.5f) {
            const float diff = std::fmod(to_euler(t->rotation()).y - yaw + 540.0f, 360.0f) - 180.0f;
            yaw += diff * std::min(1.0f, 1.5f * dt);
        }
    }
    place(1.0f - std::exp(-follow_rate * dt));
}

void FollowCamera::place(float blend) {
    Object* rig = object();
    if (const Object* t = followed_.get()) {
        const Vec3 goal = t->position() + Vec3(0, height, 0);
        last_target_ = t->position();
        rig->set_position(glm::mix(rig->position(), goal, blend));
    }
    rig->set_rotation(euler({pitch, yaw, 0}));
    placed_yaw_ = to_euler(rig->rotation()).y;
    // Walls between the camera and the dog are left out of the picture by
    // the renderer, so the camera keeps its distance.
    for (size_t i = 0; i < rig->child_count(); ++i) {
        Object* c = rig->child(i);
        if (!c->get<Camera>()) continue;
        c->set_local_position({0, 0, -distance});
        c->set_local_rotation(kIdentity);
    }
}

}  // namespace eng
