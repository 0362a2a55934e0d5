// Playing note events through FluidSynth.
#include "engine/audio/midi_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "scenes/music.h"
#include "support/child.h"

namespace {

// FluidSynth tells of a failed load in lines of its own, on stderr unless
// told otherwise; the player gets one line that says it all.
TEST(MidiRender, AFailedSoundfontLoadIsOneLineOfOursWithFluidSynthsReason) {
    const auto seen = stderr_in_child([] {
        const bool ok = eng::render_midi("/nonexistent/none.sf2", {{0, {}, 0, 60, 100}}, 0.1, 44100,
                                         0.5f, [](const float*, size_t) { return true; });
        return std::string(ok ? "rendered\n" : "failed\n");
    });
    ASSERT_TRUE(seen);
    const std::string& out = *seen;
    EXPECT_EQ(
        out.rfind("failed\nmusic: the soundfont /nonexistent/none.sf2 could not be loaded (", 0),
        0u)
        << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
    EXPECT_NE(out.find("; the music stays silent"), std::string::npos) << out;
}

bool logged(const std::string& part) {
    for (const std::string& l : eng::log_lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// The synth has room for 128 voices at once: more notes than that at once
// says so, as the game's tunes, the busiest of some fifty, never do.
TEST(MidiRender, MoreNotesAtOnceThanTheSynthHasRoomForSaySo) {
    eng::set_log_quiet(true);
    eng::clear_log_lines();
    std::vector<eng::MidiEvent> chord;
    for (int ch = 0; ch < 9; ++ch)
        for (int key = 40; key < 60; ++key)
            chord.push_back({0, eng::MidiEvent::Kind::NoteOn, ch, key, 100});
    ASSERT_TRUE(eng::render_midi(soundfont_path(), chord, 0.2, 44100, 0.5f,
                                 [](const float*, size_t) { return true; }));
    EXPECT_TRUE(logged("voices sound at once"));

    eng::clear_log_lines();
    for (const std::string& name : music_names()) {
        const Tune t = read_tune("music/" + name + ".json");
        ASSERT_TRUE(eng::render_midi(soundfont_path(), t.events, t.length, 44100, 0.5f,
                                     [](const float*, size_t) { return true; }));
    }
    EXPECT_FALSE(logged("voices sound at once"));
}

}  // namespace
