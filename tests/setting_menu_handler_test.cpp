// The settings panel: what its sliders show when it opens, and what moving
// them applies and stores.
#include "audio/setting_menu_handler.h"

#include <gtest/gtest.h>

#include "audio/pb_game_audio_manager.h"
#include "audio/sound_manager.h"
#include "scenes/common.h"
#include "support/test_support.h"

namespace {

// Tests call start() to build a scene with the panel closed, then open it with set_active(true),
// so they can check what holds before the opening as well as after it.
class SettingsPanelTest : public ::testing::Test {
  protected:
    std::unique_ptr<eng::Engine> engine;
    eng::Object* panel = nullptr;
    eng::Slider *sound = nullptr, *music = nullptr;
    // Set by a start() that includes the manager; tests that leave it out must not use it.
    PB_GameAudioManager* manager = nullptr;

    // The menu's pieces; `with_manager` false leaves the audio settings
    // manager out, as a scene started straight at the panel might.
    void start(eng::SettingValues stored, bool with_manager = true) {
        // The old engine goes before the new one is built, because SoundManager::Instance is
        // static and a second start() in one test should not have two scenes alive. Pointers into
        // the old scene dangle from here until they are set again below.
        engine.reset();
        engine = make_test_engine(std::move(stored));
        eng::Scene& s = engine->scene;
        s.begin_build();
        build_sound_manager(s);
        if (with_manager) {
            manager = s.create("AudioSettings")->add<PB_GameAudioManager>();
            // These differ from the 1.0 and 0.6 that the panel falls back to, so a test can tell
            // whose defaults it sees.
            manager->SoundPercentage = 0.7f;
            manager->MusicPercenetage = 0.3f;
        }
        panel = s.create("SettingsPanel");
        // Closed before the handler is added, so that building the scene and running its first
        // frame do not count as an opening.
        panel->set_active(false);
        auto* h = panel->add<settingMenuHandler>();
        sound = s.create("Sound", panel)->add<eng::Slider>();
        music = s.create("Music", panel)->add<eng::Slider>();
        h->Sound = sound;
        h->Music = music;
        // The callbacks check this reference before calling the handler. They ignore the float
        // they receive and pass the slider itself.
        eng::Ref<settingMenuHandler> ref = h;
        sound->add_action("settingMenuHandler.ChangeSound", [ref, this](float) {
            if (ref) ref->ChangeSound(*sound);
        });
        music->add_action("settingMenuHandler.ChangeMusic", [ref, this](float) {
            if (ref) ref->ChangeMusic(*music);
        });
        s.end_build();
        // After this frame the manager's defaults are already stored and applied, before any test
        // opens the panel.
        run_frames(*engine, 1);
    }
    // The panel is already active when this is called, so it has to be closed first for the
    // activation to be a new opening.
    void reopen() {
        panel->set_active(false);
        panel->set_active(true);
    }
    float stored(const char* key) { return engine->settings->get_float(key); }
    // Reads the playing source, so it shows what was applied, not what a slider or the store says.
    float music_volume() { return SoundManager::Instance->musicSource->volume(); }
};

TEST_F(SettingsPanelTest, TheFirstOpeningWithNothingChosenShowsAndStoresTheDefaults) {
    start({}, false);
    panel->set_active(true);
    EXPECT_FLOAT_EQ(sound->value(), 1.0f);
    EXPECT_FLOAT_EQ(music->value(), 0.6f);
    EXPECT_FLOAT_EQ(stored("PBGameSoundStore"), 1.0f);
    EXPECT_FLOAT_EQ(stored("PBGameMusicStore"), 0.6f);
    EXPECT_EQ(engine->settings->get_int("FirstTimePlay"), 1);
    EXPECT_FLOAT_EQ(music_volume(), 0.6f);  // applied through the slider's binding
}

TEST_F(SettingsPanelTest, TheFirstOpeningAfterTheManagerStoredItsDefaultsShowsThose) {
    start({});
    panel->set_active(true);
    EXPECT_FLOAT_EQ(sound->value(), 0.7f);
    EXPECT_FLOAT_EQ(music->value(), 0.3f);
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.3f);
}

TEST_F(SettingsPanelTest, MovingTheSlidersAppliesAndStoresAtOnce) {
    start({});
    panel->set_active(true);
    sound->drag(0.5f);
    music->drag(0.25f);
    EXPECT_FLOAT_EQ(engine->audio->listener_volume(), 0.5f);
    EXPECT_FLOAT_EQ(stored("PBGameSoundStore"), 0.5f);
    EXPECT_FLOAT_EQ(manager->GetSoundVolume(), 0.5f);
    EXPECT_FLOAT_EQ(music_volume(), 0.25f);
    EXPECT_FLOAT_EQ(stored("PBGameMusicStore"), 0.25f);
    EXPECT_FLOAT_EQ(manager->GetMusicVolume(), 0.25f);
}

TEST_F(SettingsPanelTest, OnceOpenedAZeroIsARealVolume) {
    start({});
    // This first opening has to come before the drags. An absent float also reads as 0.0, so the
    // value alone cannot tell a muted volume from one that was not chosen.
    panel->set_active(true);
    music->drag(0.0f);
    sound->drag(0.0f);
    reopen();
    EXPECT_FLOAT_EQ(music->value(), 0.0f);
    EXPECT_FLOAT_EQ(sound->value(), 0.0f);
    EXPECT_FLOAT_EQ(stored("PBGameMusicStore"), 0.0f);
    EXPECT_FLOAT_EQ(engine->audio->listener_volume(), 0.0f);
}

TEST_F(SettingsPanelTest, AVolumeDraggedToZeroStaysMutedAfterARestart) {
    start({});
    panel->set_active(true);
    music->drag(0.0f);
    sound->drag(0.4f);
    // Taken before start() destroys the engine that holds the settings; a new engine over the same
    // values plays the part of a restart.
    eng::SettingValues kept = engine->settings->all();
    start(std::move(kept));
    // The panel is still closed here, so the stored zero must have been applied without it.
    EXPECT_FLOAT_EQ(music_volume(), 0.0f);
    EXPECT_FLOAT_EQ(engine->audio->listener_volume(), 0.4f);
    panel->set_active(true);
    EXPECT_FLOAT_EQ(music->value(), 0.0f);
    EXPECT_FLOAT_EQ(music_volume(), 0.0f);
}

TEST_F(SettingsPanelTest, AFreshInstallPlaysTheMusicAtTheVolumeItStores) {
    start({});
    EXPECT_FLOAT_EQ(stored("PBGameMusicStore"), 0.3f);
    EXPECT_FLOAT_EQ(music_volume(), 0.3f);
}

TEST_F(SettingsPanelTest, WithoutAManagerTheSlidersStillApplyAndStore) {
    // With FirstTimePlay already 1 this is not a first opening, yet no volume is stored and no
    // manager is there to help.
    start({{"FirstTimePlay", int_value(1)}}, false);
    panel->set_active(true);
    sound->drag(0.4f);
    EXPECT_FLOAT_EQ(engine->audio->listener_volume(), 0.4f);
    EXPECT_FLOAT_EQ(stored("PBGameSoundStore"), 0.4f);
}

}  // namespace
