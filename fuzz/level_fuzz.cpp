// A level file: one input stands in for the first level of the house chapter.
// The loader must accept it or say why; what it accepts must build into a
// level scene that plays.
#include <map>

#include "app/session.h"
#include "progress/keys.h"
#include "scenes/assets.h"
#include "scenes/level_scene.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OneInput run;
    put_asset("levels/house_1.json", data, size);
    try {
        parse_level("levels/house_1.json");
    } catch (const DataError&) {
        return 0;  // turned away with a reason: all the loader owes a bad file
    }
    auto stored = [](int v) { return eng::SettingValue{eng::SettingValue::Type::Int, v, 0, {}}; };
    auto e = make_game_engine("", true, 1,
                              eng::memory_settings({{keys::chapter.name, stored(0)},
                                                    {keys::Levelselected.name, stored(1)},
                                                    {keys::dog.name, stored(0)}}));
    e->scenes.load_now(e->scene, 2);
    play_briefly(*e);
    return 0;
}
