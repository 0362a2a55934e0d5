// A model's posable parts, found by name under its object, and the pose they
// were built in. A pose is an offset from that built pose: a rotation turns a
// part about its own origin (the model puts it at the joint), a position
// moves it. A leg's parts are named by the clip set's LegParts: the hip or
// shoulder, the knee under it and the paw under that, each segment built
// pointing straight down its own -y; a gait plants the paws with a two-joint
// reach.
//
// A gait's stride follows its pace as animals' do (dynamic similarity: at
// the same v^2 / (g * leg) every size takes strides of the same number of leg
// lengths), so a leg cycles no faster than a real one of its length would.
#pragma once

#include <vector>

#include "engine/anim/clip.h"
#include "engine/ref.h"

namespace eng {

class Object;

struct PartPose {
    Quat rot = kIdentity;
    Vec3 pos{0};
    float weight = 0;  // how much of this sample a layer lays over the ones below
};

struct Pose {
    std::vector<PartPose> parts;
    std::vector<Vec4> feet;  // where each gait leg's paw goes (model space), w its weight
    void reset(size_t parts, size_t legs);
    // This pose moved `w` of the way to `o`.
    void blend(const Pose& o, float w);
    // `o` laid over this pose wherever `o` has weight, scaled by `w`.
    void layer(const Pose& o, float w);
};

// Metres covered in one cycle of a gait at `speed` m/s, on legs `leg` metres
// long: 2.3 * leg * (speed^2 / (9.81 * leg))^0.3. 0 when either is 0.
float stride_length(float leg, float speed);

class Rig {
  public:
    // Finds the parts that any clip of `set` names under `root`, as they stand now.
    void bind(Object& root, const ClipSet& set);
    bool bound_to(const Object* root) const { return root_ == root && root; }
    size_t parts() const { return parts_.size(); }
    size_t legs() const { return legs_.size(); }

    // `c` at normalised time `t` (already wrapped or clamped) into `out`, its
    // gait striding for `speed` m/s over the ground.
    void sample(const AnimClip& c, float t, Pose& out, float speed = 0) const;
    // Cycles a second of `c`'s gait at `speed`; on the spot (below 0.05 m/s),
    // at the gait's own pace. 0 without a gait, or for one that steps in place.
    float cycle_rate(const AnimClip& c, float speed) const;
    // Writes `p` to the parts, then bends the legs to reach their feet.
    void apply(const Pose& p) const;

  private:
    struct Part {
        Ref<Object> obj;
        Quat rest_rot;
        Vec3 rest_pos;
    };
    struct Leg {
        std::string name;
        int hip = -1, knee = -1, paw = -1;  // indices into parts_
        float thigh = 0, shin = 0;
        Vec3 foot;       // paw at rest, in model space
        float bend = 1;  // which way the knee folds
    };
    int index(const std::string& part) const;
    float leg_length(const AnimClip& c) const;  // mean of the gait's legs
    static float pace(const AnimClip& c, float speed);
    std::vector<Part> parts_;
    std::vector<std::string> names_;
    std::vector<Leg> legs_;
    std::vector<std::vector<int>> track_parts_;  // per clip in set order: part of each track
    std::vector<std::vector<int>> gait_legs_;    // per clip: leg of each gait leg
    std::vector<const AnimClip*> clips_;
    const Object* root_ = nullptr;
    float unit_ = 1;  // metres per unit of a clip's positions
    int clip_index(const AnimClip& c) const;
};

}  // namespace eng
