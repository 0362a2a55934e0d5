// `pawmont check-level FILE...`: reads each level or chapter file as the game
// does, logs its problems (stderr) and prints one line a file (stdout).
// Returns 1 when a file has a problem, else 0.
#pragma once

#include "app/cli.h"

int run_check_level(const Options& o);
