// Scenes 2 and 3: a chapter's level scene, built from
// assets/scenes/<chapter>.json and one file per level under assets/levels/.
// docs/levels.md describes both files, field by field.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render/surfaces.h"
#include "engine/scene.h"
#include "progress/stars.h"
#include "scenes/level_extras.h"

class Level_Manger;

// The room a level is played in: a floor, four walls, and what stands in it.
struct RoomData {
    eng::Vec2 size{16, 12};  // x by z
    float wall_height = 2.5f;
    eng::Vec4 floor_color{0.7f, 0.6f, 0.45f, 1};
    eng::Vec4 wall_color{0.9f, 0.88f, 0.8f, 1};
    // The pictures on the floor and on the walls' inner faces.
    eng::Surface floor_surface = eng::Surface::Wood;
    eng::Surface wall_surface = eng::Surface::Wallpaper;
};

// Furniture, rides and obstacles. `position` is the bottom centre; an
// obstacle knocks the dog out when it runs into it hard.
struct PropData {
    std::string name;
    std::string shape = "box";  // "box" or "cylinder"
    eng::Vec3 size{1};          // a cylinder's diameter is size.x
    eng::Vec3 position{0};
    float yaw = 0;
    float pitch = 0;  // tips a slab into a ramp
    eng::Vec4 color{0.6f, 0.6f, 0.6f, 1};
    bool obstacle = false;
    std::string look;                            // furniture.h's look, or "" for the plain shape
    eng::Surface surface = eng::Surface::Plain;  // of the plain shape
};

struct BreakableData {
    std::string kind;  // a scoring name with a model: "plant", "Rubik Cube", ...
    eng::Vec3 position{0};
    float yaw = 0;
    int score = 10;
};

struct LevelData {
    std::string file;
    std::string name;
    eng::Vec3 spawn_position{0};
    float spawn_yaw = 0;
    std::map<std::string, int> targets;  // Level_Manger field name -> count
    RoomData room;
    std::vector<PropData> props;
    std::vector<BreakableData> breakables;
    LevelExtras extras;    // pickups, creatures and the like
    StarThresholds stars;  // by default each asks only for the level's completion
};

struct LevelSceneData {
    int chapter = 0;
    float start_health = 100;
    float decrease_per_minute = 200;
    std::vector<std::string> dogs;  // dog model names, in shop order
    std::vector<LevelData> levels;
};

// Reads the chapter's data files field by field. A value that cannot be used
// is reported with its file and field, and only that field gets its default
// (an element that cannot be built, such as a breakable of no known kind, is
// left out). A level file that cannot be parsed at all falls back to an empty
// room that cannot be won (it asks for one thing of every kind and holds
// none); a chapter file that cannot, to a plain chapter.
std::shared_ptr<LevelSceneData> load_level_scene_data(int chapter);
// The same a file at a time, for a load in the background that shows how far
// it got: the chapter file first, then each level file.
class LevelSceneLoader {
  public:
    explicit LevelSceneLoader(int chapter);
    // Reads the next file; returns the share of the files read, 1 once
    // `data` is complete.
    float step();
    std::shared_ptr<LevelSceneData> data;

  private:
    bool chapter_read_ = false;
    std::vector<std::string> files_;
};
// The Level_Manger target that a "targets" key names, or null.
int Level_Manger::*target_field(const std::string& name);
// The "targets" keys, in the order of Level_Manger's fields.
std::vector<std::string> target_names();
// Parses one level file; throws DataError only when it cannot be parsed.
LevelData parse_level(const std::string& relative);
// Reads a level or a chapter file at `path` as the game does (a chapter file
// lists "levels") and returns its problems, each also logged: none for a
// file the game plays as written.
std::vector<std::string> check_data_file(const std::string& path);

void build_level_scene(eng::Scene& s, const LevelSceneData& data);
