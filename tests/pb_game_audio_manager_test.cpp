// The audio settings manager: one for the whole run, and the stored volumes
// it applies when the game starts.
#include "audio/pb_game_audio_manager.h"

#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "scenes/common.h"
#include "support/test_support.h"

namespace {

// A scene with the sound manager and an audio settings manager whose scene
// defaults are 0.8 and 0.5, started on the given store.
struct Start {
    // The engine owns the scene and so the manager; the pointer below is only borrowed and is
    // valid while the engine lives.
    std::unique_ptr<eng::Engine> engine;
    PB_GameAudioManager* manager = nullptr;
    // The store is filled before anything is built, as the manager reads it when it starts. One
    // frame is run before a test looks at the volumes.
    explicit Start(eng::SettingValues stored) {
        engine = make_test_engine(std::move(stored));
        engine->scene.begin_build();
        build_sound_manager(engine->scene);
        manager = add_manager(engine->scene);
        engine->scene.end_build();
        run_frames(*engine, 1);
    }
    // Static, so that a scene builder can add a second manager without making another Start.
    static PB_GameAudioManager* add_manager(eng::Scene& s) {
        auto* m = s.create("AudioSettings")->add<PB_GameAudioManager>();
        m->SoundPercentage = 0.8f;
        m->MusicPercenetage = 0.5f;
        return m;
    }
    float stored(const char* key) { return engine->settings->get_float(key); }
    float listener() { return engine->audio->listener_volume(); }
    // Goes through the sound manager's global instance, so it needs the scene built by the
    // constructor.
    float music() { return SoundManager::Instance->musicSource->volume(); }
};

TEST(PB_GameAudioManagerTest, AFirstStartStoresTheSceneDefaultsAndPlaysAtThem) {
    Start s({});
    EXPECT_EQ(PB_GameAudioManager::_instance.get(), s.manager);
    EXPECT_FLOAT_EQ(s.stored("PBGameSoundStore"), 0.8f);
    EXPECT_FLOAT_EQ(s.stored("PBGameMusicStore"), 0.5f);
    // What is stored is what is heard, not the sources' own full volume.
    EXPECT_FLOAT_EQ(s.listener(), 0.8f);
    EXPECT_FLOAT_EQ(s.music(), 0.5f);
}

TEST(PB_GameAudioManagerTest, ALaterStartAppliesBothStoredVolumes) {
    std::vector<float> sound, music;
    // Connected before Start is made, because the announcements come while its constructor runs.
    const int a =
        PB_GameAudioManager::GameSoundAudioUpdate.connect([&](float v) { sound.push_back(v); });
    const int b =
        PB_GameAudioManager::GameMusicAudioUpdate.connect([&](float v) { music.push_back(v); });
    Start s({{"PBGameSoundStore", float_value(0.3f)}, {"PBGameMusicStore", float_value(0.2f)}});
    // The signals are static and outlive this test, while the handlers hold references to its
    // local vectors. Left connected, a later test would write into dead objects.
    PB_GameAudioManager::GameSoundAudioUpdate.disconnect(a);
    PB_GameAudioManager::GameMusicAudioUpdate.disconnect(b);
    EXPECT_FLOAT_EQ(s.listener(), 0.3f);
    EXPECT_FLOAT_EQ(s.manager->GetSoundVolume(), 0.3f);
    EXPECT_FLOAT_EQ(s.manager->GetMusicVolume(), 0.2f);
    // The music a player turned down stays down from the start.
    EXPECT_FLOAT_EQ(s.music(), 0.2f);
    // Comparing with a one-element vector also proves that each volume is announced once, not
    // first as the default and then as stored.
    EXPECT_EQ(sound, std::vector<float>{0.3f});
    EXPECT_EQ(music, std::vector<float>{0.2f});
}

TEST(PB_GameAudioManagerTest, AStoredZeroStaysMuted) {
    // Zero is a stored value, not a missing one: taken as missing, it would come back as 0.8 and
    // 0.5.
    Start s({{"PBGameSoundStore", float_value(0.0f)}, {"PBGameMusicStore", float_value(0.0f)}});
    EXPECT_FLOAT_EQ(s.stored("PBGameSoundStore"), 0.0f);
    EXPECT_FLOAT_EQ(s.stored("PBGameMusicStore"), 0.0f);
    EXPECT_FLOAT_EQ(s.listener(), 0.0f);
    EXPECT_FLOAT_EQ(s.music(), 0.0f);
    EXPECT_FLOAT_EQ(s.manager->GetMusicVolume(), 0.0f);
}

TEST(PB_GameAudioManagerTest, ALaterCopyGoesAndTheFirstStays) {
    Start s({{"PBGameSoundStore", float_value(0.3f)}});
    // The second scene brings a manager of its own with a different default, 0.9, so its influence
    // would be heard.
    s.engine->scenes.add(1, "menu", [](eng::Scene& sc, const std::shared_ptr<void>&) {
        Start::add_manager(sc)->SoundPercentage = 0.9f;
    });
    s.engine->scenes.load(1);
    run_frames(*s.engine, 3);
    // The same pointer as before the load: the first manager outlives its scene, and the copy is
    // the one removed.
    EXPECT_EQ(PB_GameAudioManager::_instance.get(), s.manager);
    EXPECT_EQ(s.engine->scene.find_all<PB_GameAudioManager>().size(), 1u);
    // Still the stored 0.3, so the copy did not apply its 0.9 before going.
    EXPECT_FLOAT_EQ(s.listener(), 0.3f);
}

TEST(PB_GameAudioManagerTest, SliderOperationsAnnounceAndStoreNothing) {
    Start s({});
    auto* o = s.engine->scene.create("Slider");
    auto* slider = o->add<eng::Slider>();
    slider->set_value(0.25f);
    std::vector<float> heard;
    const int id =
        PB_GameAudioManager::GameMusicAudioUpdate.connect([&](float v) { heard.push_back(v); });
    // The music change is checked by what is announced, the sound change by the listener's volume.
    s.manager->ChangeMusic(*slider);
    s.manager->ChangeSound(*slider);
    PB_GameAudioManager::GameMusicAudioUpdate.disconnect(id);
    EXPECT_EQ(heard, std::vector<float>{0.25f});
    EXPECT_FLOAT_EQ(s.listener(), 0.25f);
    // The store still holds the defaults written at the first start, not the slider's 0.25.
    EXPECT_FLOAT_EQ(s.stored("PBGameSoundStore"), 0.8f);
    EXPECT_FLOAT_EQ(s.stored("PBGameMusicStore"), 0.5f);
}

}  // namespace
