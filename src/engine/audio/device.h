// Where sound goes: OpenAL Soft on a desktop, or a recording device for
// headless runs and tests, which keeps a list of everything that played.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/math.h"

namespace eng {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Starts a voice, `from` seconds into the clip; `source` names the
    // audio source for the record. A voice with a place in the world is
    // heard from there, panned and fading with distance; one without sounds
    // in the middle of the head.
    virtual int play(const Clip& clip, float gain, bool loop, const std::string& source,
                     std::optional<Vec3> at, float from = 0) = 0;
    virtual void stop(int voice) = 0;
    virtual void set_gain(int voice, float gain) = 0;
    virtual void set_listener_gain(float gain) = 0;
    // Where the listener stands and which way it faces, in world space.
    virtual void set_listener_pose(Vec3 position, Vec3 forward, Vec3 up) = 0;
};

struct PlayedSound {
    std::string source;
    std::string clip;
    bool loop;
    float gain;
    std::optional<Vec3> at;  // unset for a voice heard in the head
    float from = 0;          // seconds into the clip
};

struct ListenerPose {
    Vec3 position{0}, forward{0, 0, 1}, up{0, 1, 0};
};

class RecordingDevice : public AudioDevice {
  public:
    int play(const Clip& clip, float gain, bool loop, const std::string& source,
             std::optional<Vec3> at, float from = 0) override;
    void stop(int) override {}
    void set_gain(int voice, float g) override { gains[voice] = g; }
    void set_listener_gain(float g) override { listener_gain = g; }
    void set_listener_pose(Vec3 p, Vec3 f, Vec3 u) override { listener = {p, f, u}; }

    std::vector<PlayedSound> played;
    std::map<int, float> gains;  // each voice's gain as last set
    float listener_gain = 1;
    ListenerPose listener;

  private:
    int next_ = 0;
};

// OpenAL Soft on the default device; null when no device can be opened.
std::unique_ptr<AudioDevice> open_openal_device();

}  // namespace eng
