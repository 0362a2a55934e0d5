// The persistent sound manager.
#include "audio/sound_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/random.h"
#include "engine/ui/event_system.h"
#include "level/gameplay_handler.h"
#include "scenes/common.h"
#include "support/test_support.h"

namespace {

// Checks the sound manager that lives on across scene loads, by driving its methods and reading
// what the recording device noted: the clips played, their gains and their places. Each test
// starts with a scene holding one manager, reached through SoundManager::Instance. Later scenes
// build their own copy, and the tests follow the first one through the load. The music may already
// be in the record when a test begins, so tests clear it, remember its length or count one clip by
// name.
class SoundManagerTest : public EngineTest {
  protected:
    SoundManager* sm = nullptr;
    // Two lengths, so that a short sound can end while a long one plays on.
    eng::Clip a = eng::silent_clip("a", 1.0f), b = eng::silent_clip("b", 0.2f);
    void SetUp() override {
        scene().begin_build();
        build_sound_manager(scene());
        scene().end_build();
        // Read after end_build(), once the manager has been created. The pointer stays good over
        // the loads below because this manager is the one that survives.
        sm = SoundManager::Instance.get();
        frames(1);
    }
    std::vector<eng::PlayedSound>& played() { return recorded_sound(*engine).played; }
};

TEST_F(SoundManagerTest, ALaterCopyDestroysItselfAndTheFirstPlaysOnAcrossLoads) {
    ASSERT_NE(sm, nullptr);
    engine->scenes.add(1, "menu",
                       [](eng::Scene& s, const std::shared_ptr<void>&) { build_sound_manager(s); });
    sm->musicSource->play();
    // Lets the music move off its start, so that a restart would show as a smaller position.
    frames(30);
    const float pos = sm->musicSource->position();
    const size_t before = played().size();
    engine->scenes.load(1);
    frames(2);
    // The copy never starts its own music, not even for the frame it lives.
    for (size_t i = before; i < played().size(); ++i)
        EXPECT_NE(played()[i].source, "Music") << "the copy's music sounded";
    EXPECT_EQ(SoundManager::Instance.get(), sm);
    EXPECT_EQ(scene().find_all<SoundManager>().size(), 1u);
    EXPECT_TRUE(sm->musicSource->is_playing());
    EXPECT_GT(sm->musicSource->position(), pos);  // not restarted
}

// Menu, level, menu: each tune cross-fades into the next, and the menu's
// comes back in where the player left it, not at its first bar.
TEST_F(SoundManagerTest, TunesCrossFadeAndComeBackWhereTheyWereLeft) {
    // The copy built with this scene goes away, yet its tune must be taken up by the first
    // manager, whose musicSource is read throughout.
    engine->scenes.add(1, "level", [](eng::Scene& s, const std::shared_ptr<void>&) {
        build_sound_manager(s, "house");
    });
    engine->scenes.add(2, "menu",
                       [](eng::Scene& s, const std::shared_ptr<void>&) { build_sound_manager(s); });
    eng::RecordingDevice& dev = recorded_sound(*engine);
    seconds(2);
    ASSERT_EQ(played().back().clip, "music-menu");
    // The number of plays so far serves as the voice number of the latest one, which indexes
    // dev.gains. Clearing the record in this test would break that match.
    const int menu_voice = int(played().size());
    const float left_at = sm->musicSource->position();
    engine->scenes.load(1);
    frames(2);
    ASSERT_EQ(played().back().clip, "music-house");
    EXPECT_EQ(played().back().from, 0.0f);
    const int house_voice = int(played().size());
    seconds(0.3);
    // Half way: the menu's going down, the house's coming up.
    EXPECT_GT(dev.gains[menu_voice], 0.2f);
    EXPECT_LT(dev.gains[menu_voice], 0.8f);
    EXPECT_GT(dev.gains[house_voice], 0.2f);
    EXPECT_LT(dev.gains[house_voice], 0.8f);
    // Long enough for the fade to end, and for the menu tune to be far from left_at if it had run
    // on silently: about 3.3 seconds, against a tolerance of 0.1.
    seconds(3);
    EXPECT_FLOAT_EQ(dev.gains[house_voice], 1.0f);
    engine->scenes.load(2);
    frames(2);
    ASSERT_EQ(played().back().clip, "music-menu");
    EXPECT_NEAR(played().back().from, left_at, 0.1f);
    // A little more room than for the starting point, as the tune has played for up to two frames
    // since.
    EXPECT_NEAR(sm->musicSource->position(), left_at, 0.15f);
}

// Every button clicks, once: the manager's click for a button whose own
// actions play none, nothing more for one whose actions do.
TEST_F(SoundManagerTest, EveryButtonClicksOnce) {
    scene().create("EventSystem")->add<eng::EventSystem>();
    auto* plain = scene().create("Plain")->add<eng::Button>();
    plain->add_action("main_menu_handler.play", [] {});
    auto* own = scene().create("Own")->add<eng::Button>();
    own->add_action("CoinsManagerScript.ButtonClick", [this] { sm->PlayOneShot(sm->btnClick); });
    frames(1);
    // Counts by clip name, so music in the record doesn't disturb the result.
    auto clicks = [this] {
        return std::count_if(played().begin(), played().end(),
                             [](const eng::PlayedSound& p) { return p.clip == "click"; });
    };
    ASSERT_TRUE(plain->click());
    EXPECT_EQ(clicks(), 1);
    ASSERT_TRUE(own->click());
    // Up by one and not two: the button's own action played the click, so the manager must hold
    // back its own.
    EXPECT_EQ(clicks(), 2);
    plain->interactable = false;
    plain->click();
    EXPECT_EQ(clicks(), 2);  // a button that cannot be used is silent
}

TEST_F(SoundManagerTest, OneShotMixesOverTheLoopWithoutReplacingIt) {
    sm->PlayLoop(a);
    sm->PlayOneShot(b);
    EXPECT_EQ(sm->soundSource->clip, a);
    EXPECT_TRUE(sm->soundSource->is_playing());
    ASSERT_GE(played().size(), 2u);
    // The loop was started first and the one-shot second, so they are the last two entries in that
    // order.
    EXPECT_EQ(played()[played().size() - 2].clip, "a");
    EXPECT_EQ(played().back().clip, "b");
    frames(30);
    EXPECT_TRUE(sm->soundSource->is_playing());
    sm->StopLoop();
    EXPECT_FALSE(sm->soundSource->is_playing());
    // Stopping also drops the clip, so nothing is left on the source to start again.
    EXPECT_EQ(sm->soundSource->clip, nullptr);
}

TEST_F(SoundManagerTest, LevelEndSoundMutesTheMusicUntilSomethingUnmutesIt) {
    sm->PlayMusic(a);
    sm->PlayLevelEndSound(b);
    EXPECT_TRUE(sm->musicSource->mute());
    EXPECT_FALSE(sm->levelEndSound->mute());
    sm->StopLevelEndSound();
    // Ending the jingle does not bring the music back; the caller has to do that with
    // MuteMusic(false).
    EXPECT_TRUE(sm->musicSource->mute());
    EXPECT_EQ(sm->levelEndSound->clip, nullptr);
    sm->MuteMusic(false);
    EXPECT_FALSE(sm->musicSource->mute());
}

TEST_F(SoundManagerTest, StopAllThenPlayAllKeepsEverySourcePlayingWhereItWas) {
    // A source the manager was never given, to show that StopAllAudio() and PlayAllAudio() reach
    // beyond its own.
    eng::AudioSource* other = scene().create("Radio")->add<eng::AudioSource>();
    other->clip = a;
    other->loop = true;
    other->play();
    sm->PlayMusic(a);
    frames(10);
    sm->StopAllAudio();
    EXPECT_TRUE(other->mute());
    EXPECT_TRUE(sm->musicSource->mute());
    EXPECT_TRUE(sm->levelEndSound->mute());
    // Silenced by muting, not by stopping: the source plays on unheard, which is why its position
    // has moved by the time it is unmuted.
    EXPECT_TRUE(other->is_playing());
    const float pos = other->position();
    frames(10);
    sm->PlayAllAudio();
    EXPECT_FALSE(other->mute());
    EXPECT_FALSE(sm->soundSource->mute());
    EXPECT_GT(other->position(), pos);
}

TEST_F(SoundManagerTest, StopMusicLeavesNoClipSoUnmutingBringsNothingBack) {
    sm->PlayMusic(a);
    sm->StopMusic();
    // Unmuting alone must not start anything; music returns when PlayMusic() is given a clip
    // again.
    sm->MuteMusic(false);
    EXPECT_FALSE(sm->musicSource->is_playing());
    sm->PlayMusic(a);
    EXPECT_TRUE(sm->musicSource->is_playing());
}

TEST_F(SoundManagerTest, BreakSoundsAreDrawnEvenlyFromTheControllersList) {
    // The manager is not handed this controller; it has to find the one in the scene by itself.
    Gameplay_Handler* gh = scene().create("gh")->add<Gameplay_Handler>();
    gh->breakinSounds = {eng::silent_clip("x", .1f), eng::silent_clip("y", .1f),
                         eng::silent_clip("z", .1f)};
    played().clear();
    for (int i = 0; i < 3000; ++i) sm->PlayBreakSound();
    std::map<std::string, int> count;
    for (auto& p : played()) ++count[p.clip];
    ASSERT_EQ(count.size(), 3u);
    // 3000 draws over three clips give 1000 each, with a standard deviation of about 26, so 120
    // either way passes a fair draw and still catches a skewed one.
    for (auto& [clip, n] : count) EXPECT_NEAR(n, 1000, 120) << clip;
}

TEST_F(SoundManagerTest, BreakSoundWithAnEmptyListPlaysNothing) {
    // With no clips there is no index to draw, so the call has to return before it picks one.
    scene().create("gh")->add<Gameplay_Handler>();
    played().clear();
    sm->PlayBreakSound();
    EXPECT_TRUE(played().empty());
}

// A break is heard from the broken thing, drawn from the same list with the
// same draw of the game's random numbers as the break that has no place.
TEST_F(SoundManagerTest, PlacedBreakSoundsComeFromWhereTheyAreAndDrawLikeThePlainOnes) {
    Gameplay_Handler* gh = scene().create("gh")->add<Gameplay_Handler>();
    gh->breakinSounds = {eng::silent_clip("x", .1f), eng::silent_clip("y", .1f),
                         eng::silent_clip("z", .1f)};
    auto draws = [&](bool placed) {
        // Both runs start from the same seed, so the orders match only if a placed break uses up
        // as many random numbers as a plain one. An extra draw would shift all that follow.
        eng::random().seed(7);
        played().clear();
        std::string order;
        for (int i = 0; i < 20; ++i) placed ? sm->PlayBreakSound({3, 0, -4}) : sm->PlayBreakSound();
        for (auto& p : played()) order += p.clip;
        return order;
    };
    const std::string plain = draws(false);
    EXPECT_EQ(draws(true), plain);
    ASSERT_FALSE(played().empty());
    for (auto& p : played()) {
        // Asserted, not just expected, because the next line dereferences the place.
        ASSERT_TRUE(p.at) << "a placed break sounded in the head";
        EXPECT_EQ(*p.at, eng::Vec3(3, 0, -4));
        EXPECT_EQ(p.source, "Sound");
    }
}

TEST_F(SoundManagerTest, ButtonClicksAndTheJingleStayInTheHead) {
    played().clear();
    sm->PlayBtnClickSound();
    sm->PlayOneShot(b);
    sm->PlayLevelEndSound(a);
    ASSERT_EQ(played().size(), 3u);
    for (auto& p : played()) EXPECT_FALSE(p.at) << p.clip << " was placed in the world";
}

TEST_F(SoundManagerTest, ListenersCanBeSwitchedOffAndOn) {
    sm->EnableAudioListener(false);
    // Read straight after the call with no frame run between, so the switch has to take effect at
    // once.
    EXPECT_EQ(recorded_sound(*engine).listener_gain, 0.0f);
    sm->EnableAudioListener(true);
    EXPECT_EQ(recorded_sound(*engine).listener_gain, 1.0f);
}

}  // namespace
