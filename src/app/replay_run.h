// `pawmont --replay FILE [--headless] [--verify]`: plays a recording back
// from a copy of its save, in memory, so nothing saved or logged changes.
#pragma once

#include "app/cli.h"

// 0 when played (and, with --verify, when the result equals the recorded
// one); 1 with the first difference; 2 for a recording that cannot be played.
int run_replay(const Options& o);
