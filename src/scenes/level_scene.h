// Scenes 2 and 3: a chapter's level scene, built from
// assets/scenes/<chapter>.json and one file per level under assets/levels/.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene.h"

struct LevelData {
    std::string file;
    std::string name;
    eng::Vec3 spawn_position{0};
    float spawn_yaw = 0;
    std::map<std::string, int> targets;  // Level_Manger field name -> count
    nlohmann::json content;              // the level's objects, for the content builders
};

struct LevelSceneData {
    int chapter = 0;
    float start_health = 100;
    float decrease_per_minute = 200;
    std::vector<std::string> dogs;  // dog model names, in shop order
    std::vector<LevelData> levels;
};

// Reads the chapter's data files. A file that is malformed is reported with
// its name and field, and that level falls back to an empty room.
std::shared_ptr<LevelSceneData> load_level_scene_data(int chapter);
// Parses one level file (throws DataError).
LevelData parse_level(const std::string& relative);

void build_level_scene(eng::Scene& s, const LevelSceneData& data);
