#include "scenes/level_scene.h"

#include "engine/log.h"
#include "level/gameplay_handler.h"
#include "level/level_manger.h"
#include "scenes/assets.h"
#include "scenes/clip_library.h"
#include "scenes/common.h"
#include "scenes/level_hud.h"

namespace {

int Level_Manger::*target_field(const std::string& name) {
    static const std::map<std::string, int Level_Manger::*> fields = {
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
    auto it = fields.find(name);
    return it == fields.end() ? nullptr : it->second;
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
    d.content = j;
    return d;
}

std::shared_ptr<LevelSceneData> load_level_scene_data(int chapter) {
    auto data = std::make_shared<LevelSceneData>();
    data->chapter = chapter;
    const std::string file = chapter == 0 ? "scenes/house.json" : "scenes/joyland.json";
    std::vector<std::string> level_files;
    try {
        const nlohmann::json j = load_json(file);
        const DataReader r{asset_path(file)};
        data->start_health = r.get_float(j, "start_health", 100);
        data->decrease_per_minute = r.get_float(j, "decrease_per_minute", 200);
        if (j.contains("dogs")) {
            if (!j["dogs"].is_array()) r.fail("dogs", "must be a list of names");
            for (auto& n : j["dogs"]) {
                if (!n.is_string()) r.fail("dogs", "must be a list of names");
                data->dogs.push_back(n.get<std::string>());
            }
        }
        if (!j.contains("levels") || !j["levels"].is_array())
            r.fail("levels", "must be a list of level files");
        for (auto& l : j["levels"]) {
            if (!l.is_string()) r.fail("levels", "must be a list of level files");
            level_files.push_back(l.get<std::string>());
        }
    } catch (const DataError& e) {
        eng::log(std::string("level data: ") + e.what() + "; using a plain chapter");
    }
    if (data->dogs.empty()) data->dogs = {"Dog1", "Dog2", "Dog3", "Dog4"};
    for (size_t i = 0; i < level_files.size(); ++i) {
        try {
            data->levels.push_back(parse_level(level_files[i]));
        } catch (const DataError& e) {
            eng::log(std::string("level data: ") + e.what() + "; that level is an empty room");
            LevelData empty;
            empty.file = level_files[i];
            empty.name = "Level " + std::to_string(i + 1);
            data->levels.push_back(std::move(empty));
        }
    }
    while (data->levels.size() < 5) {
        LevelData empty;
        empty.name = "Level " + std::to_string(data->levels.size() + 1);
        data->levels.push_back(std::move(empty));
    }
    return data;
}

void build_level_scene(eng::Scene& s, const LevelSceneData& data) {
    build_sound_manager(s);

    eng::Object* dogs = s.create("Dogs");
    std::vector<eng::Ref<eng::Object>> dog_models;
    for (const std::string& name : data.dogs) {
        eng::Object* d = s.create(name, dogs);
        d->tag = "Animal";
        d->set_active(false);
        dog_models.push_back(d);
    }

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
        level_objects.push_back(lv);
    }

    eng::Object* gameplay = s.create("Gameplay_Handler");
    Gameplay_Handler* gh = gameplay->add<Gameplay_Handler>();
    gh->Dog = dog_models;
    gh->level = level_objects;
    gh->playerHealth = data.start_health;
    gh->decreasePerMinute = data.decrease_per_minute;
    build_level_hud(s, *gh);
    gh->barking = game_clip("bark");
    gh->barking_shoot = game_clip("bark_shoot");
    gh->completelevel = game_clip("complete");
    gh->hit = game_clip("hit");
    gh->bone = game_clip("bone");
    gh->coin_sound = game_clip("coin");
    gh->rat = game_clip("rat");
    gh->hen = game_clip("hen");
    gh->swan = game_clip("swan");
    gh->people = game_clip("people");
    gh->dog = game_clip("dog");
    gh->cat = game_clip("cat");
    gh->breakinSounds = {game_clip("break_1"), game_clip("break_2"), game_clip("break_3")};
}
