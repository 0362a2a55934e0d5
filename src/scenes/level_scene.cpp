#include "scenes/level_scene.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "level/gameplay_handler.h"
#include "level/level_manger.h"
#include "level/level_stars.h"
#include "level/score_of_breaking_object.h"
#include "scenes/assets.h"
#include "scenes/breakable_builder.h"
#include "scenes/breeds.h"
#include "scenes/carry_builder.h"
#include "scenes/clip_library.h"
#include "scenes/common.h"
#include "scenes/dog_builder.h"
#include "scenes/furniture.h"
#include "scenes/house_ads.h"
#include "scenes/level_content.h"
#include "scenes/level_hud.h"
#include "scenes/level_keys.h"
#include "scenes/level_view.h"
#include "scenes/scenery.h"
#include "scenes/star_looks.h"

namespace fs = std::filesystem;

namespace {

// The one list that ties a target's name in the files to its counter in Level_Manger. The accepted
// keys, the unwinnable level and the fallback for a bad "targets" section all walk it, so a kind
// added here reaches all of them.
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

// Gives null for a name outside the table. build_level_scene writes through the result without a
// test, so LevelData::targets may hold only names from kTargets; parse_targets filters for that,
// and unwinnable_level takes its names from the table.
int Level_Manger::*target_field(const std::string& name) {
    for (const auto& [n, field] : kTargets)
        if (name == n) return field;
    return nullptr;
}

std::vector<std::string> target_names() {
    std::vector<std::string> names;
    for (const auto& [n, field] : kTargets) names.push_back(n);
    return names;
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

const std::vector<std::string>& known(const char* where) {
    return keys_at(level_file_keys(), where);
}

// A list field's elements; none, with a line, when it is no list.
const nlohmann::json& list(const DataReader& r, const nlohmann::json& j, const char* field) {
    // Static so that the returned reference outlives the call. The test for the field has to come
    // before j[field], since reading an absent key of a const json object is undefined.
    static const nlohmann::json empty = nlohmann::json::array();
    if (!j.contains(field)) return empty;
    if (!j[field].is_array()) return r.reject(field, "must be a list", "it is left out"), empty;
    return j[field];
}

// An object field, its unknown keys noted; an empty one, with a line, when
// it is no object.
const nlohmann::json& object(const DataReader& r, const nlohmann::json& j, const char* field) {
    // Like the empty list above, this must outlive the call. An absent section comes back as an
    // empty object without a complaint, so the callers read each field's default from it and need
    // no case of their own.
    static const nlohmann::json empty = nlohmann::json::object();
    if (!j.contains(field)) return empty;
    if (!j[field].is_object()) return r.reject(field, "must be an object"), empty;
    r.unknown_keys(j[field], field, known(field));
    return j[field];
}

// Element i of a list of objects, with a reader whose lines name it; null,
// with a line, when it is no object.
const nlohmann::json* element(const DataReader& r, const nlohmann::json& l, const char* list,
                              size_t i, DataReader& at) {
    // The numbered name is for messages and the bare one for the key table: element 2 of "props"
    // is reported as "props[2]", but its keys are looked up under "props[]".
    const std::string where = std::string(list) + "[" + std::to_string(i) + "]";
    if (!l[i].is_object()) return r.reject(where, "must be an object", "it is left out"), nullptr;
    // Set only once the element is known to be an object. After a null result `at` still names the
    // element before, so callers must not use it then.
    at = r.at(where);
    at.unknown_keys(l[i], "", known((std::string(list) + "[]").c_str()));
    return &l[i];
}

eng::Vec4 get_color(const DataReader& r, const nlohmann::json& j, const char* field,
                    eng::Vec4 def) {
    // The files give three numbers, so the alpha is dropped here and put back from the default at
    // the end. One channel out of range rejects the whole colour: [1.2, 0, 0] gives the default,
    // not a clamped red.
    const eng::Vec3 c = r.get_vec3(j, field, eng::Vec3(def));
    if (glm::any(glm::lessThan(c, eng::Vec3(0))) || glm::any(glm::greaterThan(c, eng::Vec3(1))))
        return r.reject(field, "must be three numbers from 0 to 1"), def;
    return {c, def.a};
}

eng::Surface get_surface(const DataReader& r, const nlohmann::json& j, const char* field,
                         eng::Surface def) {
    // An absent field takes the default without a complaint; past this point a name that
    // surface_named does not know is reported first.
    if (!j.contains(field)) return def;
    const eng::Surface* s = eng::surface_named(r.get_text(j, field, ""));
    if (!s)
        return r.reject(field,
                        "must be one of plain, wood, tiles, carpet, wallpaper, brick, grass, "
                        "sand, path, metal, fabric"),
               def;
    return *s;
}

RoomData parse_room(const DataReader& r, const nlohmann::json& j) {
    RoomData room;
    const nlohmann::json& o = object(r, j, "room");
    const DataReader at = r.at("room");
    // The file's order is width, wall height, depth, while room.size keeps only width and depth,
    // so its y is the depth. [10, 3, 8] becomes size {10, 8} and wall height 3. If one number is
    // out of range all three fall back together: [3, 3, 8] is too narrow and loses its 3 and 8 as
    // well.
    const eng::Vec3 def{room.size.x, room.wall_height, room.size.y};
    eng::Vec3 size = at.get_vec3(o, "size", def);
    if (size.x < 4 || size.z < 4 || size.y < 0.5f || size.x > 200 || size.z > 200) {
        at.reject("size", "must be [width, wall height, depth], from [4, 0.5, 4] to [200, _, 200]");
        size = def;
    }
    room.size = {size.x, size.z};
    room.wall_height = size.y;
    room.floor_color = get_color(at, o, "floor_color", room.floor_color);
    room.wall_color = get_color(at, o, "wall_color", room.wall_color);
    room.floor_surface = get_surface(at, o, "floor_surface", room.floor_surface);
    room.wall_surface = get_surface(at, o, "wall_surface", room.wall_surface);
    return room;
}

PropData parse_prop(const DataReader& at, const nlohmann::json& o, size_t i) {
    PropData p;
    // The index counts from 0 but the name from 1, so the first prop without a name is "Prop1".
    p.name = at.get_text(o, "name", "Prop" + std::to_string(i + 1));
    p.shape = at.get_text(o, "shape", "box");
    if (p.shape != "box" && p.shape != "cylinder") {
        at.reject("shape", "must be \"box\" or \"cylinder\"");
        p.shape = "box";
    }
    p.size = at.get_vec3(o, "size", p.size);
    // One side at or below 0 is enough to drop the whole size. The default comes from a fresh
    // PropData because the read above has already overwritten the one in p.
    if (glm::any(glm::lessThanEqual(p.size, eng::Vec3(0)))) {
        at.reject("size", "must be above 0");
        p.size = PropData{}.size;
    }
    p.position = at.get_vec3(o, "position", p.position);
    p.yaw = at.get_float(o, "yaw", 0);
    p.pitch = at.get_float(o, "pitch", 0);
    p.color = get_color(at, o, "color", p.color);
    p.obstacle = at.get_bool(o, "obstacle", false);
    p.look = at.get_text(o, "look", "");
    // An unknown look is cleared after the complaint, so later code sees the prop as one that
    // never named a look and the shape checked above is used. The message lists the known looks to
    // help with a misspelling.
    if (!p.look.empty() && !has_prop_look(p.look)) {
        std::string looks;
        for (const std::string& l : prop_look_names()) looks += (looks.empty() ? "" : ", ") + l;
        at.reject("look", "\"" + p.look + "\" is no look (" + looks + ")",
                  "it is drawn as its plain shape");
        p.look.clear();
    }
    p.surface = get_surface(at, o, "surface", p.surface);
    return p;
}

// A breakable of no kind that has a model cannot be built: it is left out.
std::optional<BreakableData> parse_breakable(const DataReader& at, const nlohmann::json& o) {
    BreakableData b;
    b.kind = at.get_text(o, "kind", "");
    // Checked before the other fields are read, since a breakable without a model is dropped whole
    // and its remaining fields no longer matter. The message tells a missing kind from one that is
    // not known.
    if (!has_breakable_model(b.kind)) {
        std::string kinds;
        for (const std::string& k : breakable_model_names())
            kinds += (kinds.empty() ? "" : ", ") + k;
        at.reject("kind",
                  (o.contains("kind") ? "\"" + b.kind + "\" is not a breakable kind"
                                      : std::string("is missing")) +
                      " (" + kinds + ")",
                  "that breakable is left out");
        return std::nullopt;
    }
    b.position = at.get_vec3(o, "position", b.position);
    b.yaw = at.get_float(o, "yaw", 0);
    b.score = at.get_int(o, "score", b.score);
    // A negative score is reported in its own words and set back to the default before the general
    // limits are applied, so that check sees the default and not the negative number.
    if (b.score < 0) {
        at.reject("score", "must not be negative");
        b.score = BreakableData{}.score;
    }
    b.score = int(at.within(b.score, "score", limits::score, BreakableData{}.score));
    return b;
}

// Marks a target whose value cannot be used: it asks for all the room holds.
constexpr int kAllHeld = -1;

// The counts stored here are provisional. The breakables have not been read yet, so kAllHeld stays
// in the map until the end of parse_level_json, where the marks are resolved and the other counts
// are held against what the room contains.
void parse_targets(const DataReader& r, const nlohmann::json& j, LevelData& d) {
    // Handled before object() gets to see it, because that would turn a bad section into an empty
    // one and leave the level with no targets at all. Here each kind is asked for instead.
    if (j.contains("targets") && !j["targets"].is_object()) {
        r.reject("targets", "must be an object", "every kind asks for all the room holds");
        for (const auto& [name, field] : kTargets) d.targets[name] = kAllHeld;
        return;
    }
    for (const auto& [k, v] : object(r, j, "targets").items()) {
        if (!target_field(k)) continue;  // noted as an unknown key
        // Only JSON integers pass: 3 is kept, while 3.0, "3" and -2 are reported and become
        // kAllHeld. The value is read as long long and capped at 1000000 before it is narrowed, so
        // a huge number cannot wrap around in the int.
        if (v.is_number_integer() && v.get<long long>() >= 0) {
            d.targets[k] = int(std::min<long long>(v.get<long long>(), 1000000));
        } else {
            r.reject("targets." + k, "must be a whole number, 0 or more",
                     "it asks for all the room holds");
            d.targets[k] = kAllHeld;
        }
    }
}

// The three star thresholds. A star that cannot be read, or a field of one,
// asks only for the level's completion.
void parse_stars(const DataReader& r, const nlohmann::json& j, LevelData& d) {
    const nlohmann::json& stars = list(r, j, "stars");
    // A file without "stars" is left in peace; only a list of the wrong length is reported. The
    // loop below stops at the shorter of the two lengths, so spare entries are never read and
    // missing ones keep their default thresholds.
    if (j.contains("stars") && stars.size() != d.stars.size())
        r.reject("stars",
                 "lists " + std::to_string(stars.size()) + " stars where a level has " +
                     std::to_string(d.stars.size()),
                 stars.size() > d.stars.size() ? "the stars after the third are left out"
                                               : "a star not listed asks only for completion");
    DataReader at;
    for (size_t i = 0; i < std::min(stars.size(), d.stars.size()); ++i) {
        // Tested ahead of element() so that the message can say what becomes of the star. It also
        // makes the dereference below sound, since element() returns null only for something that
        // is not an object.
        if (!stars[i].is_object()) {
            r.reject("stars[" + std::to_string(i) + "]", "must be an object",
                     "that star asks only for completion");
            continue;
        }
        const nlohmann::json& o = *element(r, stars, "stars", i, at);
        StarThreshold& t = d.stars[i];
        // A field that is no number gets its line from the read and stays 0.
        t.score = int(at.within(at.get_int(o, "score", 0), "score", limits::star_score, 0));
        const float seconds = at.get_float(o, "seconds", 0);  // 0: any time
        // 0 skips the range check because it stands for no time limit and is not a time to be
        // judged. t.seconds then keeps its default.
        if (seconds != 0) t.seconds = float(at.within(seconds, "seconds", limits::star_seconds, 0));
    }
}

LevelData parse_level_json(const DataReader& r, const nlohmann::json& j,
                           const std::string& relative) {
    LevelData d;
    d.file = relative;
    r.unknown_keys(j, "", known(""));
    d.name = r.get_text(j, "name", relative);
    const nlohmann::json& spawn = object(r, j, "spawn");
    d.spawn_position = r.at("spawn").get_vec3(spawn, "position", {0, 0, 0});
    d.spawn_yaw = r.at("spawn").get_float(spawn, "yaw", 0);
    parse_targets(r, j, d);
    d.room = parse_room(r, j);
    DataReader at;
    const nlohmann::json& props = list(r, j, "props");
    for (size_t i = 0; i < props.size(); ++i)
        if (const nlohmann::json* o = element(r, props, "props", i, at))
            d.props.push_back(parse_prop(at, *o, i));
    const nlohmann::json& breakables = list(r, j, "breakables");
    for (size_t i = 0; i < breakables.size(); ++i)
        if (const nlohmann::json* o = element(r, breakables, "breakables", i, at))
            if (auto b = parse_breakable(at, *o)) d.breakables.push_back(*b);
    d.extras = parse_level_extras(r, j);
    parse_stars(r, j, d);
    // Runs last because it needs the final list of breakables; those left out above do not count.
    // Several breakable kinds may feed one target, so they are matched by counter and not by name.
    // With three boxes in the room, a boxcount of kAllHeld becomes 3, and one of 5 is out of range
    // and falls back to 3, so that a target never asks for more than can be broken.
    for (auto& [field, count] : d.targets) {
        int held = 0;
        for (const BreakableData& b : d.breakables) {
            const BreakableKind* kind = breakable_kind(b.kind);
            held += kind && kind->target == target_field(field);
        }
        count = count == kAllHeld
                    ? held
                    : int(r.within(count, "targets." + field, {0, double(held)}, held));
    }
    return d;
}

struct ChapterFile {
    float start_health, decrease_per_minute;
    std::vector<std::string> levels;
};

// A chapter file's fields; `own` names the chapter's own level files, which
// stand in for a list that is missing, empty or of no use.
ChapterFile parse_chapter(const DataReader& r, const nlohmann::json& j, const std::string& own) {
    // A default LevelSceneData supplies the fallback figures, the same ones that read_chapter_file
    // leaves in place when the whole file cannot be read.
    const LevelSceneData plain;
    ChapterFile c{plain.start_health, plain.decrease_per_minute, {}};
    r.unknown_keys(j, "", keys_at(chapter_file_keys(), ""));
    c.start_health = float(r.within(r.get_float(j, "start_health", plain.start_health),
                                    "start_health", limits::start_health, plain.start_health));
    c.decrease_per_minute =
        float(r.within(r.get_float(j, "decrease_per_minute", plain.decrease_per_minute),
                       "decrease_per_minute", limits::health_drain, plain.decrease_per_minute));
    // Turns a position from 0 into a file number from 1: with `own` as "house", position 0 gives
    // "levels/house_1.json".
    auto own_file = [&](size_t i) {
        return "levels/" + own + "_" + std::to_string(i + 1) + ".json";
    };
    const size_t most = limits::levels_per_chapter;
    const std::string own_files = own_file(0) + " to " + own_file(most - 1);
    // A named value and not a temporary, because `levels` below is a reference and may be bound to
    // it for the rest of the function.
    const nlohmann::json none = nlohmann::json::array();
    const nlohmann::json& levels = j.contains("levels") ? j["levels"] : none;
    if (!levels.is_array())
        r.reject("levels", "must be a list of level files", "using " + own_files);
    else if (levels.empty())
        r.reject("levels", j.contains("levels") ? "is empty" : "is missing", "using " + own_files);
    for (size_t i = 0; levels.is_array() && i < levels.size(); ++i)
        if (levels[i].is_string()) {
            c.levels.push_back(levels[i].get<std::string>());
        } else {
            // A bad entry is replaced and not skipped, so the levels after it keep their places.
            // In a house list of "a.json", 7, "c.json" the 7 becomes "levels/house_2.json" and
            // "c.json" stays third.
            r.reject("levels[" + std::to_string(i) + "]", "must be a level file's name",
                     "using " + own_file(i));
            c.levels.push_back(own_file(i));
        }
    // Reached with an empty result when the list was missing, empty or no list at all, since each
    // entry of a real list adds one file above.
    if (c.levels.empty()) {
        for (size_t i = 0; i < most; ++i) c.levels.push_back(own_file(i));
    } else if (c.levels.size() > most) {
        r.reject("levels",
                 "lists " + std::to_string(c.levels.size()) +
                     " levels, but the objectives are a table of " + std::to_string(most) +
                     " levels a chapter, so a level after the " + std::to_string(most) +
                     "th could never be won",
                 "the levels after the " + std::to_string(most) + "th are left out");
        c.levels.resize(most);
    }
    return c;
}

// The chapter file: the level's health figures and the level files. The dogs
// are the breeds file's, in shop order.
std::vector<std::string> read_chapter_file(LevelSceneData& data) {
    const std::string own = data.chapter == 0 ? "house" : "joyland";
    const std::string file = "scenes/" + own + ".json";
    std::vector<std::string> level_files;
    try {
        const nlohmann::json j = load_json(file);
        const DataReader r{asset_path(file), std::make_shared<std::vector<std::string>>()};
        ChapterFile c = parse_chapter(r, j, own);
        data.start_health = c.start_health;
        data.decrease_per_minute = c.decrease_per_minute;
        level_files = std::move(c.levels);
    } catch (const DataError& e) {
        // `data` is filled only after the parse has succeeded, so after an error it still has its
        // default health figures. The file list stays empty, and LevelSceneLoader::step then fills
        // the chapter with unwinnable levels. The dogs are added below in either case.
        eng::log(std::string("level data: ") + e.what() + "; using a plain chapter");
    }
    for (const DogBreed& b : breeds().dogs) data.dogs.push_back(b.name);
    return level_files;
}

LevelData read_level_file(const std::string& file, size_t index) {
    try {
        return parse_level(file);
    } catch (const DataError& e) {
        // The error stops here so that one bad file costs one level and the rest of the chapter
        // still loads in its usual places.
        eng::log(std::string("level data: ") + e.what() +
                 "; that level is an empty room that cannot be won");
        return unwinnable_level(file, index);
    }
}

}  // namespace

LevelData parse_level(const std::string& relative) {
    const nlohmann::json j = load_json(relative);
    return parse_level_json({asset_path(relative), std::make_shared<std::vector<std::string>>()}, j,
                            relative);
}

std::vector<std::string> check_data_file(const std::string& path) {
    auto problems = std::make_shared<std::vector<std::string>>();
    try {
        const nlohmann::json j = read_json_file(path);
        const DataReader r{path, problems};
        // A chapter file lists its levels; a level file holds none.
        if (j.contains("levels") || j.contains("start_health"))
            parse_chapter(r, j, fs::path(path).stem().string());
        else
            parse_level_json(r, j, path);
    } catch (const DataError& e) {
        eng::log(std::string("data: ") + e.what());
        // Added to the complaints gathered before the error, so the caller gets both, with the one
        // that ended the parse last.
        problems->push_back(e.what());
    }
    return *problems;
}

LevelSceneLoader::LevelSceneLoader(int chapter) : data(std::make_shared<LevelSceneData>()) {
    data->chapter = chapter;
}

// Does one file's work a call and returns the share done, so a caller can draw progress between
// calls. With four level files the calls return 1/5, 2/5, 3/5, 4/5 and then 1. Further calls
// change nothing and return 1 again.
float LevelSceneLoader::step() {
    if (!chapter_read_) {
        files_ = read_chapter_file(*data);
        chapter_read_ = true;
    } else if (data->levels.size() < files_.size()) {
        // The number of levels read so far is also the index of the next file, so levels and
        // files_ must stay in the same order.
        const size_t i = data->levels.size();
        data->levels.push_back(read_level_file(files_[i], i));
    }
    if (data->levels.size() < files_.size())
        return float(1 + data->levels.size()) / float(1 + files_.size());
    // Fills a short chapter up to its full number of levels, so that it has an entry for each
    // position. It waits until the real files are in, because the size of `levels` marks the
    // reading position above.
    while (data->levels.size() < size_t(limits::levels_per_chapter))
        data->levels.push_back(unwinnable_level("", data->levels.size()));
    return 1;
}

std::shared_ptr<LevelSceneData> load_level_scene_data(int chapter) {
    LevelSceneLoader loader(chapter);
    // The work happens in the condition. Comparing with 1 is exact here, because the last step
    // returns the literal 1 and not a computed fraction.
    while (loader.step() < 1) {
    }
    return loader.data;
}

void build_level_scene(eng::Scene& s, const LevelSceneData& data) {
    // Every level starts on a fresh physics world. Bullet keeps the order of
    // the pairs it has seen, so a level played after another in the same
    // process would not move exactly as its replay, which starts fresh.
    eng::Engine::current().physics = std::make_unique<eng::PhysicsWorld>();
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
        // Switched off before anything is attached, so that the parts added below join an inactive
        // level. All the levels of the chapter are built at once, side by side under "Levels".
        lv->set_active(false);
        eng::Object* spawn = s.create("PlayerSpawn", lv);
        spawn->set_local_position(ld.spawn_position);
        spawn->set_local_rotation(eng::euler({0, ld.spawn_yaw, 0}));
        Level_Manger* lm = lv->add<Level_Manger>();
        lm->player_spawn = spawn;
        // Writes each count into the Level_Manger field that its name stands for. A kind missing
        // from the file is not touched and keeps the component's own default.
        for (auto& [field, count] : ld.targets) lm->*target_field(field) = count;
        lv->add<LevelStars>()->thresholds = ld.stars;
        build_level_content(s, lv, ld);
        add_room_dressing(s, lv, data.chapter == 1, int(i), ld.room.size);
        build_level_extras(s, lv, ld.extras, ld.room.size);
        level_objects.push_back(lv);
    }

    eng::Object* templates = s.create("Templates");
    // Built once for all levels: the coin goes to the gameplay handler, and the coin effect to the
    // dogs and their tethers further down.
    eng::Object* coin = build_coin_template(s, templates);
    eng::Object* coinfx = build_coinfx_template(s, templates);

    eng::Object* gameplay = s.create("Gameplay_Handler");
    Gameplay_Handler* gh = gameplay->add<Gameplay_Handler>();
    // Both lists keep the order of the data, so entry 0 of `level` is "Level1" and the dogs stay
    // in the order of data.dogs.
    gh->Dog = dog_models;
    gh->level = level_objects;
    gh->playerHealth = data.start_health;
    gh->decreasePerMinute = data.decrease_per_minute;
    gh->coin = coin;
    // Needs the finished levels, since it looks through the scene for boosters to give them their
    // screen glow. It also fills in the handler's panels, texts and controls, so it comes before
    // the calls that add to the HUD; dress_level_hud finds the HUD by name and would have nothing
    // to dress earlier.
    build_level_hud(s, *gh);
    build_complete_stars(s, *gh);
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
    // Keep this list as long as the house's. The loop below picks one of the two arrays with a
    // conditional, which yields an array to walk only while both have the same type, length
    // included; with different lengths it would not compile.
    const char* const fair[] = {"break_1", "break_2", "break_3", "break_5"};
    gh->breakinSounds.clear();
    for (const char* name : data.chapter == 0 ? house : fair)
        gh->breakinSounds.push_back(game_clip(name));
}
