// The chapter, menu, shop and UI layout files: an input's first line names the
// file it stands in for and the rest is that file's text. The scene that reads
// the file must build and play whatever it holds; a bad file is only logged.
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "app/session.h"
#include "progress/keys.h"
#include "scenes/sprite_looks.h"
#include "support.h"

namespace {

struct DataFile {
    const char* name;
    int scene;    // 1 the menu, 2 and 3 the chapters' level scenes
    int chapter;  // for a level scene
};

const DataFile kFiles[] = {
    {"scenes/house.json", 2, 0}, {"scenes/joyland.json", 3, 1}, {"menu/menu.json", 1, 0},
    {"menu/extras.json", 1, 0},  {"menu/ads.json", 1, 0},       {"menu/shops.json", 1, 0},
    {"ui/level_hud.json", 2, 0}, {"ui/sprites.json", 1, 0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OneInput run;
    const auto* end = static_cast<const uint8_t*>(std::memchr(data, '\n', size));
    if (!end) return -1;
    const std::string name(reinterpret_cast<const char*>(data), size_t(end - data));
    const DataFile* file = nullptr;
    for (const DataFile& f : kFiles)
        if (name == f.name) file = &f;
    if (!file) return -1;  // names no file: not worth keeping
    const char* text = reinterpret_cast<const char*>(end + 1);
    const size_t length = size - size_t(end + 1 - data);
    // Text that is no JSON at all stops at the reader, which logs it and
    // gives the scene the shipped defaults: the same for every such text.
    // That is played through once a file; any more are not worth the scene.
    static std::set<std::string> unreadable;
    if (!nlohmann::json::accept(std::string_view(text, length)) && !unreadable.insert(name).second)
        return -1;
    put_asset(file->name, end + 1, length);

    if (file->scene == 1) load_sprite_looks();
    auto stored = [](int v) { return eng::SettingValue{eng::SettingValue::Type::Int, v, 0, {}}; };
    auto e = make_game_engine("", true, 1,
                              eng::memory_settings({{keys::chapter.name, stored(file->chapter)},
                                                    {keys::Levelselected.name, stored(1)},
                                                    {keys::dog.name, stored(0)}}));
    e->scenes.load_now(e->scene, file->scene);
    play_briefly(*e);
    // The next input may name another file: this one is put back as shipped.
    restore_asset(file->name);
    return 0;
}
