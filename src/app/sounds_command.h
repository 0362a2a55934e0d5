// `pawmont sounds DIR`: every clip the game plays, as WAV files.
#pragma once

#include "app/cli.h"

// Writes DIR/<clip>.wav for each clip (the music as music-<tune>.wav, each
// one pass of its loop). 0 when all were written, 1 otherwise.
int run_sounds(const Options& o);
