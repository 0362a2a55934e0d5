// The keys that the level and chapter files may hold, object by object. The
// loader notes any other key (most likely a misspelt one), and the tests hold
// the files' schemas, docs/level.schema.json and docs/chapter.schema.json, to
// this table.
#pragma once

#include <string>
#include <vector>

struct FileKeys {
    std::string where;  // "" for the top, then "room", "props[]", "extras.bones[]", ...
    std::vector<std::string> keys;
};

const std::vector<FileKeys>& level_file_keys();
const std::vector<FileKeys>& chapter_file_keys();
// The keys of `where` in `table`; none for a place it does not name.
const std::vector<std::string>& keys_at(const std::vector<FileKeys>& table,
                                        const std::string& where);
