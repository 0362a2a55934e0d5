// The persistent sound manager: effects, a looped effect, the level-end
// jingle and the music, on three sources of its own. The first one created
// lives for the whole run; a later copy destroys itself. Every button a
// player taps clicks through it, unless the button's own actions click.
#pragma once

#include <map>
#include <string>

#include "engine/audio/clip.h"
#include "engine/audio/source.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/button.h"

// Seconds over which one scene's tune hands over to the next.
inline constexpr float kMusicCrossfade = 0.75f;

class SoundManager : public eng::ComponentOf<SoundManager> {
  public:
    static eng::Ref<SoundManager> Instance;

    eng::Ref<eng::AudioSource> musicSource;
    eng::Ref<eng::AudioSource> soundSource;
    eng::Ref<eng::AudioSource> levelEndSound;
    eng::Clip btnClick;
    // Where each tune was left, by clip name, seconds in: a scene's tune
    // picks up there when the player comes back to it.
    std::map<std::string, float> musicPlaces;

    void PlayOneShot(const eng::Clip& clip);
    // The same, heard from `at` in the level: panned, and fading with distance.
    void PlayOneShotAt(const eng::Clip& clip, eng::Vec3 at);
    void PlayBreakSound();
    void PlayBreakSound(eng::Vec3 at);
    void PlayBtnClickSound();
    void PlayLoop(const eng::Clip& clip);
    void StopLoop();
    void PlayMusic(const eng::Clip& clip);
    void StopMusic();
    void MuteMusic(bool mute);
    void PlayLevelEndSound(const eng::Clip& clip);
    void StopLevelEndSound();
    void PlayAllAudio();
    void StopAllAudio();
    void EnableAudioListener(bool enabled);

    void on_create() override;
    void on_destroy() override;

  private:
    void ClickFor(const eng::Button& b);
    int clicked_ = -1;
    void SetAllMuted(bool muted);
    const eng::Clip* PickBreakSound() const;
};
