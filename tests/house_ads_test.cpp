// The simulated provider's screens as a player meets them: the rewarded
// video and the interstitial are UI objects with ordinary close buttons, the
// interstitial waits behind the loading screen and pauses the level it comes
// up over, and a shown banner never lies over a shown control.
#include "scenes/house_ads.h"

#include <gmock/gmock.h>

#include <chrono>
#include <set>

#include "engine/animal/joystick.h"
#include "engine/render/ui_space.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect.h"
#include "engine/ui/screen.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "level/gameplay_handler.h"
#include "support/buttons.h"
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
        eng::Button* b = find_button(engine->scene, op);
        ASSERT_NE(b, nullptr) << "no button to press runs " << op;
        b->click();
        run_frames(*engine, 1);
    }
    int logged(const std::string& call) {
        int n = 0;
        for (const auto& c : ads().calls()) n += c["call"] == call;
        return n;
    }
    // An interstitial loaded beforehand, shown, and up from the next frame.
    void show_loaded_interstitial() {
        ads().preload_interstitial("i");
        run_seconds(*engine, 1.1);
        ads().show_interstitial("i");
        run_frames(*engine, 1);
        ASSERT_TRUE(shown("AdInterstitial"));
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
    ASSERT_NO_FATAL_FAILURE(show_loaded_interstitial());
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

// A screen left while its interstitial is up takes the ad along: the game is
// not left paused under an ad that nothing draws any more.
TEST_F(HouseAdsTest, LeavingTheSceneUnderAnInterstitialEndsIt) {
    ASSERT_NO_FATAL_FAILURE(show_loaded_interstitial());
    ASSERT_TRUE(ads().showing());
    ASSERT_TRUE(engine->scenes.load_now(engine->scene, 2));
    run_frames(*engine, 2);
    EXPECT_FALSE(ads().showing());
    EXPECT_FALSE(shown("AdInterstitial"));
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

// A banner sits in the corner its position names, at one window pixel per
// banner unit in a 720-pixel-high window, whatever the UI scale.
TEST_F(HouseAdsTest, EachPlacementGetsABannerOfItsOwnBuiltFromTheLayout) {
    for (const char* p : {"one", "two"}) {
        ads().request_banner(p, "u", {320, 50}, eng::BannerPosition::Bottom);
        ads().show_banner(p);
    }
    run_frames(*engine, 1);
    for (const std::string p : {"one", "two"}) {
        eng::Object* b = object("AdBanner_" + p);
        ASSERT_TRUE(b && b->active_in_hierarchy()) << p;
        EXPECT_EQ(b->parent(), object("AdCanvas"));
        EXPECT_FALSE(b->get<eng::Image>()->raycast_target) << "taps pass through " << p;
        EXPECT_EQ(b->find("AdMark")->get<eng::Text>()->text, "Ad");
        EXPECT_FALSE(b->find("Title")->get<eng::Text>()->text.empty()) << "a creative shows";
    }
    // The two show different creatives, in turn.
    EXPECT_NE(object("AdBanner_one")->find("Title")->get<eng::Text>()->text,
              object("AdBanner_two")->find("Title")->get<eng::Text>()->text);
}

TEST_F(HouseAdsTest, ABannerSitsInItsCornerAtItsServiceSize) {
    struct Case {
        eng::BannerPosition pos;
        eng::Vec2 min;
    };
    const Case cases[] = {
        {eng::BannerPosition::Top, {480, 0}},        {eng::BannerPosition::Bottom, {480, 670}},
        {eng::BannerPosition::TopLeft, {0, 0}},      {eng::BannerPosition::TopRight, {960, 0}},
        {eng::BannerPosition::BottomLeft, {0, 670}}, {eng::BannerPosition::BottomRight, {960, 670}},
        {eng::BannerPosition::Center, {480, 335}},
    };
    eng::set_screen_size({1280, 720});
    for (float scale : {1.0f, 1.5f}) {
        eng::set_ui_scale(scale);
        for (const Case& c : cases) {
            ads().request_banner("b", "u", {320, 50}, c.pos);
            ads().show_banner("b");
            run_frames(*engine, 1);
            const eng::Box box = eng::window_box(*object("AdBanner_b"));
            EXPECT_NEAR(box.min.x, c.min.x, 0.5f) << int(c.pos) << " at " << scale;
            EXPECT_NEAR(box.min.y, c.min.y, 0.5f) << int(c.pos) << " at " << scale;
            EXPECT_NEAR(box.max.x - box.min.x, 320, 0.5f);
            EXPECT_NEAR(box.max.y - box.min.y, 50, 0.5f);
            ads().hide_banner("b");
        }
    }
    eng::set_ui_scale(1);
    eng::set_screen_size({0, 0});
}

// A player's path through every screen, in a window of each shape and at
// each UI scale: after every tap and every frame, no shown banner lies over a
// shown control (nor over the loading bar, which the player watches).
using Window = UiWindow;

class BannerPath : public ::testing::TestWithParam<Window> {
  protected:
    std::unique_ptr<eng::Engine> engine;
    std::set<std::string> covered;
    int banners_seen = 0;

    void SetUp() override {
        eng::set_screen_size(GetParam().size);
        eng::set_ui_scale(GetParam().ui_scale);
        engine = make_game_test_engine({{"MainMenuFTUCompleted", int_value(1)},
                                        {"LastDateTime", text_value("12/31/2099 00:00:00")}});
        ASSERT_TRUE(engine->scenes.load_now(engine->scene, 1));
    }
    void TearDown() override {
        engine.reset();
        eng::set_screen_size({0, 0});
        eng::set_ui_scale(1);
    }
    static bool overlap(const eng::Box& a, const eng::Box& b) { return boxes_overlap(a, b); }
    void check(const std::string& where) {
        std::vector<eng::Object*> banners, controls;
        eng::Object* ads = any_object(engine->scene, "AdCanvas");
        for (auto* r : engine->scene.find_all<eng::UiRect>()) {
            eng::Object* o = r->object();
            if (!o->active_in_hierarchy()) continue;
            if (o->parent() == ads && o->name.starts_with("AdBanner_"))
                banners.push_back(o);
            else if (!o->is_descendant_of(ads) &&
                     (o->get<eng::Button>() || o->get<eng::Slider>() || o->get<eng::Joystick>() ||
                      o->name == "LoadingBar"))
                controls.push_back(o);
        }
        banners_seen += int(banners.size());
        for (eng::Object* b : banners)
            for (eng::Object* c : controls)
                if (overlap(eng::window_box(*b), eng::window_box(*c)))
                    covered.insert(where + ": " + b->name + " covers " + c->path());
    }
    void frames(const std::string& where, double seconds) {
        const double end = engine->time.real_time + seconds - 1e-9;
        do {
            run_frames(*engine, 1);
            check(where);
        } while (engine->time.real_time < end);
    }
    // Taps the control named so, or the one that runs the action.
    void tap(const std::string& what, double then = 0.3) {
        // Whatever else may lie over it: this checks the banners.
        eng::Button* b = find_button(engine->scene, what, Reach::Shown);
        if (!b) {
            ADD_FAILURE() << "nothing to tap for " << what;
            return;
        }
        b->click();
        check("tap " + what);
        frames("after " + what, then);
    }
    void close_interstitial() {
        frames("interstitial", 2.1);
        tap("AdClose");
    }
    void until_scene(int n) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (engine->scenes.current() != n && std::chrono::steady_clock::now() < give_up)
            frames("loading", 1.0 / 60);
        ASSERT_EQ(engine->scenes.current(), n);
    }
};

TEST_P(BannerPath, NoBannerEverLiesOverAControl) {
    frames("main menu", 0.3);
    tap("SettingsButton");
    tap("SettingsClose");
    tap("DogsButton");
    tap("DogSelection.OnNextButton");
    tap("DogSelection.OnBackButton");
    tap("DogBack");
    tap("OwnersButton", 1.1);  // the owner shop opens with an interstitial
    close_interstitial();
    tap("CharcterSelection.OnNextButton");
    tap("CharcterSelection.OnBackButton");
    tap("OwnerBack");
    tap("main_menu_handler.play");
    tap("main_menu_handler.Storymode", 1.1);
    close_interstitial();
    tap("main_menu_handler.joyland");
    tap("deactivate(LevelSelectJoyland)");
    tap("main_menu_handler.farm");
    tap("MenuLevelSelectScript.SelectLevelowner(1)");
    tap("DogSelection.SelectButton");
    tap("StartLevel", 0);
    ASSERT_NO_FATAL_FAILURE(until_scene(2));
    frames("level", 1);
    tap("Gameplay_Handler.pause");
    tap("Gameplay_Handler.resume");
    Gameplay_Handler::_instance->level_complete();
    frames("level complete", 2);
    tap("Gameplay_Handler.RestartJump", 0);
    ASSERT_NO_FATAL_FAILURE(until_scene(2));
    frames("level again", 0.5);
    Gameplay_Handler::_instance->level_failed();
    frames("level failed", 2);
    tap("Gameplay_Handler.HomeJump", 0);
    ASSERT_NO_FATAL_FAILURE(until_scene(1));
    frames("menu again", 1.1);
    close_interstitial();
    EXPECT_GT(banners_seen, 0);
    EXPECT_THAT(covered, ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Windows, BannerPath,
                         ::testing::Values(Window{{800, 600}, 1}, Window{{800, 600}, 1.25f},
                                           Window{{800, 600}, 1.5f}, Window{{1280, 720}, 1},
                                           Window{{1280, 720}, 1.25f}, Window{{1280, 720}, 1.5f},
                                           Window{{1920, 1080}, 1}, Window{{1920, 1080}, 1.25f},
                                           Window{{1920, 1080}, 1.5f}, Window{{2520, 1080}, 1},
                                           Window{{2520, 1080}, 1.25f}, Window{{2520, 1080}, 1.5f}),
                         [](const auto& i) {
                             return std::to_string(int(i.param.size.x)) + "x" +
                                    std::to_string(int(i.param.size.y)) + "_at_" +
                                    std::to_string(int(i.param.ui_scale * 100 + 0.5f));
                         });

}  // namespace
