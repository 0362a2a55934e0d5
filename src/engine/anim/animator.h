// An animation state machine: layers of named states and the bool, float and
// int parameters that pose a model. Game code sets parameters and plays
// states; with clips (clip.h) the animator also poses the model's parts.
//
// A state plays from a normalised time (0 = its start, 1 = its end) and
// advances by the scaled frame time over its length; a looping state wraps,
// another stops at 1. A state whose clip has a gait advances by the float
// "ground_speed" over its stride at that speed instead (see rig.h), so feet
// keep to the ground; on the spot it goes at the gait's own pace, or steps in
// place at its length.
//
// play() cuts to a state at once; the rules of the clip set cross-fade: each
// update, a layer goes to the state of its first rule whose bool is set (or
// whose int matches). A state that play() started and that does not loop runs
// to its end before the rules take the layer back: a bark plays out over a walk.
// Higher layers lie over lower ones on the parts their clips move. A state
// that blends mixes its clips by a float parameter. A disabled animator keeps
// its state, time and pose.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clip.h"
#include "engine/anim/rig.h"
#include "engine/component.h"

namespace eng {

struct AnimState {
    std::string name;
    float length = 1;  // seconds
    bool loop = true;
    std::string clip;                                // "" for none
    std::string blend;                               // float parameter that mixes `mix`
    std::vector<std::pair<std::string, float>> mix;  // clips at values of `blend`
};

struct AnimLayer {
    std::string name;
    std::vector<AnimState> states;  // the first is where the layer starts
    int current = 0;                // index into states, -1 for none
    float time = 0;                 // normalised
    int plays = 0;                  // how often a state was played on this layer
    int from = -1;                  // the state faded out of, -1 for none
    float from_time = 0;
    float fade = 1;       // 0 at the start of a cross-fade, 1 when done
    bool played = false;  // started by play(): a state that does not loop finishes first
};

class Scene;

class Animator : public ComponentOf<Animator> {
  public:
    ~Animator() override;
    std::vector<AnimLayer> layers;
    std::shared_ptr<const ClipSet> clips;
    std::vector<Rule> rules;
    float fade_seconds = 0.2f;
    // Sets "ground_speed" and "walk" each update from how fast the object
    // moves over the ground, for characters that something else walks.
    bool measure_speed = false;

    // Adds a state to a layer, making the layer if needed; returns *this.
    Animator& add_state(const std::string& name, float length = 1, bool loop = true, int layer = 0,
                        const std::string& clip = "");
    // Poses the model from `set`: adds its states (or gives states of the same
    // name their clips) and follows its rules.
    Animator& use_clips(std::shared_ptr<const ClipSet> set);

    void set_bool(const std::string& name, bool v) { bools_[name] = v; }
    bool get_bool(const std::string& name) const;
    void set_float(const std::string& name, float v) { floats_[name] = v; }
    float get_float(const std::string& name) const;
    void set_int(const std::string& name, int v) { ints_[name] = v; }
    int get_int(const std::string& name) const;
    const std::map<std::string, bool>& bools() const { return bools_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, int>& ints() const { return ints_; }

    // Plays `state` on `layer` from `normalized_time`; layer -1 means the
    // first layer that has the state. False (and a log line) when no layer has it.
    bool play(const std::string& state, int layer = -1, float normalized_time = 0);
    bool has_state(const std::string& state) const;
    // Name of the layer's current state, or "".
    std::string state(int layer = 0) const;
    float normalized_time(int layer = 0) const;
    // Fades from the layer's current state into `state` over fade_seconds.
    bool cross_fade(const std::string& state, int layer);

    // Writes this frame's pose to the model's parts.
    void sample();
    // Poses the parts from `clip` alone at normalised time `t` (0 to 1), leaving the
    // states, times and parameters alone (see clip_player.h).
    void sample_clip(const std::string& clip, float t);

    void on_update() override;
    void on_enable() override;
    void on_disable() override;

  private:
    bool bind_rig();  // false without clips or an object
    float advance(const AnimState& s, float dt) const;
    void sample_state(const AnimState& s, float t, Pose& out);
    const AnimClip* clip_of(const std::string& name) const;
    void measure(float dt);
    bool rule_holds(const Rule& r) const;
    Rig rig_;
    Vec3 last_at_{0};
    bool measured_ = false;
    Pose pose_, layer_, scratch_, from_;

    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
};

// Poses every enabled animator of `scene` with clips, and every clip player;
// the engine calls it once a frame between the updates and drawing.
void sample_poses(const Scene& scene);

}  // namespace eng
