// An audio source component: one current clip, plus one-shots mixed over it.
#pragma once

#include <optional>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class AudioSource : public ComponentOf<AudioSource> {
  public:
    Clip clip;
    bool loop = false;
    bool play_on_start = false;
    // Goes down under a clip that ducks (clip.h), and back up after it.
    bool ducks = false;

    void play();
    void stop();
    // Plays `c` once over whatever plays; the current clip stays as it is.
    void play_one_shot(const Clip& c, float volume_scale = 1.0f);
    // The same, heard from `at` in the world: panned and fading with distance
    // from the listener (listener.h). The source's own volume and mute apply.
    void play_at(const Clip& c, Vec3 at, float volume_scale = 1.0f);
    bool is_playing() const { return playing_; }
    float position() const { return pos_; }

    bool mute() const { return mute_; }
    void set_mute(bool m);
    float volume() const { return volume_; }
    void set_volume(float v);

    void on_start() override;
    void on_update() override;
    void on_disable() override;

  private:
    float gain() const { return mute_ ? 0.0f : volume_ * duck_gain_; }
    void shoot(const Clip& c, float volume_scale, std::optional<Vec3> at);
    bool mute_ = false;
    float volume_ = 1;
    float duck_gain_ = 1;
    bool playing_ = false;
    float pos_ = 0;
    int voice_ = -1;
    struct Shot {
        int voice;
        float left, scale;
    };
    std::vector<Shot> shots_;
};

}  // namespace eng
