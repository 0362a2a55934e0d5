// Animation clips as data: per named part, a local rotation (Euler degrees)
// and position offset over normalised time, added to the part's built pose.
//
// A channel is keys, a wave, or both summed: keys ease between [t, x, y, z]
// points (t from 0 to 1); a wave is base + amp * sin(2 pi (cycles t + phase)).
// A clip may also carry a gait: feet that the rig plants on the ground and
// swings forward, so that walking and running never slide (see rig.h). How
// far a gait goes in one cycle is not in the clip: it is the stride of an
// animal of the rig's leg length at the pace it goes (stride_length), so one
// walk fits a corgi and a shepherd, and a dawdle and a trot.
//
// Positions are in metres, or with "unit": "leg" in the model's leg lengths,
// so that one file fits a corgi and a shepherd alike. A file with gaits names
// its legs' parts: "leg_parts": {"hip": "Hip", "knee": "Knee", "paw": "Foot"}
// makes the gait leg "L" the parts HipL, KneeL and FootL.
//
// A rig's file holds its clips, its states and the rules that pick them:
//   {"clips": {"idle": {"length": 2, "loop": true, "tracks": [
//        {"part": "Tail", "rot": {"amp": [0, 30, 0], "cycles": 4}}]}},
//    "states": [{"name": "walk", "clip": "walk", "layer": 0,
//                "blend": "ground_speed", "clips": [["walk", 0], ["run", 6]]}],
//    "rules": [{"layer": 0, "when": "walk", "state": "walk"},
//              {"when": "pose", "is": 3, "state": "wave"}, {"state": "idle"}]}
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace eng {

struct Channel {
    std::vector<Vec4> keys;  // t, x, y, z
    Vec3 base{0}, amp{0};
    float cycles = 1, phase = 0;
    bool empty() const { return keys.empty() && amp == Vec3(0) && base == Vec3(0); }
    Vec3 at(float t) const;
};

struct Track {
    std::string part;
    Channel rot, pos;
};

struct GaitLeg {
    std::string leg;  // the rig's leg parts are the set's prefixes (LegParts) + this
    float phase = 0;  // when in the cycle this foot lands
};

struct Gait {
    std::vector<GaitLeg> legs;
    float duty = 0.6f;  // share of the cycle a foot is on the ground, at most
    float reach = 1;    // the most a foot travels on the ground, in leg lengths: a
                        // longer stride takes the foot off the ground sooner
    float lift = 0.2f;  // swing height, in leg lengths
    float pace = 0;     // m/s shown on the spot (a showcase); 0 steps in place
    bool empty() const { return legs.empty(); }
};

struct AnimClip {
    std::string name;
    float length = 1;  // seconds, when not set by a gait's ground speed
    bool loop = true;
    std::vector<Track> tracks;
    Gait gait;
};

struct StateDef {
    std::string name, clip;
    int layer = 0;
    std::string blend;                               // float parameter, or ""
    std::vector<std::pair<std::string, float>> mix;  // clips along it
};

struct Rule {
    int layer = 0;
    std::string when;  // a bool parameter; "" always holds
    std::string state;
    int is = -1;  // when set, `when` names an int parameter that must equal it
};

// What a gait leg's parts are called: each prefix followed by the leg's name
// ("FL") names the hip or shoulder, the knee under it and the paw under that.
struct LegParts {
    std::string hip, knee, paw;
    bool empty() const { return hip.empty() || knee.empty() || paw.empty(); }
};

struct ClipSet {
    std::string file;
    bool leg_units = false;
    LegParts leg_parts;  // the file's "leg_parts"; none: gaits plant no feet
    std::map<std::string, AnimClip> clips;
    std::vector<StateDef> states;
    std::vector<Rule> rules;
    const AnimClip* find(const std::string& name) const;
};

// Reads a rig's file. A damaged file or entry is logged and left out; the
// result is never null, at worst it has no clips (the model stands still).
std::shared_ptr<const ClipSet> load_clips(const std::string& path);
// The same from text already read, `file` naming it in log lines.
std::shared_ptr<const ClipSet> parse_clips(const std::string& text, const std::string& file);

}  // namespace eng
