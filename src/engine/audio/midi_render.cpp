#include "engine/audio/midi_render.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/log.h"

namespace eng {
namespace {

void send(fluid_synth_t* s, const MidiEvent& e) {
    switch (e.kind) {
        case MidiEvent::Kind::Program:
            fluid_synth_program_change(s, e.channel, e.a);
            break;
        case MidiEvent::Kind::NoteOn:
            fluid_synth_noteon(s, e.channel, e.a, e.b);
            break;
        case MidiEvent::Kind::NoteOff:
            fluid_synth_noteoff(s, e.channel, e.a);
            break;
        case MidiEvent::Kind::Control:
            fluid_synth_cc(s, e.channel, e.a, e.b);
            break;
        case MidiEvent::Kind::Drums:
            fluid_synth_set_channel_type(s, e.channel, CHANNEL_TYPE_DRUM);
            fluid_synth_bank_select(s, e.channel, 128);
            fluid_synth_program_change(s, e.channel, 0);
            break;
        case MidiEvent::Kind::Release:
            fluid_synth_set_gen(s, e.channel, GEN_VOLENVRELEASE, float(e.b));
            break;
    }
}

// FluidSynth's own lines would go to the terminal, and a failed load says
// the same thing three times over. Its first error of a render is kept for
// our one line about it instead; a render runs on one thread start to end.
thread_local std::string first_error;
void quiet(int level, const char* message, void*) {
    if (level <= FLUID_ERR && first_error.empty() && message) first_error = message;
}

std::string why() { return first_error.empty() ? "" : " (" + first_error + ")"; }

constexpr int kVoices = 128;

}  // namespace

bool render_midi(const std::string& soundfont, std::vector<MidiEvent> events, double length,
                 int rate, float gain, const std::function<bool(const float*, size_t)>& sink) {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, quiet, nullptr);
    first_error.clear();
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> settings(
        new_fluid_settings(), delete_fluid_settings);
    if (!settings) return false;
    fluid_settings_setnum(settings.get(), "synth.sample-rate", double(rate));
    fluid_settings_setnum(settings.get(), "synth.gain", double(gain));
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    // Room for kVoices voices sounding at once (a note is one or two), made
    // up front: the busiest tune sounds some fifty. The synth's default of 256
    // takes a megabyte and a half more for nothing.
    fluid_settings_setint(settings.get(), "synth.polyphony", kVoices);
    // Only the instruments a tune uses are read from the soundfont: a tenth
    // of the time it takes to load it whole.
    fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> synth(
        new_fluid_synth(settings.get()), delete_fluid_synth);
    if (!synth || fluid_synth_sfload(synth.get(), soundfont.c_str(), 1) == FLUID_FAILED) {
        log("music: the soundfont " + soundfont + " could not be loaded" + why() +
            "; the music stays silent");
        return false;
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const MidiEvent& x, const MidiEvent& y) { return x.time < y.time; });
    const double from = events.empty() ? 0.0 : std::min(0.0, events.front().time);
    const long long first = std::llround(from * rate), last = std::llround(length * rate);
    constexpr int kBlock = 512;
    float left[kBlock], right[kBlock], both[2 * kBlock];
    size_t next = 0;
    bool crowded = false;
    for (long long at = first; at < last;) {
        while (next < events.size() && std::llround(events[next].time * rate) <= at)
            send(synth.get(), events[next++]);
        long long until = last;
        if (next < events.size()) until = std::min(until, std::llround(events[next].time * rate));
        const int n = int(std::clamp<long long>(until - at, 1, kBlock));
        fluid_synth_write_float(synth.get(), n, left, 0, 1, right, 0, 1);
        if (!crowded && fluid_synth_get_active_voice_count(synth.get()) >= kVoices) {
            crowded = true;
            log("music: " + std::to_string(kVoices) +
                " voices sound at once, all the synth has room for; later notes cut earlier "
                "ones short");
        }
        // Only what falls from time 0 on is kept.
        const long long keep_from = std::max<long long>(0, -at);
        if (keep_from < n) {
            for (int i = 0; i < n; ++i) {
                both[2 * i] = left[i];
                both[2 * i + 1] = right[i];
            }
            if (!sink(both + 2 * keep_from, size_t(n - keep_from))) return true;
        }
        at += n;
    }
    if (!first_error.empty()) log("music: fluidsynth reported a fault" + why());
    return true;
}

}  // namespace eng
