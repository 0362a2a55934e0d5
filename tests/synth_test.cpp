#include "scenes/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
    const auto& v = s.samples();
    const size_t start = 2205, end = 2205 + 4410;
    EXPECT_LT(std::abs(v[start]), 0.05f);
    EXPECT_LT(std::abs(v[end - 1]), 0.05f);
    EXPECT_GT(peak(v, start, end), 0.9f);
    EXPECT_EQ(peak(v, 0, start), 0.0f);
    EXPECT_EQ(peak(v, end, v.size()), 0.0f);
}

TEST(Synth, LoopingBufferWrapsTheTailRoundToTheStart) {
    for (bool loop : {false, true}) {
        Synth s(1.0f, loop);
        s.add({.wave = Note::Wave::Sine, .start = 0.9f, .length = 0.3f, .freq = 220});
        const float head = peak(s.samples(), 0, 2205);
        if (loop)
            EXPECT_GT(head, 0.5f);
        else
            EXPECT_EQ(head, 0.0f);
    }
}

TEST(Synth, ClipIsScaledToThePeakAsked) {
    Synth s(0.2f);
    s.add({.wave = Note::Wave::Saw, .length = 0.2f, .freq = 100, .gain = 7});
    const eng::Clip c = s.clip("loud", 0.5f);
    int top = 0;
    for (int16_t v : c->samples) top = std::max(top, std::abs(int(v)));
    EXPECT_NEAR(top, 16383, 2);
    EXPECT_EQ(c->name, "loud");
    EXPECT_EQ(c->samples.size(), s.samples().size());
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
