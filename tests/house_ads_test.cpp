// The simulated provider's screens as a player meets them: the rewarded
// video and the interstitial are UI objects with ordinary close buttons, the
// interstitial waits behind the loading screen and pauses the level it comes
// up over, and a shown banner never lies over a shown control.
#include "scenes/house_ads.h"

#include <gmock/gmock.h>

#include <chrono>

#include "engine/render/ui_space.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "level/gameplay_handler.h"
#include "support/test_support.h"

namespace {

// Hears the application's pause and resume notices.
struct PauseNotices : eng::ComponentOf<PauseNotices> {
    std::vector<bool> heard;
    void on_app_pause(bool paused) override { heard.push_back(paused); }
};

class HouseAdsTest : public ::testing::Test {
  protected:
    std::unique_ptr<eng::Engine> engine;

    void SetUp() override { open(); }
    void open() {
        engine = make_game_test_engine({{"MainMenuFTUCompleted", int_value(1)},
                                        {"LastDateTime", text_value("12/31/2099 00:00:00")}});
        ASSERT_TRUE(engine->scenes.load_now(engine->scene, 1));
        run_frames(*engine, 1);
    }
    eng::LocalAds& ads() { return local_ads(*engine); }
    eng::Object* object(const std::string& name) { return any_object(engine->scene, name); }
    bool shown(const std::string& name) {
        eng::Object* o = object(name);
        return o && o->active_in_hierarchy();
    }
    std::string text(const std::string& name) { return object(name)->get<eng::Text>()->text; }
    // A player's tap on the middle of the object, through the event system.
    void tap(const std::string& name) {
        const eng::Box b = eng::ui_box(*object(name));
        eng::EventSystem::tap(engine->scene, b.center());
    }
    void press(const std::string& op) {
        for (eng::Button* b : engine->scene.find_all<eng::Button>()) {
            const auto names = b->action_names();
            if (std::find(names.begin(), names.end(), op) != names.end() &&
                b->object()->active_in_hierarchy() && b->interactable &&
                eng::EventSystem::reachable(*b->object())) {
                b->click();
                run_frames(*engine, 1);
                return;
            }
        }
        FAIL() << "no button to press runs " << op;
    }
    int logged(const std::string& call) {
        int n = 0;
        for (const auto& c : ads().calls()) n += c["call"] == call;
        return n;
    }
    void start_video() {
        ads().request_rewarded("v");
        run_seconds(*engine, 1.2);
        ads().show_rewarded();
        run_frames(*engine, 1);
    }
};

TEST_F(HouseAdsTest, TheRewardedVideoIsAScreenWhoseCloseButtonEndsItUnpaid) {
    int paid = 0;
    ads().rewarded_completed.connect([&] { ++paid; });
    start_video();
    ASSERT_TRUE(shown("AdVideo"));
    EXPECT_EQ(text("AdVideoLeft"), "Pays when it ends: 5 s");
    // A tap anywhere else on the video reaches nothing behind it.
    EXPECT_FALSE(eng::EventSystem::reachable(*object("Play")));
    run_seconds(*engine, 2);
    EXPECT_EQ(text("AdVideoLeft"), "Pays when it ends: 3 s");
    tap("AdVideoClose");
    run_frames(*engine, 1);
    EXPECT_FALSE(shown("AdVideo"));
    EXPECT_EQ(logged("rewarded_closed"), 1);
    run_seconds(*engine, 5);
    EXPECT_EQ(paid, 0);
}

TEST_F(HouseAdsTest, TheRewardedVideoWatchedToItsEndPaysOnceAndGoes) {
    int paid = 0;
    ads().rewarded_completed.connect([&] { ++paid; });
    start_video();
    run_seconds(*engine, 5.1);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(shown("AdVideo"));
    EXPECT_FALSE(ads().showing());
}

TEST_F(HouseAdsTest, TheInterstitialsCloseShowsItsCountdownDimmedUntilItWorks) {
    ads().preload_interstitial("i");
    run_seconds(*engine, 1.1);
    ads().show_interstitial("i");
    run_frames(*engine, 1);
    ASSERT_TRUE(shown("AdInterstitial"));
    eng::Button* close = object("AdClose")->get<eng::Button>();
    EXPECT_FALSE(close->interactable);
    EXPECT_EQ(text("AdClose"), "2");
    run_seconds(*engine, 1);
    EXPECT_EQ(text("AdClose"), "1");
    EXPECT_FALSE(close->click());
    EXPECT_TRUE(shown("AdInterstitial"));
    run_seconds(*engine, 1.05);
    EXPECT_TRUE(close->interactable);
    EXPECT_EQ(text("AdClose"), "\uf00d");
    tap("AdClose");
    run_frames(*engine, 1);
    EXPECT_FALSE(shown("AdInterstitial"));
    EXPECT_FALSE(ads().showing());
}

// Story mode's interstitial, loading slowly, finishes while the level loads:
// it waits behind the loading screen, then comes up over the level, which is
// paused under it, with the app's pause notice, and resumed by the player.
TEST_F(HouseAdsTest, ALateInterstitialWaitsForTheLevelAndPausesIt) {
    ads().load_delay = 1.5f;
    press("main_menu_handler.play");
    press("main_menu_handler.Storymode");
    press("main_menu_handler.farm");
    press("MenuLevelSelectScript.SelectLevelowner(1)");
    run_seconds(*engine, 0.3);
    press("DogSelection.SelectButton");
    press("activate(LoadingScreen)");
    ASSERT_TRUE(shown("LoadingScreen"));
    bool seen_loaded = false, over_loading = false;
    // The level loads in the background, in real time.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < give_up) {
        run_frames(*engine, 1);
        if (engine->scenes.current() != 1) break;
        seen_loaded = seen_loaded || logged("interstitial_shown") > 0;
        over_loading = over_loading || shown("AdInterstitial");
    }
    EXPECT_FALSE(over_loading) << "the ad came up over the loading screen";
    ASSERT_TRUE(seen_loaded) << "the ad did not load while the level loaded";
    ASSERT_EQ(engine->scenes.current(), 2);
    auto* notices = engine->scene.create("Notices")->add<PauseNotices>();
    run_frames(*engine, 2);
    ASSERT_TRUE(shown("AdInterstitial"));
    EXPECT_TRUE(Gameplay_Handler::_instance->Levelpause->active_self());
    EXPECT_EQ(engine->time.scale, 0);
    EXPECT_THAT(notices->heard, ::testing::ElementsAre(true));
    run_seconds(*engine, 2.1);
    tap("AdClose");
    run_frames(*engine, 2);
    EXPECT_FALSE(shown("AdInterstitial"));
    EXPECT_THAT(notices->heard, ::testing::ElementsAre(true, false));
    // The player picks the level up where it stood.
    EXPECT_EQ(engine->time.scale, 0);
    press("Gameplay_Handler.resume");
    EXPECT_EQ(engine->time.scale, 1);
}

}  // namespace
