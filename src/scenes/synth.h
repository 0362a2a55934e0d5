// A small synthesiser for the game's sounds: notes of simple waves or noise,
// each with its own pitch glide, envelope and filter, mixed into one buffer.
// It works at four times the output rate with band-limited (polyBLEP) edges and
// ends in a steep low-pass before it brings the rate down, so nothing aliases and
// nothing is left above 20 kHz.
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
    float arch = 0;  // the pitch rises by this fraction to the middle, and falls back by the end
    float cutoff = 1000, cutoff_end = -1, resonance = 0.7f;  // filter, Hz
};

class Synth {
  public:
    static constexpr int kRate = 44100;  // the rate of the clips it makes

    // `loop`: notes that run past the end come round to the start, so the
    // buffer repeats without a seam.
    explicit Synth(float seconds, bool loop = false);
    void add(const Note& n);
    // The mix at the output rate, as it goes into the clip before scaling.
    std::vector<float> samples() const;
    // Scales the mix so that its loudest 400 ms sit at kLoudness (EBU R128
    // momentary), never letting a peak past `peak` (0 to 1 of full scale;
    // the default, and the most, is -1 dBFS), and makes the clip.
    eng::Clip clip(const std::string& name, float peak = kPeak) const;

    static constexpr float kPeak = 0.89f;
    static constexpr double kLoudness = -16;  // LUFS

  private:
    static constexpr int kOver = 4;
    static constexpr int kInner = kOver * kRate;  // the rate it works at
    bool loop_;
    std::vector<float> buf_;
    unsigned noise_ = 0x1234567u;
};
