// Reading and writing clips as 16-bit mono WAV files.
#pragma once

#include <string>

#include "engine/audio/clip.h"

namespace eng {

// False (and a log line) when the file cannot be written.
bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int rate);
// Mono or the first channel of a 16-bit PCM file; null (and a log line)
// for anything else.
Clip read_wav(const std::string& path);

}  // namespace eng
