// Running the game: the engine set up for a data directory, and the
// commands of the command line.
#pragma once

#include <memory>

#include "app/cli.h"
#include "engine/engine.h"

class Driver;

// The data directory from the options, created if missing; empty on failure.
std::string resolve_data_dir(const Options& o);

// An engine for the game: services, settings and scenes wired up.
// With an empty data_dir everything stays in memory.
std::unique_ptr<eng::Engine> make_game_engine(const std::string& data_dir, bool headless,
                                              unsigned long long seed,
                                              std::unique_ptr<eng::SettingsBackend> settings);

// Runs frames of 1/60 s (or the driver's) until the game quits, the driver
// is done or --seconds are over; returns the exit status.
int run_headless(eng::Engine& e, Driver* driver, const Options& o);

// Each returns the process exit status.
int run_game(const Options& o);
int run_settings_list(const Options& o);
int run_settings_set(const Options& o);
int run_scene_dump(const Options& o);
