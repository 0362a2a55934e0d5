/*
 * Builds a 16-bit PCM WAV file in memory and hands it over in one call, and reads one back by
 * walking its chunks. The put and get helpers keep the bytes little-endian whatever the host's
 * order. Reading needs the fmt chunk before the data chunk and returns at the first data chunk it
 * can use.
 */
#include "engine/audio/wav.h"

#include <cstring>
#include <fstream>

#include "engine/log.h"
#include "engine/write_file.h"

namespace eng {
namespace {

void put32(std::string& f, uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    f.append(b, 4);
}
void put16(std::string& f, uint16_t v) {
    const char b[2] = {char(v), char(v >> 8)};
    f.append(b, 2);
}
uint32_t get32(const unsigned char* p) {
    // Each byte is widened first: a promoted int shifted left by 24 could reach its sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t get16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int rate,
               int channels) {
    std::string f;
    const uint32_t bytes = uint32_t(samples.size() * 2);
    f.reserve(44 + bytes);
    f.append("RIFF", 4);
    // Counts what follows this field: the 44-byte header less its first 8, plus the samples.
    put32(f, 36 + bytes);
    f.append("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, uint16_t(channels));
    put32(f, uint32_t(rate));
    put32(f, uint32_t(rate * channels) * 2);  // bytes a second
    put16(f, uint16_t(2 * channels));         // bytes a frame
    put16(f, 16);
    f.append("data", 4);
    put32(f, bytes);
    for (int16_t v : samples) put16(f, uint16_t(v));
    std::string why;
    if (write_file(path, f, why)) return true;
    log("could not write " + path + " (" + why + ")");
    return false;
}

std::optional<WavFile> read_wav(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(f)), {});
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4)) {
        log(path + " is not a WAV file");
        return std::nullopt;
    }
    int channels = 0, rate = 0, bits = 0;
    for (size_t at = 12; at + 8 <= d.size();) {
        const uint32_t len = get32(&d[at + 4]);
        // A length running past the end of the file is cut to what is there, so a truncated clip
        // still yields samples.
        const size_t body = at + 8, end = std::min(d.size(), body + size_t(len));
        if (!std::memcmp(&d[at], "fmt ", 4) && end - body >= 16) {
            channels = get16(&d[body + 2]);
            rate = int(get32(&d[body + 4]));
            bits = get16(&d[body + 14]);
        } else if (!std::memcmp(&d[at], "data", 4) && channels > 0 && bits == 16) {
            WavFile w{rate, channels, {}};
            for (size_t p = body; p + 2 <= end; p += 2) w.samples.push_back(int16_t(get16(&d[p])));
            return w;
        }
        // Chunks are padded to even length: after one of 5 bytes the next begins at body + 6.
        at = body + len + (len & 1);
    }
    log(path + " holds no 16-bit sound");
    return std::nullopt;
}

}  // namespace eng
