// The audio system: the output device, the global listener volume and the
// audio listeners. Sources and listeners are components (source.h, listener.h).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/device.h"

namespace eng {

class Audio {
  public:
    explicit Audio(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *device_; }
    // The recording device, when that is what plays (headless, tests).
    RecordingDevice* recording() { return dynamic_cast<RecordingDevice*>(device_.get()); }

    float listener_volume() const { return volume_; }
    void set_listener_volume(float v);
    // Nothing is heard while no listener is enabled.
    void listener_enabled(int delta);

    // The take of `clip` to play now: the clip itself when it has no
    // variants, else one of them other than the last it played. The choice
    // has random numbers of its own, so the game's seeded ones are untouched.
    Clip take(const Clip& clip);

    // Sources that duck go `db` down for `seconds` from now (real time),
    // gliding down and back up in a tenth of a second.
    void duck(float db, float seconds);
    // The gain of a ducking source at this moment: 1 when nothing ducks it.
    float duck_gain() const;

    // Starts and stops voices on the device for the audio sources, keeping
    // what each one plays: what is heard now, for captions.
    int play(const Clip& clip, float gain, bool loop, const std::string& source,
             std::optional<Vec3> at, float from = 0);
    void stop(int voice);
    struct Heard {
        int voice;
        std::string clip;  // the clip's name (a take's is its sound's)
        double until;      // real time it ends; infinity while it loops
    };
    // The voices playing now, oldest first: not yet at their end nor stopped.
    // Read every frame, so it is kept, not made.
    const std::vector<Heard>& heard();

    // The gain of a one-shot that starts now: 4.4 dB down for each other one
    // that started within the last 50 ms anywhere, so that a pile of them
    // (a stack of breakables falling in one long frame) stays under full scale.
    float pile_gain();

  private:
    void apply();
    std::unique_ptr<AudioDevice> device_;
    float volume_ = 1;
    int listeners_ = 0;
    std::minstd_rand takes_random_{20240611u};
    std::map<const AudioClip*, size_t> last_take_;
    float duck_db_ = 0;
    double duck_from_ = 0, duck_until_ = 0;
    std::vector<Heard> heard_;
    double starts_[16] = {};  // the last one-shots' start times, a ring
    size_t next_start_ = 0;
};

Audio& audio();

}  // namespace eng
