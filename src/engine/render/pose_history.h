// Smooth motion between fixed steps. Physics moves bodies only in fixed steps,
// so at a frame rate that is not the step rate drawn bodies would judder.
// After every step we note where each drawn object stands; a frame then draws
// each one between its last two step placements by how far time has come
// into the next step. An object moved outside the steps (by a frame update,
// a teleport) is drawn where it is.
#pragma once

#include <unordered_map>

#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class Object;
class Scene;

class PoseHistory {
  public:
    void record_step(const Scene& s);
    // After a frame: how far the scaled time has come into the next step (0 to 1).
    void end_frame(float scaled_dt, float fixed_dt, int max_steps);
    float alpha() const { return alpha_; }
    Mat4 world(const Object& o) const;

  private:
    struct Pose {
        Ref<Object> ref;
        Vec3 prev_pos, pos;
        Quat prev_rot, rot;
        unsigned long long step = 0;
    };
    std::unordered_map<const Object*, Pose> poses_;
    unsigned long long step_ = 0;
    int steps_this_frame_ = 0;
    double acc_ = 0;
    float alpha_ = 1;
};

}  // namespace eng
