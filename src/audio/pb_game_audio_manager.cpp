#include "audio/pb_game_audio_manager.h"

#include "audio/sound_manager.h"
#include "engine/audio/audio.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "progress/keys.h"

eng::Ref<PB_GameAudioManager> PB_GameAudioManager::_instance;
eng::Signal<float> PB_GameAudioManager::GameSoundAudioUpdate;
eng::Signal<float> PB_GameAudioManager::GameMusicAudioUpdate;

void apply_music_volume(float v) {
    if (SoundManager* sm = SoundManager::Instance.get())
        if (eng::AudioSource* music = sm->musicSource.get()) music->set_volume(v);
}

void PB_GameAudioManager::on_create() {
    if (!_instance) {
        _instance = this;
        eng::scene().keep_on_load(object());
    } else if (_instance.get() != this) {
        eng::destroy(object());
    }
}

float chosen_volume(const keys::FloatKey& key, float first) {
    if (eng::settings().has(key.name)) return progress::read(key);
    progress::write(key, first);
    return first;
}

void PB_GameAudioManager::on_start() {
    if (_instance.get() != this) return;  // a copy on its way out
    SetSoundVolume(chosen_volume(keys::PBGameSoundStore, SoundPercentage));
    const float music = chosen_volume(keys::PBGameMusicStore, MusicPercenetage);
    SetMusicVolume(music);
    // Otherwise the music would play at its source's own volume until the
    // settings panel is next opened: loud again for a player who turned it
    // down, and louder than the default a fresh install stores.
    apply_music_volume(music);
}

void PB_GameAudioManager::SetSoundVolume(float a) {
    SoundPercentage = a;
    eng::audio().set_listener_volume(a);
    GameSoundAudioUpdate.emit(a);
}

void PB_GameAudioManager::SetMusicVolume(float a) {
    MusicPercenetage = a;
    GameMusicAudioUpdate.emit(a);
}

// SoundPercentage stays as it was, so GetSoundVolume does not follow the slider.
void PB_GameAudioManager::ChangeSound(const eng::Slider& slider) {
    GameSoundAudioUpdate.emit(slider.value());
    eng::audio().set_listener_volume(slider.value());
}

void PB_GameAudioManager::ChangeMusic(const eng::Slider& slider) {
    GameMusicAudioUpdate.emit(slider.value());
}
