#include <malloc.h>

#include <iostream>

#include "app/check_level_command.h"
#include "app/cli.h"
#include "app/game.h"
#include "app/replay_run.h"
#include "app/sounds_command.h"

int main(int argc, char** argv) {
    // One malloc arena for every thread: the renderer's, the sound mixer's
    // and the music's threads each kept an arena of their own, with memory
    // freed in one and never reused by the others (9 MB of a level's peak).
    // They allocate little while playing, so sharing costs no time.
    mallopt(M_ARENA_MAX, 1);
    std::string error;
    auto opts = parse_options(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!opts) {
        std::cerr << "pawmont: " << error << "\n" << kUsage << "\n";
        return 2;
    }
    if (opts->help) {
        std::cout << kUsage << "\n";
        return 0;
    }
    switch (opts->command) {
        case Options::Command::SettingsList:
            return run_settings_list(*opts);
        case Options::Command::SettingsSet:
            return run_settings_set(*opts);
        case Options::Command::Scene:
            return run_scene_dump(*opts);
        case Options::Command::Sounds:
            return run_sounds(*opts);
        case Options::Command::CheckLevel:
            return run_check_level(*opts);
        case Options::Command::Play:
            break;
    }
    if (!opts->replay.empty()) return run_replay(*opts);
    return run_game(*opts);
}
