// An animation state machine's data: layers of named states and the bool,
// float and int parameters that a renderer poses a model from. Game code
// sets parameters and plays states; the animator only keeps time.
//
// A state plays from a normalised time (0 = its start, 1 = its end) and
// advances by the scaled frame time over its length; a looping state wraps,
// another stops at 1. A disabled animator keeps its state and time.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/component.h"

namespace eng {

struct AnimState {
    std::string name;
    float length = 1;  // seconds
    bool loop = true;
};

struct AnimLayer {
    std::string name;
    std::vector<AnimState> states;  // the first is where the layer starts
    int current = 0;                // index into states, -1 for none
    float time = 0;                 // normalised
    int plays = 0;                  // how often a state was played on this layer
};

class Animator : public ComponentOf<Animator> {
  public:
    std::vector<AnimLayer> layers;

    // Adds a state to a layer, making the layer if needed; returns *this.
    Animator& add_state(const std::string& name, float length = 1, bool loop = true, int layer = 0);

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

    void on_update() override;

  private:
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
};

}  // namespace eng
