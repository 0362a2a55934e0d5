// Playing note events through FluidSynth.
#include "engine/audio/midi_render.h"

#include <gtest/gtest.h>

#include <algorithm>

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

}  // namespace
