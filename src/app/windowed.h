// Playing in a desktop window: the frame loop with real input, drawing,
// smooth motion between physics steps and screenshots.
#pragma once

#include "app/session.h"

namespace eng {
class Engine;
}
class Driver;

// True when $DISPLAY or $WAYLAND_DISPLAY names a display.
bool display_available();
// Says in one line that there is no display and offers the headless demo; returns 1.
int report_no_display();

// Runs until the game quits or the window closes; returns the exit status.
// When no window can be opened it says so in one line and returns 1.
int run_windowed(eng::Engine& e, Driver* driver, const LoopOptions& o);
