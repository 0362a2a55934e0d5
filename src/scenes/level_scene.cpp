#include "scenes/level_scene.h"

#include <utility>

#include "engine/log.h"
#include "level/gameplay_handler.h"
#include "level/level_manger.h"
#include "level/score_of_breaking_object.h"
#include "scenes/assets.h"
#include "scenes/breakable_builder.h"
#include "scenes/carry_builder.h"
#include "scenes/clip_library.h"
#include "scenes/common.h"
#include "scenes/dog_builder.h"
#include "scenes/house_ads.h"
#include "scenes/level_content.h"
#include "scenes/level_hud.h"
#include "scenes/level_view.h"
#include "scenes/scenery.h"

namespace {

const std::pair<const char*, int Level_Manger::*> kTargets[] = {
    {"plantcount", &Level_Manger::plantcount},
    {"boxcount", &Level_Manger::boxcount},
    {"giftcount", &Level_Manger::giftcount},
    {"watermeloncount", &Level_Manger::watermeloncount},
    {"vasselcount", &Level_Manger::vasselcount},
    {"rubiakcount", &Level_Manger::rubiakcount},
    {"barrelcount", &Level_Manger::barrelcount},
    {"crystalcount", &Level_Manger::crystalcount},
    {"deercount", &Level_Manger::deercount},
    {"pumpkincount", &Level_Manger::pumpkincount},
    {"helicoptercount", &Level_Manger::helicoptercount},
};

}  // namespace

int Level_Manger::*target_field(const std::string& name) {
    for (const auto& [n, field] : kTargets)
        if (name == n) return field;
    return nullptr;
}

namespace {

// A level whose file cannot be read: an empty room. With nothing to break
// and no targets it would count as finished in its first second and pay a
// completion, so it asks for one of every kind, which the room cannot give.
LevelData unwinnable_level(std::string file, size_t index) {
    LevelData l;
    l.file = std::move(file);
    l.name = "Level " + std::to_string(index + 1);
    for (const auto& [name, field] : kTargets) l.targets[name] = 1;
    return l;
}

// A field reader for one element of a list: its errors name the element.
DataReader element(const DataReader& r, const char* list, size_t i) {
    return {r.file + ", " + list + "[" + std::to_string(i) + "]"};
}

eng::Vec4 get_color(const DataReader& r, const nlohmann::json& j, const char* field,
                    eng::Vec4 def) {
    const eng::Vec3 c = r.get_vec3(j, field, eng::Vec3(def));
    if (glm::any(glm::lessThan(c, eng::Vec3(0))) || glm::any(glm::greaterThan(c, eng::Vec3(1))))
        r.fail(field, "must be three numbers from 0 to 1");
    return {c, def.a};
}

eng::Surface get_surface(const DataReader& r, const nlohmann::json& j, const char* field,
                         eng::Surface def) {
    if (!j.contains(field)) return def;
    const eng::Surface* s = eng::surface_named(r.get_text(j, field, ""));
    if (!s)
        r.fail(field,
               "must be one of plain, wood, tiles, carpet, wallpaper, brick, grass, sand, "
               "path, metal, fabric");
    return *s;
}

const nlohmann::json& list(const DataReader& r, const nlohmann::json& j, const char* field) {
    static const nlohmann::json empty = nlohmann::json::array();
    if (!j.contains(field)) return empty;
    if (!j[field].is_array()) r.fail(field, "must be a list");
    return j[field];
}

const nlohmann::json& object_at(const DataReader& r, const nlohmann::json& j, const char* field) {
    if (!j.is_object()) r.fail(field, "must be an object");
    return j;
}

RoomData parse_room(const DataReader& r, const nlohmann::json& j) {
    RoomData room;
    if (!j.contains("room")) return room;
    const DataReader at{r.file + ", room"};
    const nlohmann::json& o = object_at(r, j["room"], "room");
    const eng::Vec3 size = at.get_vec3(o, "size", {room.size.x, room.wall_height, room.size.y});
    if (size.x < 4 || size.z < 4 || size.y < 0.5f || size.x > 200 || size.z > 200)
        at.fail("size", "must be [width, wall height, depth], at least [4, 0.5, 4]");
    room.size = {size.x, size.z};
    room.wall_height = size.y;
    room.floor_color = get_color(at, o, "floor_color", room.floor_color);
    room.wall_color = get_color(at, o, "wall_color", room.wall_color);
    room.floor_surface = get_surface(at, o, "floor_surface", room.floor_surface);
    room.wall_surface = get_surface(at, o, "wall_surface", room.wall_surface);
    return room;
}

PropData parse_prop(const DataReader& r, const nlohmann::json& j, size_t i) {
    const DataReader at = element(r, "props", i);
    const nlohmann::json& o = object_at(r, j, ("props[" + std::to_string(i) + "]").c_str());
    PropData p;
    p.name = at.get_text(o, "name", "Prop" + std::to_string(i + 1));
    p.shape = at.get_text(o, "shape", "box");
    if (p.shape != "box" && p.shape != "cylinder")
        at.fail("shape", "must be \"box\" or \"cylinder\"");
    p.size = at.get_vec3(o, "size", p.size);
    if (glm::any(glm::lessThanEqual(p.size, eng::Vec3(0)))) at.fail("size", "must be above 0");
    p.position = at.get_vec3(o, "position", p.position);
    p.yaw = at.get_float(o, "yaw", 0);
    p.pitch = at.get_float(o, "pitch", 0);
    p.color = get_color(at, o, "color", p.color);
    p.obstacle = at.get_bool(o, "obstacle", false);
    return p;
}

BreakableData parse_breakable(const DataReader& r, const nlohmann::json& j, size_t i) {
    const DataReader at = element(r, "breakables", i);
    const nlohmann::json& o = object_at(r, j, ("breakables[" + std::to_string(i) + "]").c_str());
    BreakableData b;
    if (!o.contains("kind")) at.fail("kind", "is missing");
    b.kind = at.get_text(o, "kind", "");
    if (!has_breakable_model(b.kind)) {
        std::string known;
        for (const std::string& k : breakable_model_names())
            known += (known.empty() ? "" : ", ") + k;
        at.fail("kind", "\"" + b.kind + "\" is not a breakable kind (" + known + ")");
    }
    b.position = at.get_vec3(o, "position", b.position);
    b.yaw = at.get_float(o, "yaw", 0);
    b.score = at.get_int(o, "score", b.score);
    if (b.score < 0) at.fail("score", "must not be negative");
    b.score = int(at.within(b.score, "score", limits::score, BreakableData{}.score));
    return b;
}

}  // namespace

LevelData parse_level(const std::string& relative) {
    const nlohmann::json j = load_json(relative);
    const DataReader r{asset_path(relative)};
    LevelData d;
    d.file = relative;
    d.name = r.get_text(j, "name", relative);
    if (j.contains("spawn")) {
        if (!j["spawn"].is_object()) r.fail("spawn", "must be an object");
        d.spawn_position = r.get_vec3(j["spawn"], "position", {0, 0, 0});
        d.spawn_yaw = r.get_float(j["spawn"], "yaw", 0);
    }
    if (j.contains("targets")) {
        if (!j["targets"].is_object()) r.fail("targets", "must be an object");
        for (auto& [k, v] : j["targets"].items()) {
            if (!target_field(k)) r.fail("targets." + k, "is not a breakable kind's target");
            const int n = r.get_int(j["targets"], k.c_str(), 0);
            if (n < 0) r.fail("targets." + k, "must not be negative");
            d.targets[k] = n;
        }
    }
    d.room = parse_room(r, j);
    const nlohmann::json& props = list(r, j, "props");
    for (size_t i = 0; i < props.size(); ++i) d.props.push_back(parse_prop(r, props[i], i));
    const nlohmann::json& breakables = list(r, j, "breakables");
    for (size_t i = 0; i < breakables.size(); ++i)
        d.breakables.push_back(parse_breakable(r, breakables[i], i));
    d.extras = parse_level_extras(r, j);
    for (auto& [field, count] : d.targets) {
        int held = 0;
        for (const BreakableData& b : d.breakables) {
            const BreakableKind* kind = breakable_kind(b.kind);
            held += kind && kind->target == target_field(field);
        }
        count = int(r.within(count, "targets." + field, {0, double(held)}, held));
    }
    return d;
}

namespace {

// The chapter file: the level's health figures, the dogs and the level files.
std::vector<std::string> read_chapter_file(LevelSceneData& data) {
    const std::string file = data.chapter == 0 ? "scenes/house.json" : "scenes/joyland.json";
    std::vector<std::string> level_files;
    try {
        const nlohmann::json j = load_json(file);
        const DataReader r{asset_path(file)};
        const LevelSceneData plain;
        data.start_health =
            float(r.within(r.get_float(j, "start_health", plain.start_health), "start_health",
                           limits::start_health, plain.start_health));
        data.decrease_per_minute =
            float(r.within(r.get_float(j, "decrease_per_minute", plain.decrease_per_minute),
                           "decrease_per_minute", limits::health_drain, plain.decrease_per_minute));
        if (j.contains("dogs")) {
            if (!j["dogs"].is_array()) r.fail("dogs", "must be a list of names");
            for (auto& n : j["dogs"]) {
                if (!n.is_string()) r.fail("dogs", "must be a list of names");
                data.dogs.push_back(n.get<std::string>());
            }
        }
        if (!j.contains("levels") || !j["levels"].is_array())
            r.fail("levels", "must be a list of level files");
        for (auto& l : j["levels"]) {
            if (!l.is_string()) r.fail("levels", "must be a list of level files");
            level_files.push_back(l.get<std::string>());
        }
        if (level_files.empty()) {
            const std::string own = data.chapter == 0 ? "house" : "joyland";
            eng::log("data: " + r.file + ": field \"levels\" is empty; using levels/" + own +
                     "_1.json to levels/" + own + "_5.json");
            for (int n = 1; n <= 5; ++n)
                level_files.push_back("levels/" + own + "_" + std::to_string(n) + ".json");
        }
    } catch (const DataError& e) {
        eng::log(std::string("level data: ") + e.what() + "; using a plain chapter");
    }
    if (data.dogs.empty()) data.dogs = {"Dog1", "Dog2", "Dog3", "Dog4"};
    return level_files;
}

LevelData read_level_file(const std::string& file, size_t index) {
    try {
        return parse_level(file);
    } catch (const DataError& e) {
        eng::log(std::string("level data: ") + e.what() +
                 "; that level is an empty room that cannot be won");
        return unwinnable_level(file, index);
    }
}

}  // namespace

LevelSceneLoader::LevelSceneLoader(int chapter) : data(std::make_shared<LevelSceneData>()) {
    data->chapter = chapter;
}

float LevelSceneLoader::step() {
    if (!chapter_read_) {
        files_ = read_chapter_file(*data);
        chapter_read_ = true;
    } else if (data->levels.size() < files_.size()) {
        const size_t i = data->levels.size();
        data->levels.push_back(read_level_file(files_[i], i));
    }
    if (data->levels.size() < files_.size())
        return float(1 + data->levels.size()) / float(1 + files_.size());
    while (data->levels.size() < 5)
        data->levels.push_back(unwinnable_level("", data->levels.size()));
    return 1;
}

std::shared_ptr<LevelSceneData> load_level_scene_data(int chapter) {
    LevelSceneLoader loader(chapter);
    while (loader.step() < 1) {
    }
    return loader.data;
}

void build_level_scene(eng::Scene& s, const LevelSceneData& data) {
    build_sound_manager(s, data.chapter == 0 ? "house" : "joyland");

    // Each dog is the root of its own hierarchy: the level's components find
    // its animator there.
    std::vector<eng::Ref<eng::Object>> dog_models;
    for (size_t i = 0; i < data.dogs.size(); ++i)
        dog_models.push_back(build_dog(s, nullptr, data.dogs[i], int(i)));

    build_level_camera(s, dog_models);

    eng::Object* levels = s.create("Levels");
    std::vector<eng::Ref<eng::Object>> level_objects;
    for (size_t i = 0; i < data.levels.size(); ++i) {
        const LevelData& ld = data.levels[i];
        eng::Object* lv = s.create("Level" + std::to_string(i + 1), levels);
        lv->set_active(false);
        eng::Object* spawn = s.create("PlayerSpawn", lv);
        spawn->set_local_position(ld.spawn_position);
        spawn->set_local_rotation(eng::euler({0, ld.spawn_yaw, 0}));
        Level_Manger* lm = lv->add<Level_Manger>();
        lm->player_spawn = spawn;
        for (auto& [field, count] : ld.targets) lm->*target_field(field) = count;
        build_level_content(s, lv, ld);
        add_room_dressing(s, lv, data.chapter == 1, int(i), ld.room.size);
        build_level_extras(s, lv, ld.extras, ld.room.size);
        level_objects.push_back(lv);
    }

    eng::Object* templates = s.create("Templates");
    eng::Object* coin = build_coin_template(s, templates);
    eng::Object* coinfx = build_coinfx_template(s, templates);

    eng::Object* gameplay = s.create("Gameplay_Handler");
    Gameplay_Handler* gh = gameplay->add<Gameplay_Handler>();
    gh->Dog = dog_models;
    gh->level = level_objects;
    gh->playerHealth = data.start_health;
    gh->decreasePerMinute = data.decrease_per_minute;
    gh->coin = coin;
    build_level_hud(s, *gh);
    dress_level_hud(s.find("HUD"), dog_models);
    build_house_ads(s);
    wire_dogs(*gh, coinfx);
    for (auto& d : dog_models) build_tether(s, d.get(), coinfx);
    gh->barking = game_clip("bark");
    gh->barking_shoot = game_clip("bark_shoot");
    gh->completelevel = game_clip(data.chapter == 0 ? "complete_house" : "complete_joyland");
    gh->hit = game_clip("hit");
    gh->bone = game_clip("bone");
    gh->coin_sound = game_clip("coin");
    gh->rat = game_clip("rat");
    gh->hen = game_clip("hen");
    gh->swan = game_clip("swan");
    gh->people = game_clip("people");
    gh->dog = game_clip("dog");
    gh->cat = game_clip("cat");
    // What breaks in each chapter, any of it with any of its chapter's
    // smashes: the house's crates, pots, toys and fruit (wood, china, plastic,
    // rubble); the fair's crates, pots, crystals and pumpkins (glass, wood,
    // china, rubble).
    const char* const house[] = {"break_2", "break_3", "break_4", "break_5"};
    const char* const fair[] = {"break_1", "break_2", "break_3", "break_5"};
    gh->breakinSounds.clear();
    for (const char* name : data.chapter == 0 ? house : fair)
        gh->breakinSounds.push_back(game_clip(name));
}
