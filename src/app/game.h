// The commands of the command line that play or read the game's save.
#pragma once

#include <string>

#include "app/cli.h"

// The data directory from the options, created if missing; empty on failure.
std::string resolve_data_dir(const Options& o);

// Each returns the process exit status.
int run_game(const Options& o);
int run_settings_list(const Options& o);
int run_settings_set(const Options& o);
int run_scene_dump(const Options& o);
