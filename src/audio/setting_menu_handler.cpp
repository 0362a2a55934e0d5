/*
 * Links the two volume sliders to the stored settings and the live audio. Showing the panel moves
 * the sliders, whose change bindings then run the same code as a drag by the player.
 */
#include "audio/setting_menu_handler.h"

#include "audio/pb_game_audio_manager.h"
#include "engine/audio/audio.h"
#include "progress/keys.h"

void settingMenuHandler::on_enable() {
    // Setting a slider runs its change binding, which applies the volume.
    Sound->set_value(chosen_volume(keys::PBGameSoundStore, 1.0f));
    Music->set_value(chosen_volume(keys::PBGameMusicStore, 0.6f));
    progress::write(keys::FirstTimePlay, 1);
}

void settingMenuHandler::ChangeSound(const eng::Slider& slider) {
    const float v = slider.value();
    eng::audio().set_listener_volume(v);
    progress::write(keys::PBGameSoundStore, v);
    if (PB_GameAudioManager* m = PB_GameAudioManager::_instance.get()) m->SetSoundVolume(v);
}

void settingMenuHandler::ChangeMusic(const eng::Slider& slider) {
    const float v = slider.value();
    // The source is set here because SetMusicVolume only records and announces, and the manager
    // may be absent.
    apply_music_volume(v);
    progress::write(keys::PBGameMusicStore, v);
    if (PB_GameAudioManager* m = PB_GameAudioManager::_instance.get()) m->SetMusicVolume(v);
}
