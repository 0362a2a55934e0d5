// How the game was started, from the command line: the scene's chapter
// (--scene), the local time its clock starts at (--clock) and the
// notification it was opened through (--from-notification).
#pragma once

#include <string>

#include "app/cli.h"

namespace eng {
class Engine;
}

// The layout of --clock: "2026-12-31T23:50:00", local time.
inline constexpr const char* kClockLayout = "%Y-%m-%dT%H:%M:%S";

// False, with `error` set to one line, when --clock is not a real local time
// or --screenshot is asked of a headless run.
bool check_launch_options(const Options& o, std::string& error);
// A start straight into level scene 2 or 3 plays that scene's chapter: when
// the stored "chapter" is another, it is logged and stored anew.
void use_scene_chapter(int scene);
// Before the first scene loads: the scene's chapter, the clock, and the
// notification that brings the menu to the foreground once it is up.
void apply_launch_options(const Options& o, eng::Engine& e);
