/*
 * Holds the tables of keys that level and chapter files may use, and looks up the keys of one
 * place in them. Both tables are function-local statics, built on the first call and then kept, so
 * the references handed out stay good. The elements of a list share one entry, whose name ends in
 * "[]", and the target names come from the level scene's table.
 */
#include "scenes/level_keys.h"

#include "scenes/level_scene.h"

const std::vector<FileKeys>& level_file_keys() {
    static const std::vector<FileKeys> table = {
        {"", {"name", "spawn", "targets", "room", "props", "breakables", "extras", "stars"}},
        {"spawn", {"position", "yaw"}},
        {"targets", target_names()},
        {"room", {"size", "floor_color", "wall_color", "floor_surface", "wall_surface"}},
        {"props[]",
         {"name", "look", "surface", "shape", "size", "position", "yaw", "pitch", "color",
          "obstacle"}},
        {"breakables[]", {"kind", "position", "yaw", "score"}},
        {"extras",
         {"food", "boosters", "ragdolls", "bones", "coins", "gates", "dragables", "creatures",
          "turntables", "walkable"}},
        {"extras.bones[]", {"position", "score"}},
        {"extras.coins[]", {"position", "score"}},
        {"extras.gates[]", {"position", "yaw"}},
        {"extras.dragables[]", {"name", "shape", "size", "position", "color"}},
        {"extras.creatures[]", {"kind", "position"}},
        {"extras.turntables[]", {"position", "diameter"}},
        {"stars[]", {"score", "seconds"}},
    };
    return table;
}

const std::vector<FileKeys>& chapter_file_keys() {
    static const std::vector<FileKeys> table = {
        {"", {"chapter", "start_health", "decrease_per_minute", "levels"}},
    };
    return table;
}

const std::vector<std::string>& keys_at(const std::vector<FileKeys>& table,
                                        const std::string& where) {
    // Static because the result is a reference that must outlive the call. Places match exactly:
    // "props[]" is found, "props[2]" gives this empty list.
    static const std::vector<std::string> none;
    for (const FileKeys& k : table)
        if (k.where == where) return k.keys;
    return none;
}
