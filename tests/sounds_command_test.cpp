// `pawmont sounds DIR`: the clips as a player hears them, measured from the
// files the command writes.
#include "app/sounds_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/loudness.h"
#include "engine/audio/wav.h"
#include "scenes/clip_library.h"
#include "scenes/music.h"
#include "support/frequencies.h"
#include "support/test_support.h"

namespace {

constexpr int kMinusOneDb = 29204;  // 32768 * 10^(-1/20)

// The clips written once for the whole file: the music takes a few seconds.
class SoundFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // No test runs yet, so the directory is named after the process alone.
        dir_ =
            std::filesystem::temp_directory_path() / ("pawmont-sounds-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Starts as a failure value, so a run that never reports a status cannot be mistaken for a
        // success.
        int status = -1;
        run_pawmont("sounds " + (dir_ / "out").string(), dir_.string(), &status);
        status_ = status;
        // A file that is missing or unreadable is skipped here instead of stopping the suite. It
        // is then absent from clips_, and the first test names it.
        for (const std::string& name : game_clip_names())
            if (auto w = eng::read_wav((dir_ / "out" / (name + ".wav")).string()))
                clips_[name] = *w;
    }
    static void TearDownTestSuite() {
        clips_.clear();
        std::filesystem::remove_all(dir_);
    }
    // Uses at(), which throws for an unknown name, so a test should make sure the clip was loaded
    // before asking for it.
    static const eng::WavFile& clip(const std::string& name) { return clips_.at(name); }
    // Static because the test framework creates a new fixture object for each test, while the
    // clips are loaded once and shared.
    static inline std::filesystem::path dir_;
    static inline int status_ = -1;
    static inline std::map<std::string, eng::WavFile> clips_;
};

// One channel of a file.
std::vector<int16_t> channel(const eng::WavFile& w, int which) {
    std::vector<int16_t> out;
    for (size_t i = size_t(which); i < w.samples.size(); i += size_t(w.channels))
        out.push_back(w.samples[i]);
    return out;
}

int peak(const eng::WavFile& c) {
    int top = 0;
    // Widened to int before abs, since the magnitude of -32768 is 32768, which does not fit in 16
    // bits.
    for (int16_t v : c.samples) top = std::max(top, std::abs(int(v)));
    return top;
}

TEST_F(SoundFiles, EveryClipTheGameUsesIsWrittenUnderItsOwnName) {
    EXPECT_EQ(status_, 0);
    for (const std::string& name : game_clip_names()) {
        ASSERT_TRUE(clips_.count(name)) << name;
        EXPECT_EQ(clip(name).rate, 44100) << name;
        EXPECT_EQ(clip(name).channels, name.rfind("music-", 0) == 0 ? 2 : 1) << name;
        EXPECT_GT(peak(clip(name)), 3000) << name << " is too quiet to hear";
    }
    for (const std::string& tune : music_names()) EXPECT_TRUE(clips_.count("music-" + tune));
}

TEST_F(SoundFiles, NoClipPeaksAboveMinusOneDecibel) {
    // Covers only the clips that were loaded; a missing one is caught by the test above.
    for (auto& [name, c] : clips_) EXPECT_LE(peak(c), kMinusOneDb) << name;
}

TEST_F(SoundFiles, NothingAbove20kHzWithin60DecibelsOfTheLoudestTone) {
    for (auto& [name, c] : clips_) {
        for (int ch = 0; ch < c.channels; ++ch) {
            // The music is checked over its first twenty seconds: the same
            // instruments play on.
            std::vector<int16_t> part = channel(c, ch);
            part.resize(std::min(part.size(), size_t(20 * c.rate)));
            const std::vector<double> p = peak_frequencies(part);
            const size_t from = size_t(20000.0 / (c.rate / 2.0) * double(p.size()));
            const double loudest = *std::max_element(p.begin(), p.end());
            const double high = *std::max_element(p.begin() + long(from), p.end());
            EXPECT_LT(10 * std::log10(high / loudest), -60) << name << " channel " << ch;
        }
    }
}

TEST_F(SoundFiles, EachMusicLoopRunsAMinuteAndWrapsWithoutAStep) {
    for (const std::string& tune : music_names()) {
        const eng::WavFile& m = clip("music-" + tune);
        EXPECT_GE(m.length(), 60.0f) << tune;
        for (int ch = 0; ch < m.channels; ++ch) {
            const std::vector<int16_t> v = channel(m, ch);
            ASSERT_GT(v.size(), 2u);
            int biggest = 0;
            for (size_t i = 1; i < v.size(); ++i)
                biggest = std::max(biggest, std::abs(int(v[i]) - int(v[i - 1])));
            EXPECT_LE(std::abs(int(v.front()) - int(v.back())), biggest) << tune << " " << ch;
        }
    }
}

// Dynamics that move: a loudness range of 4 LU or more by the EBU R128
// measure, each tune at one loudness within a few LU of the others.
TEST_F(SoundFiles, EachTunesLoudnessMovesAndTheTunesSitAlike) {
    std::vector<double> loudness;
    for (const std::string& tune : music_names()) {
        const eng::WavFile& m = clip("music-" + tune);
        const eng::Loudness l = eng::measure_loudness(m.samples, m.channels, m.rate);
        EXPECT_GE(l.range, 4.0) << tune;
        loudness.push_back(l.integrated);
    }
    EXPECT_LT(*std::max_element(loudness.begin(), loudness.end()) -
                  *std::min_element(loudness.begin(), loudness.end()),
              2.0);
}

// The pans and the reverb are heard: left and right are not one signal.
TEST_F(SoundFiles, TheMusicIsStereoWithLeftAndRightApart) {
    for (const std::string& tune : music_names()) {
        const std::vector<int16_t> l = channel(clip("music-" + tune), 0),
                                   r = channel(clip("music-" + tune), 1);
        double lr = 0, ll = 0, rr = 0;
        for (size_t i = 0; i < l.size(); ++i) {
            lr += double(l[i]) * r[i];
            ll += double(l[i]) * l[i];
            rr += double(r[i]) * r[i];
        }
        EXPECT_LT(lr / std::sqrt(ll * rr), 0.9) << tune;
    }
}

}  // namespace
