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
    // Makes `c` the current clip and plays it from `from` seconds in, fading
    // it in over `seconds` while what played fades out: one tune handing
    // over to the next without a cut.
    void crossfade(const Clip& c, float seconds, float from = 0);
    // Plays `c` once over whatever plays; the current clip stays as it is.
    // Several at one moment (a stack falling at once) are taken down a
    // little each, so that their sum stays clear of full scale.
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
    // Before any fade in or out.
    float base_gain() const { return mute_ ? 0.0f : volume_ * duck_gain_; }
    float gain() const {
        return fade_in_total_ > 0 ? base_gain() * (1 - fade_in_left_ / fade_in_total_)
                                  : base_gain();
    }
    void push_gains();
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
    float fade_in_left_ = 0, fade_in_total_ = 0;
    struct Fading {
        int voice;
        float left, total;
    };
    std::vector<Fading> fading_;  // voices of clips that played before, on their way out
};

}  // namespace eng
