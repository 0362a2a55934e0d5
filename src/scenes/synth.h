// A small synthesiser for the game's sounds: notes of simple waves or noise,
// each with its own pitch glide, envelope and filter, mixed into one buffer.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/clip.h"

struct Note {
    enum class Wave { Sine, Square, Saw, Triangle, Noise } wave = Wave::Sine;
    enum class Filter { None, Low, Band, High } filter = Filter::None;
    float start = 0, length = 0.2f;   // seconds
    float freq = 440, freq_end = -1;  // Hz; the pitch glides to freq_end (< 0: stays)
    float gain = 1;
    float attack = 0.004f, release = 0.03f;  // seconds of linear fade in and out
    float decay = 0;                         // exponential fall, per second
    float vibrato_hz = 0, vibrato = 0;       // vibrato rate and depth (fraction of the pitch)
    float cutoff = 1000, cutoff_end = -1, resonance = 0.7f;  // filter, Hz
};

class Synth {
  public:
    // `loop`: notes that run past the end come round to the start, so the
    // buffer repeats without a seam.
    explicit Synth(float seconds, bool loop = false, int rate = 22050);
    void add(const Note& n);
    // Scales the mix to `peak` (0 to 1 of full scale) and makes the clip.
    eng::Clip clip(const std::string& name, float peak = 0.8f) const;
    const std::vector<float>& samples() const { return buf_; }

  private:
    int rate_;
    bool loop_;
    std::vector<float> buf_;
    unsigned noise_ = 0x1234567u;
};
