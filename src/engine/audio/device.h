// Where sound goes: OpenAL Soft on a desktop, or a recording device for
// headless runs and tests, which keeps a list of everything that played.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip.h"

namespace eng {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Starts a voice; `source` names the audio source for the record.
    virtual int play(const Clip& clip, float gain, bool loop, const std::string& source) = 0;
    virtual void stop(int voice) = 0;
    virtual void set_gain(int voice, float gain) = 0;
    virtual void set_listener_gain(float gain) = 0;
};

struct PlayedSound {
    std::string source;
    std::string clip;
    bool loop;
    float gain;
};

class RecordingDevice : public AudioDevice {
  public:
    int play(const Clip& clip, float gain, bool loop, const std::string& source) override;
    void stop(int) override {}
    void set_gain(int, float) override {}
    void set_listener_gain(float g) override { listener_gain = g; }

    std::vector<PlayedSound> played;
    float listener_gain = 1;

  private:
    int next_ = 0;
};

// OpenAL Soft on the default device; null when no device can be opened.
std::unique_ptr<AudioDevice> open_openal_device();

}  // namespace eng
