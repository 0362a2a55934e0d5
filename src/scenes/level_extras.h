// What a level offers besides its room and breakables, from the "extras"
// section of its data file: food, bones, coins, boosters, gates, props the
// dog can drag, roaming creatures, turntables and limp characters, and the
// ground the creatures walk on.
//
//   "extras": {
//     "food": [[x, y, z]], "boosters": [[x, y, z]],
//     "bones": [{"position": [x, y, z], "score": 20}], "coins": [...],
//     "gates": [{"position": [x, y, z], "yaw": 0}],
//     "dragables": [{"name": "Ball", "shape": "ball", "size": [0.5, 0.5, 0.5],
//                    "position": [x, y, z], "color": [r, g, b]}],
//     "creatures": [{"kind": "rat", "position": [x, y, z]}],
//     "turntables": [{"position": [x, y, z], "diameter": 3.6}],
//     "ragdolls": [[x, y, z]],
//     "walkable": [[min x, min z, max x, max z]]   (default: the room, less a margin)
//   }
// docs/levels.md describes every field.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"

struct DataReader;

struct ScoredSpot {
    eng::Vec3 position{0};
    int score = 0;
};

struct GateData {
    eng::Vec3 position{0};  // the hinge
    float yaw = 0;
};

struct DragableData {
    std::string name;
    std::string shape = "box";  // "box" or "ball"
    eng::Vec3 size{0.5f};
    eng::Vec3 position{0};
    eng::Vec4 color{0.8f, 0.4f, 0.3f, 1};
};

// "rat", "chicken", "cat", "dog", "swan", "people" or "roamer".
struct CreatureData {
    std::string kind;
    eng::Vec3 position{0};
};

struct TurntableData {
    eng::Vec3 position{0};
    float diameter = 3;
};

struct LevelExtras {
    std::vector<eng::Vec3> food, boosters, ragdolls;
    std::vector<ScoredSpot> bones, coins;
    std::vector<GateData> gates;
    std::vector<DragableData> dragables;
    std::vector<CreatureData> creatures;
    std::vector<TurntableData> turntables;
    std::vector<eng::Vec4> walkable;  // min x, min z, max x, max z
};

// Reads the "extras" section (throws DataError naming the file and field).
LevelExtras parse_level_extras(const DataReader& r, const nlohmann::json& level);
// Builds them under `level`; `room` is the room's floor size (x by z).
void build_level_extras(eng::Scene& s, eng::Object* level, const LevelExtras& x, eng::Vec2 room);

// The level's own coin pickup, scoring `score` as "Coin".
void make_coin_pickup(eng::Object& coin, int score);
