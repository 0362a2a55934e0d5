// Reading and writing clips as 16-bit WAV files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// False (and a log line) when the file cannot be written.
// `samples` hold the channels interleaved.
bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int rate,
               int channels = 1);
struct WavFile {
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;  // the channels interleaved
    float length() const {
        return rate * channels > 0 ? float(samples.size()) / float(rate * channels) : 0;
    }
};
// A 16-bit PCM file, plain or extensible; nothing (and a log line) for
// anything else.
std::optional<WavFile> read_wav(const std::string& path);

}  // namespace eng
