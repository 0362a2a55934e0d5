#include "scenes/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/frequencies.h"

namespace {

int zero_crossings(const std::vector<float>& v, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((v[i - 1] < 0) != (v[i] < 0)) ++n;
    return n;
}

float peak(const std::vector<float>& v, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < to; ++i) p = std::max(p, std::abs(v[i]));
    return p;
}

TEST(Synth, SineNoteHasItsPitch) {
    Synth s(1.0f);
    s.add({.wave = Note::Wave::Sine, .length = 1.0f, .freq = 440});
    // Two crossings a cycle.
    EXPECT_NEAR(zero_crossings(s.samples(), 0, s.samples().size()), 880, 4);
}

TEST(Synth, GlideEndsAtItsTargetPitch) {
    Synth s(1.0f);
    s.add({.wave = Note::Wave::Sine, .length = 1.0f, .freq = 200, .freq_end = 800});
    const auto& v = s.samples();
    const size_t tenth = v.size() / 10;
    EXPECT_LT(zero_crossings(v, 0, tenth), zero_crossings(v, v.size() - tenth, v.size()) / 2);
}

TEST(Synth, NotesFadeInAndOutWithoutClicks) {
    Synth s(0.5f);
    s.add({.wave = Note::Wave::Square,
           .start = 0.1f,
           .length = 0.2f,
           .freq = 300,
           .attack = 0.01f,
           .release = 0.05f});
    const auto v = s.samples();
    const size_t start = Synth::kRate / 10, end = start + Synth::kRate / 5;
    EXPECT_LT(std::abs(v[start]), 0.05f);
    EXPECT_LT(std::abs(v[end - 1]), 0.05f);
    EXPECT_GT(peak(v, start, end), 0.9f);
    // The low-pass spreads an edge over a few samples, no more.
    EXPECT_LT(peak(v, 0, start - 64), 1e-3f);
    EXPECT_LT(peak(v, end + 64, v.size()), 1e-3f);
}

TEST(Synth, LoopingBufferWrapsTheTailRoundToTheStart) {
    for (bool loop : {false, true}) {
        Synth s(1.0f, loop);
        s.add({.wave = Note::Wave::Sine, .start = 0.9f, .length = 0.3f, .freq = 220});
        const float head = peak(s.samples(), 0, Synth::kRate / 10);
        if (loop)
            EXPECT_GT(head, 0.5f);
        else
            EXPECT_EQ(head, 0.0f);
    }
}

int clip_peak(const eng::Clip& c) {
    int top = 0;
    for (int16_t v : c->samples) top = std::max(top, std::abs(int(v)));
    return top;
}

TEST(Synth, ClipsMeetAtOneLoudnessAndNoneGoesPastMinusOneDecibel) {
    // (wave, gain): a quiet sine and a loud one come out the same; a saw
    // with its high crest is held by its peak, never past -1 dBFS.
    auto make = [](Note::Wave w, float gain, float peak) {
        Synth s(0.3f);
        s.add({.wave = w, .length = 0.3f, .freq = 220, .gain = gain, .attack = 0.01f});
        return s.clip("c", peak);
    };
    const eng::Clip quiet = make(Note::Wave::Sine, 0.01f, Synth::kPeak);
    const eng::Clip loud = make(Note::Wave::Sine, 9.0f, Synth::kPeak);
    EXPECT_NEAR(clip_peak(quiet), clip_peak(loud), 2);
    EXPECT_EQ(quiet->name, "c");
    EXPECT_EQ(quiet->rate, Synth::kRate);
    EXPECT_EQ(quiet->samples.size(), size_t(0.3f * Synth::kRate));
    for (float asked : {1.0f, 0.95f, Synth::kPeak})
        EXPECT_LE(clip_peak(make(Note::Wave::Square, 3.0f, asked)), 32768 * Synth::kPeak);
    EXPECT_NEAR(clip_peak(make(Note::Wave::Sine, 3.0f, 0.3f)), 9830, 40);
}

// The loudest bin that is no harmonic of `f0` (farther than 150 Hz from
// every multiple below 20 kHz), against the loudest bin, in dB. A 2950 Hz
// tone's aliases fall 300 Hz or more off its harmonics.
double worst_alias(const std::vector<float>& v, float f0) {
    const std::vector<double> p = peak_frequencies(std::vector<double>(v.begin(), v.end()));
    const double hz = double(Synth::kRate) / 2 / double(p.size());
    double top = 0, alias = 0;
    for (size_t b = 1; b < p.size(); ++b) {
        top = std::max(top, p[b]);
        const double f = double(b) * hz;
        const double h = std::round(f / f0);
        if (std::abs(f - h * f0) > 150 || f > 20000) alias = std::max(alias, p[b]);
    }
    return 10 * std::log10(alias / top);
}

TEST(Synth, HighNotesDoNotAlias) {
    for (Note::Wave w : {Note::Wave::Saw, Note::Wave::Square, Note::Wave::Triangle}) {
        Synth s(0.5f);
        s.add({.wave = w, .length = 0.5f, .freq = 2950, .attack = 0.05f, .release = 0.05f});
        EXPECT_LT(worst_alias(s.samples(), 2950), -60) << int(w);
    }
}

TEST(Synth, SilenceStaysSilentAndNothingBreaks) {
    Synth s(0.1f);
    s.add({.length = 0});    // an empty note
    s.add({.start = 5.0f});  // a note after the end
    const eng::Clip c = s.clip("quiet");
    EXPECT_TRUE(
        std::all_of(c->samples.begin(), c->samples.end(), [](int16_t v) { return v == 0; }));
    Synth none(0);
    none.add({});
    EXPECT_TRUE(none.clip("none")->samples.empty());
}

TEST(Synth, FiltersTakeTheEdgeOffNoise) {
    auto roughness = [](Note::Filter f) {
        Synth s(0.5f);
        s.add({.wave = Note::Wave::Noise, .filter = f, .length = 0.5f, .cutoff = 400});
        const auto& v = s.samples();
        // Mean sample-to-sample step against the signal's size: high for hiss.
        double step = 0, size = 0;
        for (size_t i = 1; i < v.size(); ++i)
            step += std::abs(v[i] - v[i - 1]), size += std::abs(v[i]);
        return step / size;
    };
    EXPECT_LT(roughness(Note::Filter::Low), roughness(Note::Filter::None) / 3);
    EXPECT_GT(roughness(Note::Filter::High), roughness(Note::Filter::Low) * 3);
}

}  // namespace
