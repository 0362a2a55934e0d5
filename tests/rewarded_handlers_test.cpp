// One completed rewarded video pays every handler enabled at that moment,
// whichever component asked for the video.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "level/booster.h"
#include "menu/menu_level_select_script.h"
#include "support/test_support.h"

namespace {

// Plays a rewarded video for a scene that holds both a booster and a level selection, and checks
// which of the two react when it ends. SetUp builds both components and runs a frame. Each test
// then asks for a video, lets the load time pass, asks again, and completes or closes the video.
// The boost shows in the static flag booster_check, the level choice in the setting
// "Levelselected".
class RewardedHandlersTest : public EngineTest {
  public:
    booster* boost = nullptr;
    MenuLevelSelectScript* levels = nullptr;
    void SetUp() override {
        engine = make_test_engine({{"chapter", int_value(0)}});
        // The flag is static and outlives each test, so a boost from an earlier one would still be
        // set here.
        booster::booster_check = false;
        eng::Object* b = scene().create("Booster");
        boost = b->add<booster>();
        boost->effect = scene().create("Glow");
        boost->effect->set_active(false);
        eng::Object* screen = scene().create("LevelSelect");
        levels = screen->add<MenuLevelSelectScript>();
        levels->NextScene = scene().create("DogShop");
        levels->NextScene->set_active(false);
        frames(1);
    }
    // A plain function pointer takes only lambdas without captures, so the fixture is passed in. A
    // failed ASSERT leaves just this helper; the calling test goes on.
    void watch_a_video_from(void (*ask)(RewardedHandlersTest&)) {
        ask(*this);
        seconds(1.2);  // the first request only loads
        ask(*this);
        ASSERT_TRUE(local_ads(*engine).showing_rewarded());
        local_ads(*engine).complete_rewarded();
    }
};

TEST_F(RewardedHandlersTest, AVideoAskedForByTheLevelSelectionAlsoStartsABoost) {
    watch_a_video_from([](RewardedHandlersTest& t) { t.levels->Showrewardad(5); });
    EXPECT_TRUE(booster::booster_check);
    EXPECT_EQ(eng::time_scale(), 1.5f);
    EXPECT_EQ(engine->settings->get_int("Levelselected"), 5);
    seconds(0.3);
    EXPECT_TRUE(levels->NextScene->active_self());
}

TEST_F(RewardedHandlersTest, AVideoAskedForByTheBoosterAlsoPlaysTheLockedLevel) {
    watch_a_video_from([](RewardedHandlersTest& t) { t.boost->showreward(); });
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_TRUE(booster::booster_check);
    // The level selection's handler ran too, with the level it was last asked
    // for: none yet, so 0.
    EXPECT_EQ(engine->settings->get_int("Levelselected", -1), 0);
}

TEST_F(RewardedHandlersTest, ADisabledComponentIsNotPaid) {
    levels->object()->set_active(false);
    watch_a_video_from([](RewardedHandlersTest& t) { t.boost->showreward(); });
    EXPECT_TRUE(booster::booster_check);
    EXPECT_FALSE(engine->settings->has("Levelselected"));
}

TEST_F(RewardedHandlersTest, AVideoClosedEarlyPaysNobody) {
    // Both requests are written out because watch_a_video_from would complete the video.
    boost->showreward();
    seconds(1.2);
    boost->showreward();
    local_ads(*engine).close_rewarded();
    EXPECT_FALSE(booster::booster_check);
    EXPECT_FALSE(engine->settings->has("Levelselected"));
}

}  // namespace
