// A recording of one level run: where it started, the inputs of every
// frame, and how it ended. Stored as one line that names the format and the
// game's version, then the rest as zlib-compressed JSON.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "level/run_state.h"

struct ReplayStart {
    unsigned long long seed = 0;
    int scene = 0;  // build index of the level scene
    int chapter = 0, level = 0, dog = 0;
    std::string random;  // the generator's state as the scene was built
    eng::Time time;
    double fixed_accumulator = 0;
    long long clock_ms = 0;  // the wall clock, ms since the epoch
    eng::SettingValues store;
    RunState run;  // the level's state that outlives a scene
};

// What the player did before one frame.
struct ReplayFrame {
    float dt = 1.0f / 60.0f;
    eng::Input::State input;
    std::vector<eng::Vec2> sticks;    // every on-screen joystick's axis, in scene order
    std::vector<std::string> clicks;  // buttons clicked between frames: "path#n"
    bool operator==(const ReplayFrame&) const = default;
};

struct ReplayResult {
    std::vector<std::string> events;  // analytics, in order, since the scene was built
    int score = 0, coins = 0;
    eng::SettingValues store;
    eng::Vec3 dog{0};
    long long frames = 0;
};

struct Replay {
    ReplayStart start;
    std::vector<ReplayFrame> frames;
    ReplayResult result;
};

// The first difference between two results, empty when they agree; dog
// positions agree within 1 mm.
std::string first_difference(const ReplayResult& recorded, const ReplayResult& replayed);

std::string encode_replay(const Replay& r);
// Nothing, with `error` set to one line, for a damaged recording or one made
// by another version.
std::optional<Replay> decode_replay(const std::string& bytes, std::string& error);

// The running game's version, as a recording names it.
extern const char* const kReplayVersion;
