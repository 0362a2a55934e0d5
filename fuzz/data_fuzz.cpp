// The chapter, menu, shop and UI layout files: an input's first line names the
// file it stands in for and the rest is that file's text. The scene that reads
// the file must build and play whatever it holds; a bad file is only logged.
#include <cstring>
#include <string>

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
    put_asset(file->name, end + 1, size - size_t(end + 1 - data));

    if (file->scene == 1) load_sprite_looks();
    auto stored = [](int v) { return eng::SettingValue{eng::SettingValue::Type::Int, v, 0, {}}; };
    auto e = make_game_engine("", true, 1,
                              eng::memory_settings({{keys::chapter.name, stored(file->chapter)},
                                                    {keys::Levelselected.name, stored(1)},
                                                    {keys::dog.name, stored(0)}}));
    e->scenes.load_now(e->scene, file->scene);
    for (int i = 0; i < 30; ++i) e->frame(1.0f / 60.0f);
    // The next input may name another file: this one is put back as shipped.
    restore_asset(file->name);
    return 0;
}
