// Test scripts: one input is a script, run against the menu of a fresh
// install for a few seconds of game time. A script may fail, never crash.
#include <fstream>
#include <iostream>

#include "app/driver.h"
#include "app/session.h"
#include "support.h"

namespace {

// Scripts may write files (dump, screenshot); a fuzzer must not, so those
// commands are kept out, in plain letters or JSON escapes.
bool writes_files(const std::string& script) {
    for (const char* word : {"dump", "screenshot", "\\u"})
        if (script.find(word) != std::string::npos) return true;
    return false;
}

eng::SettingValue stored_int(int v) { return {eng::SettingValue::Type::Int, v, 0, {}}; }
eng::SettingValue stored_text(const std::string& v) {
    return {eng::SettingValue::Type::Text, 0, 0, v};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OneInput run;
    const std::string script(reinterpret_cast<const char*>(data), size);
    if (writes_files(script)) return -1;  // not worth keeping in the corpus
    static const bool quiet = [] {
        std::cerr.rdbuf(nullptr);  // a failing script says why on stderr, thousands of times
        return true;
    }();
    (void)quiet;
    const std::string file = use_assets_copy() + "/fuzz-script.txt";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << script;
    std::string error;
    auto driver = make_script_driver(file, error);
    if (!driver) return 0;
    // The scripts' own starting point: the first-run tour done, today's daily
    // reward taken, the ad question answered.
    auto e = make_game_engine(
        "", true, 1,
        eng::memory_settings({{"MainMenuFTUCompleted", stored_int(1)},
                              {"AdsConsent", stored_int(2)},
                              {"LastDateTime", stored_text("12/31/2099 00:00:00")}}));
    e->scenes.load_now(e->scene, 1);
    for (int frame = 0; frame < 120 && !e->quitting(); ++frame) {
        driver->before_frame(*e);
        if (driver->finished()) break;
        e->frame(1.0f / 60.0f);
    }
    return 0;
}
