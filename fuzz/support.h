// What the fuzz targets share: a private copy of the game's assets, which the
// game reads in place of the real ones, so an input can stand in for a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Copies assets/ to a fresh directory and points the game at it; call once,
// before anything reads an asset. Returns the copy's path.
const std::string& use_assets_copy();

// Writes the input over assets/<relative> in the copy.
void put_asset(const std::string& relative, const uint8_t* data, size_t size);
// Puts assets/<relative> in the copy back as shipped.
void restore_asset(const std::string& relative);

namespace eng {
class Engine;
}

// Half a second of play, as 30 frames at 60 Hz would give it but in six:
// one of 1/60 s, in which everything starts, then five of 0.1 s, each of
// about six fixed steps. The physics and the game's clock run as far; what
// runs once a frame (the UI, the focus, the routines' checks) runs six
// times, not thirty, and most of an input's time went there.
void play_briefly(eng::Engine& e);

// Put one at the top of each run: when the run ends it drops the run's log
// lines, so memory is as it was before and libFuzzer need not hunt for leaks.
struct OneInput {
    OneInput();
    ~OneInput();
};
