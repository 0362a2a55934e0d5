// The command line of `pawmont`.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct Options {
    enum class Command {
        Play,
        SettingsList,
        SettingsSet,
        Scene,
        Sounds,
        CheckLevel
    } command = Command::Play;
    std::string data_dir;  // empty: $XDG_DATA_HOME/pawmont or ~/.local/share/pawmont
    bool help = false;     // --help or -h anywhere: print the usage and stop
    bool headless = false;
    int scene = 0;
    double seconds = -1;  // quit after this much unscaled game time; < 0 runs on
    unsigned long long seed = 1;
    bool autoplay = false;
    std::string script;
    std::string clock;  // local start time, "2026-12-31T23:50:00"
    int from_notification = -1;
    std::string screenshot;
    int width = 1280, height = 720;  // --size: the window's, and the headless layout's
    std::string replay;              // a recording to play back
    bool verify = false;             // with --replay: compare the result with the recorded one
    // settings set
    std::string key, type, value;
    // sounds
    std::string sounds_dir;
    // check-level
    std::vector<std::string> files;
};

// Parses argv (without the program name). On failure returns nothing and
// sets `error` to the reason.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);

extern const std::string kUsage;
