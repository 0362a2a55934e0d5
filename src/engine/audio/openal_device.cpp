// OpenAL Soft output. Each voice is an OpenAL source; finished voices are
// reclaimed when a new one starts. Buffers are made once per clip. A clip
// made as it plays (the music) streams: each voice of it has a reader that
// renders a couple of seconds ahead on a worker thread (clip_stream.h), and a
// feeder thread queues what is made on the source, coming round to the start
// for a loop, so that it wraps seamlessly and is never held whole.
// The effects also sound in a small room (OpenAL Soft's reverb), which
// spreads them over both sides as a room does; the music has its own.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

#include "engine/audio/clip_stream.h"
#include "engine/audio/device.h"
#include "engine/log.h"

namespace eng {
namespace {

// Room for a few sounds at once before the limiter has to act: every voice
// is mixed 1.9 dB down, and OpenAL Soft's own limiter guards full scale.
constexpr float kHeadroom = 0.8f;
// A one-shot varies a little from play to play, so that a run of breaks does
// not sound like a machine; its own random numbers leave the game's alone.
constexpr float kPitchSpread = 0.04f, kGainSpread = 0.15f;

// A sound in the world is at full level as far off as the dog is from the
// level camera (5.5 m behind it), then fades: to 0.4 at 12 m and 0.2 at the
// far end of a 20 m room, and no further beyond 30 m, so that nothing in
// the room goes quite silent.
constexpr float kReferenceDistance = 6.0f, kRolloff = 1.5f, kMaxDistance = 30.0f;

// The room: a short, soft reverb, well under the sound itself.
constexpr float kRoomDecay = 0.9f, kRoomGain = 0.5f;

constexpr int kStreamBuffers = 8;
constexpr size_t kStreamChunk = 8192;  // samples a buffer; eight hold 0.74 s of stereo

class OpenAlDevice : public AudioDevice {
  public:
    OpenAlDevice(ALCdevice* dev, ALCcontext* ctx) : dev_(dev), ctx_(ctx) {
        make_room();
        feeder_ = std::thread([this] { feed_loop(); });
    }
    ~OpenAlDevice() override {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        wake_.notify_all();
        feeder_.join();
        for (auto& [id, src] : voices_) drop(id, src);
        for (auto& [clip, buf] : buffers_) alDeleteBuffers(1, &buf);
        if (slot_) alDeleteAuxiliaryEffectSlots(1, &slot_);
        if (effect_) alDeleteEffects(1, &effect_);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(ctx_);
        alcCloseDevice(dev_);
    }

    int play(const Clip& clip, float gain, bool loop, const std::string&, std::optional<Vec3> at,
             float from) override {
        std::lock_guard lock(mutex_);
        reclaim();
        if (!clip || clip->frames() == 0) return -1;
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) return -1;
        if (!loop) {
            std::uniform_real_distribution<float> spread(-1, 1);
            alSourcef(src, AL_PITCH, 1 + kPitchSpread * spread(random_));
            gain *= 1 - kGainSpread * 0.5f * (1 + spread(random_));
        }
        alSourcef(src, AL_GAIN, gain);
        if (slot_ && clip->channels == 1)
            alSource3i(src, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(slot_), 0, AL_FILTER_NULL);
        if (at) {
            alSourcei(src, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(src, AL_POSITION, at->x, at->y, at->z);
            alSourcef(src, AL_REFERENCE_DISTANCE, kReferenceDistance);
            alSourcef(src, AL_ROLLOFF_FACTOR, kRolloff);
            alSourcef(src, AL_MAX_DISTANCE, kMaxDistance);
        } else {
            // At the listener itself: no panning, no distance.
            alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(src, AL_POSITION, 0, 0, 0);
        }
        voices_[++next_] = src;
        const size_t first =
            std::min(clip->frames() - 1, size_t(std::max(0.0f, from) * float(clip->rate)));
        if (clip->stream) {
            Stream& s = streams_[next_];
            s.clip = clip;
            s.reader = std::make_unique<ClipReader>(
                clip->stream, first * size_t(std::max(1, clip->channels)), loop);
            alGenBuffers(kStreamBuffers, s.all.data());
            s.free = s.all;
            s.free_count = kStreamBuffers;
            refill(src, s);
        } else {
            alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer(clip)));
            alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
            alSourcei(src, AL_SAMPLE_OFFSET, static_cast<ALint>(first));
            alSourcePlay(src);
        }
        return next_;
    }

    void stop(int voice) override {
        std::lock_guard lock(mutex_);
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        drop(it->first, it->second);
        voices_.erase(it);
    }

    void set_gain(int voice, float gain) override {
        std::lock_guard lock(mutex_);
        auto it = voices_.find(voice);
        if (it != voices_.end()) alSourcef(it->second, AL_GAIN, gain);
    }

    void set_listener_gain(float gain) override {
        std::lock_guard lock(mutex_);
        alListenerf(AL_GAIN, gain * kHeadroom);
    }

    // OpenAL's axes turn the same way as the renderer's (right is forward
    // crossed with up), so world vectors go in as they are.
    void set_listener_pose(Vec3 p, Vec3 f, Vec3 u) override {
        std::lock_guard lock(mutex_);
        alListener3f(AL_POSITION, p.x, p.y, p.z);
        const ALfloat orientation[] = {f.x, f.y, f.z, u.x, u.y, u.z};
        alListenerfv(AL_ORIENTATION, orientation);
    }

  private:
    // Without room for it on the device, the effects play dry.
    void make_room() {
        alGetError();
        alGenEffects(1, &effect_);
        alEffecti(effect_, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
        alEffectf(effect_, AL_REVERB_DECAY_TIME, kRoomDecay);
        alEffectf(effect_, AL_REVERB_GAIN, kRoomGain);
        // Mostly the diffuse tail, which differs left and right, over the
        // first reflections, which come back from where the sound was.
        alEffectf(effect_, AL_REVERB_REFLECTIONS_GAIN, 0.3f);
        alEffectf(effect_, AL_REVERB_LATE_REVERB_GAIN, 2.5f);
        alGenAuxiliaryEffectSlots(1, &slot_);
        alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect_));
        if (alGetError() == AL_NO_ERROR) return;
        if (slot_) alDeleteAuxiliaryEffectSlots(1, &slot_);
        if (effect_) alDeleteEffects(1, &effect_);
        slot_ = effect_ = 0;
        alGetError();
    }

    struct Stream {
        Clip clip;
        std::unique_ptr<ClipReader> reader;
        std::array<ALuint, kStreamBuffers> free{};
        int free_count = 0;
        std::array<ALuint, kStreamBuffers> all{};
    };

    // A stereo clip plays its own left and right, unpanned: the music.
    static ALenum format(const AudioClip& c) {
        return c.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    }

    ALuint buffer(const Clip& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end()) return it->second;
        ALuint buf = 0;
        alGenBuffers(1, &buf);
        alBufferData(buf, format(*clip), clip->samples.data(),
                     static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->rate);
        held_.push_back(clip);  // keep the samples alive as long as the buffer
        buffers_[clip.get()] = buf;
        return buf;
    }

    // Takes back the buffers the source has played and queues what is made
    // next; starts the source again if it ran dry while the clip was made.
    void refill(ALuint src, Stream& s) {
        ALint done = 0;
        alGetSourcei(src, AL_BUFFERS_PROCESSED, &done);
        while (done-- > 0) {
            ALuint b = 0;
            alSourceUnqueueBuffers(src, 1, &b);
            s.free[size_t(s.free_count++)] = b;
        }
        // Whole frames only: the reader hands on a stereo clip's left and
        // right together. A voice started far into a tune waits for it.
        while (s.free_count > 0) {
            const size_t n = s.reader->read(chunk_.data(), chunk_.size());
            if (n == 0) break;
            const ALuint b = s.free[size_t(--s.free_count)];
            alBufferData(b, format(*s.clip), chunk_.data(),
                         static_cast<ALsizei>(n * sizeof(int16_t)), s.clip->rate);
            alSourceQueueBuffers(src, 1, &b);
        }
        ALint state = 0, queued = 0;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        alGetSourcei(src, AL_BUFFERS_QUEUED, &queued);
        if (state != AL_PLAYING && state != AL_PAUSED && queued > 0) alSourcePlay(src);
    }

    bool finished(int id, ALuint src) {
        ALint state = 0;
        alGetSourcei(src, AL_SOURCE_STATE, &state);
        auto s = streams_.find(id);
        if (s == streams_.end()) return state == AL_STOPPED;
        // A stream is done once it has queued its last sample and played it.
        return s->second.reader->done() && state == AL_STOPPED;
    }

    void drop(int id, ALuint src) {
        alSourceStop(src);
        alSourcei(src, AL_BUFFER, 0);
        alDeleteSources(1, &src);
        auto s = streams_.find(id);
        if (s == streams_.end()) return;
        // Every buffer is off the source now, queued or not.
        alDeleteBuffers(kStreamBuffers, s->second.all.data());
        streams_.erase(s);
    }

    void reclaim() {
        for (auto it = voices_.begin(); it != voices_.end();) {
            if (finished(it->first, it->second)) {
                drop(it->first, it->second);
                it = voices_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void feed_loop() {
        std::unique_lock lock(mutex_);
        while (!closing_) {
            for (auto& [id, s] : streams_) refill(voices_[id], s);
            wake_.wait_for(lock, std::chrono::milliseconds(40));
        }
    }

    ALCdevice* dev_;
    ALCcontext* ctx_;
    ALuint effect_ = 0, slot_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool closing_ = false;
    std::thread feeder_;
    std::map<int, ALuint> voices_;
    std::map<int, Stream> streams_;
    std::array<int16_t, kStreamChunk> chunk_{};
    std::map<const AudioClip*, ALuint> buffers_;
    std::vector<Clip> held_;
    std::minstd_rand random_{20240611u};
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
    // OpenAL Soft's limiter keeps the mix off full scale whatever plays.
    // Each voice feeds one effect at most: the room.
    const ALCint attrs[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, ALC_MAX_AUXILIARY_SENDS, 1, 0};
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        log("audio: the sound device refused a context; playing silently");
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(dev, ctx);
}

}  // namespace eng
