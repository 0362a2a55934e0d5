// The volumes the player chose, applied when the game starts. The effect
// volume is the audio listener's, so it scales every sound, music included;
// the music volume is that of the sound manager's music source. A stored 0
// is a muted volume. One manager lives for the whole run (a later copy
// destroys itself) and announces each change through two static events.
#pragma once

#include "engine/component.h"
#include "engine/signal.h"
#include "engine/ui/slider.h"
#include "progress/keys.h"

class PB_GameAudioManager : public eng::ComponentOf<PB_GameAudioManager> {
  public:
    using GameSoundAudioDelegate = eng::Signal<float>::Handler;
    using GameMusicAudioDelegate = eng::Signal<float>::Handler;

    static eng::Ref<PB_GameAudioManager> _instance;
    static eng::Signal<float> GameSoundAudioUpdate;  // the new effect volume
    static eng::Signal<float> GameMusicAudioUpdate;  // the new music volume

    // The current volumes; the scene's values are stored on a first start.
    float SoundPercentage = 1.0f;
    float MusicPercenetage = 0.6f;

    void SetSoundVolume(float a);
    // Records and announces; the music source is the caller's to set.
    void SetMusicVolume(float a);
    float GetSoundVolume() const { return SoundPercentage; }
    float GetMusicVolume() const { return MusicPercenetage; }
    // Free for binding: announce a slider's value (the effect one also
    // reaches the listener) and store nothing.
    void ChangeSound(const eng::Slider& slider);
    void ChangeMusic(const eng::Slider& slider);

    void on_create() override;
    void on_start() override;
};

// The sound manager's music source plays at `v`, when there is one.
void apply_music_volume(float v);
// The volume stored under `key`, 0 (muted) included; with none stored yet
// (a fresh install), `first`, which is stored at once.
float chosen_volume(const keys::FloatKey& key, float first);
