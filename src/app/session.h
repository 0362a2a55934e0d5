// A session of play: the engine set up for the game, and the step every
// frame loop shares, with or without a window.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"

class Driver;

// What a frame loop needs to know of the command line.
struct LoopOptions {
    double seconds = -1;        // stop after this much unscaled game time; < 0 runs on
    bool fixed_frames = false;  // every frame 1/60 s, whatever the machine's speed
    bool pointer = true;        // the mouse reaches the UI (a replay plays alone)
    bool photos = true;         // photo mode can open (not in a replay)
    int width = 1280, height = 720;
    std::string screenshot;  // taken as the loop ends; empty for none
};

// An engine for the game: services, settings and scenes wired up.
// With an empty data_dir everything stays in memory.
std::unique_ptr<eng::Engine> make_game_engine(const std::string& data_dir, bool headless,
                                              unsigned long long seed,
                                              std::unique_ptr<eng::SettingsBackend> settings);

// The driver's turn before a frame; false when it is done and the loop ends.
bool drive(eng::Engine& e, Driver* driver);
// The coming frame's length: the driver's when it decides one, else `own`.
float frame_length(const Driver* driver, float own);
// Runs one frame of `dt`, recorded when a recording is on.
void step(eng::Engine& e, float dt);

// Runs frames of 1/60 s (or the driver's) until the game quits, the driver
// is done or the seconds are over; returns the exit status.
int run_headless(eng::Engine& e, Driver* driver, const LoopOptions& o);
