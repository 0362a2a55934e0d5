// OpenAL Soft output. Each voice is an OpenAL source; finished voices are
// reclaimed when a new one starts. Buffers are made once per clip.
#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <cstdlib>
#include <map>

#include "engine/audio/device.h"
#include "engine/log.h"

namespace eng {
namespace {

class OpenAlDevice : public AudioDevice {
  public:
    OpenAlDevice(ALCdevice* dev, ALCcontext* ctx) : dev_(dev), ctx_(ctx) {}
    ~OpenAlDevice() override {
        for (auto& [id, src] : voices_) alDeleteSources(1, &src);
        for (auto& [clip, buf] : buffers_) alDeleteBuffers(1, &buf);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(ctx_);
        alcCloseDevice(dev_);
    }

    int play(const Clip& clip, float gain, bool loop, const std::string&) override {
        reclaim();
        if (!clip || clip->samples.empty()) return -1;
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) return -1;
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer(clip)));
        alSourcef(src, AL_GAIN, gain);
        alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcePlay(src);
        voices_[++next_] = src;
        return next_;
    }

    void stop(int voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        voices_.erase(it);
    }

    void set_gain(int voice, float gain) override {
        auto it = voices_.find(voice);
        if (it != voices_.end()) alSourcef(it->second, AL_GAIN, gain);
    }

    void set_listener_gain(float gain) override { alListenerf(AL_GAIN, gain); }

  private:
    ALuint buffer(const Clip& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) return it->second;
        ALuint buf = 0;
        alGenBuffers(1, &buf);
        alBufferData(buf, AL_FORMAT_MONO16, clip->samples.data(),
                     static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->rate);
        held_.push_back(clip);  // keep the samples alive as long as the buffer
        buffers_[clip.get()] = buf;
        return buf;
    }

    void reclaim() {
        for (auto it = voices_.begin(); it != voices_.end();) {
            ALint state = 0;
            alGetSourcei(it->second, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED) {
                alDeleteSources(1, &it->second);
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
    }

    ALCdevice* dev_;
    ALCcontext* ctx_;
    std::map<int, ALuint> voices_;
    std::map<const AudioClip*, ALuint> buffers_;
    std::vector<Clip> held_;
    int next_ = 0;
};

}  // namespace

namespace {

// ALSA reports every step of a failed open on stderr, a dozen lines on a
// machine without a sound card; our own line below says all a player needs.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<AudioDevice> open_openal_device() {
    // OpenAL Soft loads the same libasound, so the handler covers its calls.
    snd_lib_error_set_handler(quiet_alsa);
    // OpenAL Soft's own error line says the same again; a level set by the
    // player is kept.
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        log("audio: no sound device could be opened; playing silently");
        return nullptr;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        log("audio: the sound device refused a context; playing silently");
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(dev, ctx);
}

}  // namespace eng
