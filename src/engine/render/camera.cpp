#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/physics/colliders.h"
#include "engine/render/cutaway.h"
#include "engine/scene.h"

namespace eng {

Camera* find_camera(const Scene& s) {
    for (Camera* c : s.find_all_final<Camera>())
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

void fixed_solids(const Scene& s, std::vector<Bounds>& out) {
    out.clear();
    s.each_created<BoxCollider>([&](BoxCollider* box) {
        if (!box->active_and_enabled() || box->is_trigger() || box->attached_body()) return;
        Bounds b;
        world_bounds(box->object()->world_matrix(), box->center() - box->size / 2.0f,
                     box->center() + box->size / 2.0f, b.lo, b.hi);
        out.push_back(b);
    });
}

float sphere_reach(std::span<const Bounds> solids, Vec3 from, Vec3 dir, float length,
                   float radius) {
    float reach = length;
    for (const Bounds& box : solids) {
        const Vec3 lo = box.lo, hi = box.hi;
        // The sphere meets the box where its centre enters the box grown by
        // the radius (its corners rounded off, which a camera never minds).
        // Starting within that margin, the bare box still stops it.
        const auto inside = [&](Vec3 m) {
            return glm::all(glm::greaterThan(from, lo - m)) &&
                   glm::all(glm::lessThan(from, hi + m));
        };
        const Vec3 grow = inside(Vec3(radius)) ? Vec3(0) : Vec3(radius);
        if (inside(grow)) continue;
        float t0 = 0, t1 = reach;
        for (int k = 0; k < 3 && t0 <= t1; ++k) {
            if (std::abs(dir[k]) < 1e-6f) {
                if (from[k] < lo[k] - grow[k] || from[k] > hi[k] + grow[k]) t0 = t1 + 1;
                continue;
            }
            float a = (lo[k] - grow[k] - from[k]) / dir[k],
                  b = (hi[k] + grow[k] - from[k]) / dir[k];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
        }
        if (t0 <= t1) reach = std::min(reach, grow.x > 0 ? t0 : std::max(0.0f, t0 - radius));
    }
    return reach;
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
    moving_for_ = turn_speed_ = 0;
    place(1, 0);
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

    // Without look input, swing slowly round behind a dog that keeps moving:
    // only once it has moved for `turn_delay`, never faster than `turn_rate`,
    // and not while it walks towards the camera, so that walking back or
    // sideways goes where the player steers. The turn eases in and out.
    const Object* t = followed_.get();
    float want = 0;
    if (t && auto_turn && !mouse_look && look_x == 0 && look_y == 0 && dt > 0) {
        const Vec3 moved = t->position() - last_target_;
        const bool moving = glm::length(Vec3(moved.x, 0, moved.z)) / dt > 0.5f;
        moving_for_ = moving ? moving_for_ + dt : 0;
        const float diff = std::fmod(to_euler(t->rotation()).y - yaw + 540.0f, 360.0f) - 180.0f;
        if (moving_for_ > turn_delay && std::abs(diff) < 135)
            want = std::clamp(diff * 1.5f, -turn_rate, turn_rate);
    } else {
        moving_for_ = turn_speed_ = 0;
    }
    turn_speed_ = glm::mix(turn_speed_, want, 1.0f - std::exp(-6.0f * dt));
    yaw += turn_speed_ * dt;
    place(1.0f - std::exp(-follow_rate * dt), dt);
}

void FollowCamera::place(float blend, float dt) {
    Object* rig = object();
    if (const Object* t = followed_.get()) {
        const Vec3 goal = t->position() + Vec3(0, height, 0);
        last_target_ = t->position();
        rig->set_position(glm::mix(rig->position(), goal, blend));
    }
    // How far the arm reaches tipped `lift` degrees further down.
    fixed_solids(*rig->scene(), solids_);
    const auto reach = [&](float lift) {
        const Vec3 back = euler({std::min(pitch + lift, 80.0f), yaw, 0}) * Vec3(0, 0, -1);
        return sphere_reach(solids_, rig->position(), back, distance, clearance);
    };
    // A dog backed up to a wall is better seen from a little higher: tip
    // down until the arm is long enough, or as far as it gets longest, but
    // no further than `max_lift`, which keeps the room seen at a slant.
    float lift_goal = 0, longest = reach(0);
    for (float lift = max_lift / 3; lift <= max_lift + 0.01f && longest < distance * 0.8f;
         lift += max_lift / 3)
        if (const float r = reach(lift); r > longest + 0.05f) {
            longest = r;
            lift_goal = lift;
        }
    const bool at_once = dt <= 0 || arm_ < 0;
    lift_ = at_once ? lift_goal : glm::mix(lift_, lift_goal, 1.0f - std::exp(-4.0f * dt));
    rig->set_rotation(euler({std::min(pitch + lift_, 80.0f), yaw, 0}));
    placed_yaw_ = to_euler(rig->rotation()).y;
    // In fast, so the view spends no more than a few frames behind a wall;
    // out slowly, so it does not bob as the dog passes things. Tipped down
    // over a wall, the arm stays as short as it is level: held out over the
    // wall it would show what lies outside the room. Never nearer than
    // `min_distance`: what stands closer between the camera and the dog is
    // left out of the picture by the renderer, and the dog stays its size.
    const float want = std::max(std::min(distance, min_distance), std::min(reach(0), reach(lift_)));
    arm_ =
        at_once ? want : glm::mix(arm_, want, 1.0f - std::exp(-(want < arm_ ? 25.0f : 2.5f) * dt));
    for (size_t i = 0; i < rig->child_count(); ++i) {
        Object* c = rig->child(i);
        if (!c->get<Camera>()) continue;
        c->set_local_position({0, 0, -arm_});
        c->set_local_rotation(kIdentity);
    }
}

}  // namespace eng
