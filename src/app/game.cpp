/*
 * Carries out the commands that play the game or touch its saved settings, each giving back the
 * exit status. run_game takes a launch through its steps: check the options, find the data
 * directory, pick a driver, build the engine over settings.db, load the scene and run the loop.
 * The settings commands work on the same database without an engine, while the scene dump runs a
 * headless engine on a copy in memory. Commands that write go through resolve_data_dir, which
 * creates the directory; those that only read use data_dir_name.
 */
#include "app/game.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/driver.h"
#include "app/launch_options.h"
#include "app/replay_recorder.h"
#include "app/scene_dump.h"
#include "app/session.h"
#include "app/windowed.h"
#include "engine/log.h"
#include "engine/ui/screen.h"
#include "progress/display.h"
#include "progress/save_check.h"

namespace fs = std::filesystem;

// The data directory the options name, as it is: nothing is created.
static std::string data_dir_name(const Options& o) {
    if (!o.data_dir.empty()) return o.data_dir;
    // A variable that is set but empty counts as unset, here and for HOME.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/pawmont";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/pawmont";
    // A relative name, so the last resort lies in the working directory.
    return "pawmont-data";
}

std::string resolve_data_dir(const Options& o) {
    const std::string dir = data_dir_name(o);
    std::error_code ec;
    fs::create_directories(dir, ec);
    // What counts is that a directory is there now, whether it was just made or existed before, so
    // the outcome of create_directories is not looked at.
    if (!fs::is_directory(dir, ec)) {
        eng::log("cannot create the data directory " + dir);
        return "";
    }
    return dir;
}

int run_game(const Options& o) {
    // Comes before the data directory is made, so refused options leave nothing on disk.
    if (std::string error; !check_launch_options(o, error)) {
        std::cerr << "pawmont: " << error << "\n" << kUsage << "\n";
        return 2;
    }
    const std::string dir = resolve_data_dir(o);
    if (dir.empty()) return 1;
    const bool headless = o.headless;
    if (!headless && !display_available()) return report_no_display();
    std::unique_ptr<Driver> driver;
    // A script wins over --autoplay when both are given. With neither, `driver` stays null and the
    // loop gets a null pointer.
    if (!o.script.empty()) {
        std::string error;
        driver = make_script_driver(o.script, error);
        if (!driver) {
            std::cerr << "pawmont: " << error << "\n";
            return 2;
        }
    } else if (o.autoplay) {
        driver = make_autoplay_driver();
    }
    auto e = make_game_engine(dir, headless, o.seed, eng::sqlite_settings(dir + "/settings.db"));
    // Has to come before load_now: it may store the scene's chapter, and it connects to the
    // `loaded` signal to open a notification.
    apply_launch_options(o, *e);
    eng::set_screen_size({float(o.width), float(o.height)});
    eng::set_ui_scale(read_display().ui_scale);
    // Declared after the engine, so it is destroyed first, while the engine it was given still
    // exists.
    ReplayRecorder recorder(*e, dir, o.seed);
    e->scenes.load_now(e->scene, o.scene);
    LoopOptions loop;
    loop.seconds = o.seconds;
    loop.fixed_frames = !o.script.empty();  // a script plays the same on any machine
    loop.width = o.width, loop.height = o.height;
    loop.screenshot = o.screenshot;
    const int status =
        headless ? run_headless(*e, driver.get(), loop) : run_windowed(*e, driver.get(), loop);
    if (driver)
        if (const std::string line = driver->summary(*e); !line.empty()) std::cout << line << "\n";
    return status;
}

// The save as it is, read without changing anything on disk (not even
// making the data directory); nothing, with a line on stderr, when it cannot
// be read.
static std::optional<eng::SettingValues> read_store(const Options& o) {
    std::string why;
    auto values = eng::read_settings(data_dir_name(o) + "/settings.db", why);
    if (!values) std::cerr << "pawmont: " << why << "\n";
    return values;
}

int run_settings_list(const Options& o) {
    const auto store = read_store(o);
    if (!store) return 1;
    for (auto& [k, v] : *store) {
        // Stored text need not be UTF-8: bytes that are not show as "\xFF".
        nlohmann::json line;
        // dump() throws on text that is not UTF-8, so keys and texts pass through printable first.
        line["key"] = eng::printable(k);
        switch (v.type) {
            case eng::SettingValue::Type::Int:
                line["type"] = "int", line["value"] = v.i;
                break;
            case eng::SettingValue::Type::Float:
                // The float is widened to a double, so a stored 0.1 prints as 0.10000000149011612.
                line["type"] = "float", line["value"] = v.f;
                break;
            case eng::SettingValue::Type::Text:
                line["type"] = "text", line["value"] = eng::printable(v.s);
                break;
        }
        std::cout << line.dump() << '\n';
    }
    return 0;
}

int run_settings_set(const Options& o) {
    const std::string dir = resolve_data_dir(o);
    if (dir.empty()) return 1;
    eng::SettingValue v;
    try {
        size_t used = 0;
        if (o.type == "int") {
            const long long n = std::stoll(o.value, &used);
            // `used` counts the characters read: "12x" gives 2 of 3 and is refused, as is
            // 2147483648. This throw and stoll's own end in the catch below, with one message for
            // all.
            if (used != o.value.size() || n < INT32_MIN || n > INT32_MAX)
                throw std::out_of_range("");
            v = {eng::SettingValue::Type::Int, int32_t(n), 0, {}};
        } else if (o.type == "float") {
            const float f = std::stof(o.value, &used);
            if (used != o.value.size()) throw std::invalid_argument("");
            // SQLite would keep NaN as NULL, which no later read takes.
            if (!std::isfinite(f)) {
                std::cerr << "pawmont: a float setting takes a finite number, not "
                          << eng::log_quote(o.value) << "\n";
                return 1;
            }
            v = {eng::SettingValue::Type::Float, 0, f, {}};
        } else {
            // parse_options lets through only int, float and text, so what is left here is text.
            v = {eng::SettingValue::Type::Text, 0, 0, o.value};
        }
    } catch (const std::exception&) {
        std::cerr << "pawmont: " << eng::log_quote(o.value) << " is not a 32-bit " << o.type << "\n"
                  << kUsage << "\n";
        return 2;
    }
    // Opened only after the value has parsed, so a bad value never reaches the database.
    eng::Settings s(eng::sqlite_settings(dir + "/settings.db"));
    switch (v.type) {
        case eng::SettingValue::Type::Int:
            s.set_int(o.key, v.i);
            break;
        case eng::SettingValue::Type::Float:
            s.set_float(o.key, v.f);
            break;
        case eng::SettingValue::Type::Text:
            s.set_text(o.key, v.s);
            break;
    }
    // The setters' outcome is read here, before the warning below can claim that the value was
    // stored.
    if (const std::string why = s.write_error(); !why.empty()) {
        std::cerr << "pawmont: " << eng::log_quote(o.key) << " was not stored: " << why << "\n";
        return 1;
    }
    // Stored as asked; the game itself would ignore it or read it otherwise.
    if (const std::string why = saved_value_problem(o.key, v); !why.empty())
        std::cerr << "pawmont: warning: " << eng::log_quote(o.key) << " " << why
                  << "; stored as given\n";
    return 0;
}

int run_scene_dump(const Options& o) {
    // Inspect a copy: nothing that is saved or logged changes.
    auto store = read_store(o);
    if (!store) return 1;
    eng::set_log_quiet(true);
    auto e = make_game_engine("", true, o.seed, eng::memory_settings(std::move(*store)));
    eng::set_screen_size({float(o.width), float(o.height)});
    eng::set_ui_scale(read_display().ui_scale);
    if (!e->scenes.load_now(e->scene, o.scene)) return 1;
    // One frame of a sixtieth of a second runs first, so the dump shows the scene after that frame
    // and not as it was loaded.
    e->frame(1.0f / 60.0f);
    print_scene(e->scene, std::cout);
    return 0;
}
