/*
 * Keeps one sound manager alive across scene loads and plays effects, music and the level-end
 * sound through separate sources. The first instance claims Instance and listens for button
 * clicks; a later copy destroys itself before connecting. Mute state and clips stay on the sources
 * between calls, so the order of play, stop and mute calls decides what is heard next.
 */
#include "audio/sound_manager.h"

#include <set>
#include <string>

#include "engine/audio/listener.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "level/gameplay_handler.h"

eng::Ref<SoundManager> SoundManager::Instance;

void SoundManager::on_create() {
    if (!Instance) {
        Instance = this;
    } else if (Instance.get() != this) {
        // Switched off at once, before its sources start: the copy's music
        // would otherwise sound for a frame, at full volume, over the music
        // the player set.
        object()->set_active(false);
        eng::destroy(object());
        return;
    }
    eng::scene().keep_on_load(object());
    // The handler captures nothing and looks Instance up at each click, so it does nothing when
    // there is no manager.
    clicked_ = eng::Button::clicked.connect([](eng::Button& b) {
        if (SoundManager* sm = Instance.get()) sm->ClickFor(b);
    });
}

void SoundManager::on_destroy() {
    if (clicked_ >= 0) eng::Button::clicked.disconnect(clicked_);
    // A negative id means no connection, so a second call would not disconnect again.
    clicked_ = -1;
}

void SoundManager::ClickFor(const eng::Button& b) {
    // The actions that play the click already.
    static const std::set<std::string> clicks = {"SoundManager.PlayBtnClickSound",
                                                 "CoinsManagerScript.ButtonClick"};
    // Read in place: a tap in play (the bot's jump) makes nothing on the heap.
    for (const eng::Action& a : *b.on_click)
        if (clicks.count(a.name)) return;
    PlayBtnClickSound();
}

void SoundManager::PlayOneShot(const eng::Clip& clip) { soundSource->play_one_shot(clip); }

void SoundManager::PlayOneShotAt(const eng::Clip& clip, eng::Vec3 at) {
    soundSource->play_at(clip, at);
}

// The pointer leads into the handler's own breakinSounds, so it is for immediate use, as in both
// PlayBreakSound overloads; null means play nothing.
const eng::Clip* SoundManager::PickBreakSound() const {
    Gameplay_Handler* gh = Gameplay_Handler::_instance.get();
    // The scene is expected to give at least one break sound; without one, silence.
    if (!gh || gh->breakinSounds.empty()) return nullptr;
    const int i = eng::random().range(0, int(gh->breakinSounds.size()));
    return &gh->breakinSounds[size_t(i)];
}

void SoundManager::PlayBreakSound() {
    if (const eng::Clip* c = PickBreakSound()) PlayOneShot(*c);
}

void SoundManager::PlayBreakSound(eng::Vec3 at) {
    if (const eng::Clip* c = PickBreakSound()) PlayOneShotAt(*c, at);
}

void SoundManager::PlayBtnClickSound() {
    if (soundSource) PlayOneShot(btnClick);
}

void SoundManager::PlayLoop(const eng::Clip& clip) {
    soundSource->clip = clip;
    soundSource->play();
}

void SoundManager::StopLoop() {
    soundSource->stop();
    soundSource->clip = nullptr;
}

void SoundManager::PlayMusic(const eng::Clip& clip) {
    // PlayLevelEndSound leaves this source muted and StopLevelEndSound does not lift that, so new
    // music has to unmute it.
    musicSource->set_mute(false);
    musicSource->clip = clip;
    musicSource->play();
}

void SoundManager::StopMusic() {
    // The empty clip is what MusicTheme::on_start tests: with none set, a new scene's tune does
    // not start. MuteMusic keeps the clip, so tunes still change while muted.
    musicSource->clip = nullptr;
    musicSource->stop();
}

void SoundManager::MuteMusic(bool mute) { musicSource->set_mute(mute); }

void SoundManager::PlayLevelEndSound(const eng::Clip& clip) {
    musicSource->set_mute(true);
    levelEndSound->set_mute(false);
    levelEndSound->clip = clip;
    levelEndSound->play();
}

void SoundManager::StopLevelEndSound() {
    levelEndSound->clip = nullptr;
    levelEndSound->stop();
}

void SoundManager::SetAllMuted(bool muted) {
    for (eng::AudioSource* s : eng::scene().find_all<eng::AudioSource>()) {
        // Inactive sources are skipped, but the manager's own three are set by name whenever at
        // least one active source is found.
        if (!s->active_and_enabled()) continue;
        s->set_mute(muted);
        musicSource->set_mute(muted);
        soundSource->set_mute(muted);
        levelEndSound->set_mute(muted);
    }
}

void SoundManager::PlayAllAudio() { SetAllMuted(false); }
void SoundManager::StopAllAudio() { SetAllMuted(true); }

void SoundManager::EnableAudioListener(bool enabled) {
    for (eng::AudioListener* l : eng::scene().find_all<eng::AudioListener>())
        if (l->object()->active_in_hierarchy()) l->set_enabled(enabled);
}
