// Plays note events through a General MIDI soundfont with FluidSynth and
// hands on the sound, in stereo with its pans and reverb, block by block.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

struct MidiEvent {
    // Drums: the channel plays the soundfont's drum kit. Release: its notes
    // fade out after their note-off `b` timecents quicker (negative) or
    // slower than the soundfont has them.
    enum class Kind { Program, NoteOn, NoteOff, Control, Drums, Release };
    // Seconds. Events before 0 are played but not kept, so that what rings
    // on from them is heard from the first sample.
    double time = 0;
    Kind kind = Kind::NoteOn;
    int channel = 0;
    int a = 0;  // program, key or controller number
    int b = 0;  // velocity or controller value
};

// Hands `length` seconds from time 0 on to `sink` as frames of left and
// right interleaved (the count is of frames); the sink returns false to
// stop early. False, with a log line, when the soundfont cannot be loaded.
bool render_midi(const std::string& soundfont, std::vector<MidiEvent> events, double length,
                 int rate, float gain, const std::function<bool(const float*, size_t)>& sink);

}  // namespace eng
