/*
 * Builds the sound objects and text labels that scenes share. The three sources are children of
 * the manager's root and are handed to it by pointer, while the music clip goes both to its source
 * and to a separate MusicTheme object.
 */
#include "scenes/common.h"

#include "audio/music_theme.h"
#include "audio/sound_manager.h"
#include "engine/audio/listener.h"
#include "engine/audio/source.h"
#include "scenes/clip_library.h"

eng::Object* build_sound_manager(eng::Scene& s, const std::string& tune) {
    eng::Object* root = s.create("SoundManager");
    auto source = [&](const char* name) {
        eng::Object* o = s.create(name, root);
        return o->add<eng::AudioSource>();
    };
    eng::AudioSource* music = source("Music");
    // "menu" asks for "music-menu"; a tune with no such clip gets a logged 0.2 s silence, looped.
    music->clip = game_clip("music-" + tune);
    music->loop = true;
    music->play_on_start = true;  // nothing in the game starts the music
    music->ducks = true;          // under the level-complete jingle
    eng::AudioSource* sound = source("Sound");
    eng::AudioSource* end = source("LevelEnd");
    root->add<eng::AudioListener>();
    SoundManager* sm = root->add<SoundManager>();
    sm->musicSource = music;
    sm->soundSource = sound;
    sm->levelEndSound = end;
    sm->btnClick = game_clip("click");
    // Apart from the manager, which a later scene's copy of it destroys.
    s.create("MusicTheme")->add<MusicTheme>()->music = music->clip;
    return root;
}

// Sets only the words; the label's other text settings keep their defaults until the caller
// changes them.
eng::Text* make_label(eng::Scene& s, eng::Object* parent, const std::string& name,
                      const std::string& text) {
    eng::Object* o = s.create(name, parent);
    eng::Text* t = o->add<eng::Text>();
    t->text = text;
    return t;
}
