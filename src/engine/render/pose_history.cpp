#include "engine/render/pose_history.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene.h"

namespace eng {

void PoseHistory::record_step(const Scene& s) {
    ++step_;
    ++steps_this_frame_;
    s.each_created<MeshRenderer>([&](const MeshRenderer* mr) {
        const Object* o = mr->object();
        if (!o->active_in_hierarchy()) return;  // followed even while the renderer is off
        Pose& p = poses_[o];
        const Vec3 pos = o->position();
        const Quat rot = o->rotation();
        if (p.ref.get() != o || p.step + 1 != step_) {
            // New here, or it was not seen at the step before: no motion to draw.
            p.ref = const_cast<Object*>(o);
            p.prev_pos = pos;
            p.prev_rot = rot;
        } else {
            p.prev_pos = p.pos;
            p.prev_rot = p.rot;
        }
        p.pos = pos;
        p.rot = rot;
        p.step = step_;
    });
    if (poses_.size() > 4096 || step_ % 600 == 0)
        std::erase_if(poses_,
                      [&](auto& kv) { return !kv.second.ref || kv.second.step + 1 < step_; });
}

void PoseHistory::end_frame(float scaled_dt, float fixed_dt, int max_steps) {
    // Mirrors the engine's own step accumulator.
    acc_ += scaled_dt;
    acc_ -= double(steps_this_frame_) * fixed_dt;
    if (steps_this_frame_ >= max_steps || acc_ < 0) acc_ = 0;
    alpha_ = fixed_dt > 0 ? float(std::clamp(acc_ / fixed_dt, 0.0, 1.0)) : 1.0f;
    steps_this_frame_ = 0;
}

Mat4 PoseHistory::world(const Object& o) const {
    auto it = poses_.find(&o);
    if (it == poses_.end() || it->second.ref.get() != &o || it->second.step != step_)
        return o.world_matrix();
    const Pose& p = it->second;
    // Moved since the last step by something else: draw it where it is.
    if (o.position() != p.pos || o.rotation() != p.rot) return o.world_matrix();
    if (p.prev_pos == p.pos && p.prev_rot == p.rot) return o.world_matrix();
    const Vec3 pos = glm::mix(p.prev_pos, p.pos, alpha_);
    const Quat rot = glm::slerp(p.prev_rot, p.rot, alpha_);
    // The world scale as it is now: the object's matrix without its placement.
    Mat4 m = o.world_matrix();
    const Mat4 unplaced =
        glm::mat4_cast(glm::inverse(p.rot)) * Mat4(m[0], m[1], m[2], Vec4(0, 0, 0, 1));
    return glm::translate(Mat4(1), pos) * glm::mat4_cast(rot) * unplaced;
}

}  // namespace eng
