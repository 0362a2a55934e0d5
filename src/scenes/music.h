// The game's music: tunes written as notes in assets/music/<name>.json,
// played through a General MIDI soundfont by FluidSynth into a seamless
// loop. A tune is rendered as it is heard, a couple of seconds ahead, on a
// worker thread (clip_stream.h); only a file of it is made whole.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/midi_render.h"

// The tunes there are: "menu", "house", "joyland".
std::vector<std::string> music_names();

// The clip "music-<name>": silent, with a log line, when the tune's file is
// damaged or the soundfont is missing.
eng::Clip music_clip(const std::string& name);

// A tune read into events, for one pass of the loop of `length` seconds.
// Notes from the end of the loop are played again before time 0, so what
// rings on over the wrap is there at the start too.
struct Tune {
    double length = 0;
    double bar = 0;  // seconds
    int key = 0;     // the tonic, 0 (C) to 11 (B)
    std::vector<eng::MidiEvent> events;
};
// Seconds of the loop whose bars sound as no bar before them: a bar repeats
// only when every note in it, its instrument and velocity come again at the
// same places.
double unique_seconds(const Tune& t);
// Throws DataError (naming the file and the part) for a damaged tune.
Tune read_tune(const std::string& relative);
// The tune's key alone (Tune::key), without reading its notes.
int read_tune_key(const std::string& relative);
Tune parse_tune(const nlohmann::json& j, const std::string& file);

// The soundfont: $PAWMONT_SOUNDFONT, else the first of kSoundfonts there is
// (the first when none is, so that the log line names it).
std::string soundfont_path();
// Debian's TimGM6mb, small and quick; then FluidR3, finer but 25 times the
// size and 30 MB more memory while a tune is made.
inline const std::vector<std::string> kSoundfonts = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                                     "/usr/share/sounds/sf2/FluidR3_GM.sf2"};
std::string first_soundfont(const std::vector<std::string>& candidates);
