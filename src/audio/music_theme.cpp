#include "audio/music_theme.h"

#include "audio/sound_manager.h"

void MusicTheme::on_start() {
    SoundManager* sm = SoundManager::Instance.get();
    if (!sm || !music) return;
    eng::AudioSource* source = sm->musicSource.get();
    // Music that was stopped stays stopped; the same tune plays on.
    if (!source || !source->clip || source->clip == music) return;
    sm->musicPlaces[source->clip->name] = source->position();
    source->crossfade(music, kMusicCrossfade, sm->musicPlaces[music->name]);
}
