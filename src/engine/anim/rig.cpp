#include "engine/anim/rig.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"

namespace eng {

void Pose::reset(size_t n, size_t legs) {
    parts.assign(n, PartPose{});
    feet.assign(legs, Vec4(0));
}

void Pose::blend(const Pose& o, float w) {
    for (size_t i = 0; i < parts.size(); ++i) {
        PartPose& p = parts[i];
        p.rot = glm::slerp(p.rot, o.parts[i].rot, w);
        p.pos = glm::mix(p.pos, o.parts[i].pos, w);
        p.weight = glm::mix(p.weight, o.parts[i].weight, w);
    }
    for (size_t i = 0; i < feet.size(); ++i) {
        const Vec4 &a = feet[i], &b = o.feet[i];
        // A foot that one side does not plant keeps where the other side puts it.
        const Vec3 at = a.w <= 0 ? Vec3(b) : b.w <= 0 ? Vec3(a) : glm::mix(Vec3(a), Vec3(b), w);
        // The weight still fades, so a planted foot lets go gradually when the other pose has no
        // gait: from 1 towards 0, w = 0.25 leaves 0.75.
        feet[i] = Vec4(at, glm::mix(a.w, b.w, w));
    }
}

void Pose::layer(const Pose& o, float w) {
    for (size_t i = 0; i < parts.size(); ++i) {
        // Parts that `o` does not move have weight 0 and keep the pose below; weight 1 at w = 0.5
        // goes half way.
        const float k = o.parts[i].weight * w;
        if (k <= 0) continue;
        PartPose& p = parts[i];
        p.rot = glm::slerp(p.rot, o.parts[i].rot, k);
        p.pos = glm::mix(p.pos, o.parts[i].pos, k);
        p.weight = std::max(p.weight, k);
    }
    for (size_t i = 0; i < feet.size(); ++i) {
        const float k = o.feet[i].w * w;
        if (k <= 0) continue;
        const Vec3 at =
            feet[i].w <= 0 ? Vec3(o.feet[i]) : glm::mix(Vec3(feet[i]), Vec3(o.feet[i]), k);
        feet[i] = Vec4(at, std::max(feet[i].w, k));
    }
}

int Rig::index(const std::string& part) const {
    auto it = std::find(names_.begin(), names_.end(), part);
    return it == names_.end() ? -1 : int(it - names_.begin());
}

int Rig::clip_index(const AnimClip& c) const {
    auto it = std::find(clips_.begin(), clips_.end(), &c);
    return it == clips_.end() ? -1 : int(it - clips_.begin());
}

void Rig::bind(Object& root, const ClipSet& set) {
    *this = Rig{};
    root_ = &root;
    const Mat4 to_model = glm::inverse(root.world_matrix());
    // Parts a model lacks (a breed without a saddle) are simply not posed.
    auto part = [&](const std::string& name) {
        if (int i = index(name); i >= 0) return i;
        Object* o = root.find(name);
        if (!o) return -1;
        parts_.push_back({o, o->local_rotation(), o->local_position()});
        names_.push_back(name);
        return int(parts_.size()) - 1;
    };
    for (const auto& [name, c] : set.clips) {
        clips_.push_back(&c);
        auto& tp = track_parts_.emplace_back();
        for (const Track& t : c.tracks) tp.push_back(part(t.part));
        auto& gl = gait_legs_.emplace_back();
        for (const GaitLeg& g : c.gait.legs) {
            int found = -1;
            for (size_t i = 0; i < legs_.size(); ++i)
                if (legs_[i].name == g.leg) found = int(i);
            const LegParts& p = set.leg_parts;
            Object* knee = p.empty() ? nullptr : root.find(p.knee + g.leg);
            Object* paw = p.empty() ? nullptr : root.find(p.paw + g.leg);
            if (found < 0 && knee && paw && part(p.hip + g.leg) >= 0) {
                Leg l;
                l.name = g.leg;
                l.hip = part(p.hip + g.leg);
                l.knee = part(p.knee + g.leg);
                l.paw = part(p.paw + g.leg);
                l.thigh = glm::length(knee->local_position());
                l.shin = glm::length(paw->local_position());
                l.foot = Vec3(to_model * Vec4(paw->position(), 1));
                l.bend = glm::eulerAngles(parts_[size_t(l.hip)].rest_rot).x < 0 ? -1.0f : 1.0f;
                legs_.push_back(l);
                found = int(legs_.size()) - 1;
            }
            gl.push_back(found);
        }
    }
    if (set.leg_units && !legs_.empty()) {
        float sum = 0;
        for (const Leg& l : legs_) sum += l.thigh + l.shin;
        unit_ = sum / float(legs_.size());
    }
}

float stride_length(float leg, float speed) {
    if (!(leg > 0) || !(speed > 0)) return 0;
    return 2.3f * leg * std::pow(speed * speed / (9.81f * leg), 0.3f);
}

float Rig::leg_length(const AnimClip& c) const {
    const int ci = clip_index(c);
    if (ci < 0) return 0;
    float len = 0;
    int n = 0;
    for (int l : gait_legs_[size_t(ci)])
        if (l >= 0) len += legs_[size_t(l)].thigh + legs_[size_t(l)].shin, ++n;
    return n ? len / float(n) : 0;
}

namespace {
constexpr float kSweep = 10;  // leg lengths a second a planted foot goes back, at most
}  // namespace

float Rig::pace(const AnimClip& c, float speed) { return speed > 0.05f ? speed : c.gait.pace; }

float Rig::cycle_rate(const AnimClip& c, float speed) const {
    if (c.gait.empty()) return 0;
    const float v = pace(c, speed);
    const float stride = stride_length(leg_length(c), v);
    return stride > 0 ? v / stride : 0;
}

void Rig::sample(const AnimClip& c, float t, Pose& out, float speed) const {
    const int ci = clip_index(c);
    if (ci < 0) return;
    const auto& tp = track_parts_[size_t(ci)];
    for (size_t i = 0; i < c.tracks.size(); ++i) {
        if (tp[i] < 0) continue;
        PartPose& p = out.parts[size_t(tp[i])];
        p.rot = c.tracks[i].rot.empty() ? kIdentity : euler(c.tracks[i].rot.at(t));
        p.pos = c.tracks[i].pos.at(t) * unit_;
        p.weight = 1;
    }
    if (c.gait.empty()) return;
    // A planted foot goes back under the body as fast as the body goes on,
    // but no faster than a leg can sweep without strobing (well within 25
    // degrees a frame at 60 fps): past that, as in a small dog's gallop, it
    // slides a little. It stays down for the duty's share of the cycle, or for as long
    // as the leg reaches: a faster gait's longer stride has it down less.
    const float h = leg_length(c), v = pace(c, speed);
    const float cycle = stride_length(h, v), back = std::min(v, kSweep * h);
    float duty = c.gait.duty, stride = cycle > 0 ? duty * cycle * back / v : 0;
    if (stride > c.gait.reach * h) {
        stride = c.gait.reach * h;
        duty = std::max(0.05f, stride * v / (back * cycle));
    }
    const auto& gl = gait_legs_[size_t(ci)];
    for (size_t i = 0; i < gl.size(); ++i) {
        if (gl[i] < 0) continue;
        const Leg& leg = legs_[size_t(gl[i])];
        // From touch-down the paw slides back under the body as fast as the body
        // goes forward, then lifts and swings forward again.
        float u = t - c.gait.legs[i].phase;
        u -= std::floor(u);
        Vec3 at = leg.foot;
        if (u < duty) {
            at.z += stride * (0.5f - u / duty);
        } else {
            const float s = (u - duty) / (1 - duty);
            // Forward again, leaving and meeting the ground at the pace the
            // planted foot went back, so it neither drags as it lifts nor
            // skids as it lands; up and down softly, so the leg does not snap.
            const float back_s = -stride * (1 - duty) / duty;
            at.z += stride * (s * s * (3 - 2 * s) - 0.5f) + back_s * s * (2 * s - 1) * (s - 1);
            const float up = std::sin(3.14159265f * s);
            at.y += c.gait.lift * (leg.thigh + leg.shin) * up * up;
        }
        out.feet[size_t(gl[i])] = Vec4(at, 1);
    }
}

void Rig::apply(const Pose& p) const {
    for (size_t i = 0; i < parts_.size(); ++i) {
        Object* o = parts_[i].obj.get();
        if (!o) continue;
        o->set_local_placement(parts_[i].rest_pos + p.parts[i].pos,
                               parts_[i].rest_rot * p.parts[i].rot);
    }
    if (legs_.empty() || !root_) return;
    const Mat4 to_model = glm::inverse(root_->world_matrix());
    for (size_t i = 0; i < legs_.size(); ++i) {
        const Leg& l = legs_[i];
        const float w = p.feet[i].w;
        Object* hip = parts_[size_t(l.hip)].obj.get();
        Object* knee = parts_[size_t(l.knee)].obj.get();
        if (w <= 0 || !hip || !knee || !hip->parent()) continue;
        // The reach, worked out in the plane the leg swings in: its parent's y-z.
        const Mat4 parent = to_model * hip->parent()->world_matrix();
        const Vec3 d =
            Vec3(glm::inverse(parent) * Vec4(Vec3(p.feet[i]), 1)) - hip->local_position();
        const float a = l.thigh, b = l.shin;
        const float dist = std::clamp(std::hypot(d.y, d.z), std::abs(a - b) + 1e-4f, a + b - 1e-4f);
        const float toward = std::atan2(-d.z, -d.y);
        const float at_hip =
            std::acos(std::clamp((a * a + dist * dist - b * b) / (2 * a * dist), -1.0f, 1.0f));
        const float at_knee =
            std::acos(std::clamp((a * a + b * b - dist * dist) / (2 * a * b), -1.0f, 1.0f));
        const float hip_angle = toward + l.bend * at_hip;
        const float knee_angle = -l.bend * (3.14159265f - at_knee);
        const Vec3 x(1, 0, 0);
        hip->set_local_rotation(glm::slerp(hip->local_rotation(), glm::angleAxis(hip_angle, x), w));
        knee->set_local_rotation(
            glm::slerp(knee->local_rotation(), glm::angleAxis(knee_angle, x), w));
        // The paw stays level with the body, flat on the ground.
        if (Object* paw = parts_[size_t(l.paw)].obj.get())
            paw->set_local_rotation(
                glm::slerp(paw->local_rotation(), glm::angleAxis(-hip_angle - knee_angle, x), w));
    }
}

}  // namespace eng
