// Audio clips: 16-bit samples with a name, mono (the effects) or stereo with
// the channels interleaved (the music). A long clip may instead be made as it
// plays, on a worker thread, and never held whole (clip_stream.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class ClipStream;

struct AudioClip {
    std::string name;
    int rate = 44100;
    int channels = 1;  // 1 or 2
    std::vector<int16_t> samples;
    // Set for a clip made as it plays: its samples come from there, not
    // from `samples`.
    std::shared_ptr<ClipStream> stream;
    // Takes of the same sound (a call made two or three ways): played as a
    // one-shot, the clip sounds as one of them, never the one before.
    std::vector<std::shared_ptr<const AudioClip>> variants;
    // Decibels the sources that duck (the music, source.h) go down while
    // this clip plays as a one-shot: a jingle heard over the music.
    float duck_db = 0;
    size_t frames() const;  // samples a channel
    float length() const { return rate > 0 ? float(frames()) / float(rate) : 0.0f; }
};
using Clip = std::shared_ptr<const AudioClip>;

// A clip of silence, for scenes whose sounds are made later.
Clip silent_clip(const std::string& name, float seconds);

}  // namespace eng
