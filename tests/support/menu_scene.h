// The menu scene loaded in process, as a player meets it, with the taps and
// looks its tests need.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "support/buttons.h"
#include "support/test_support.h"

class MenuSceneTest : public ::testing::Test {
  protected:
    std::unique_ptr<eng::Engine> engine;

    void open(eng::SettingValues keys = {}) {
        // A player who has had the first-run tour and today's daily reward,
        // so nothing lies over the menu (a stored date ahead offers no reward).
        keys.try_emplace("MainMenuFTUCompleted", int_value(1));
        keys.try_emplace("LastDateTime", text_value("12/31/2099 00:00:00"));
        open_fresh(std::move(keys));
    }
    // A save with only these keys: on a first start the daily reward and the
    // tour lie over the menu.
    void open_fresh(eng::SettingValues keys = {}) {
        engine.reset();
        engine = make_game_test_engine(std::move(keys));
        eng::clear_log_lines();
        ASSERT_TRUE(engine->scenes.load_now(engine->scene, 1));
        run_frames(*engine, 1);
    }
    std::vector<eng::Button*> buttons() { return engine->scene.find_all<eng::Button>(true); }
    // The first button that runs `op`, as a player could tap it now; null
    // (and `why`) when none can be.
    eng::Button* tappable(const std::string& op, std::string* why = nullptr) {
        return find_button(engine->scene, op, Reach::Tappable, why);
    }
    void press(const std::string& op) {
        eng::Button* b = tappable(op);
        ASSERT_NE(b, nullptr) << op;
        b->click();
    }
    eng::Object* object(const std::string& name) { return any_object(engine->scene, name); }
    bool shown(const std::string& name) { return object(name)->active_in_hierarchy(); }
    std::string text(const std::string& name) { return object(name)->get<eng::Text>()->text; }
    int stored(const char* key) { return engine->settings->get_int(key); }
    void seconds(double s) { run_seconds(*engine, s); }
    // The one component of type T in the scene, shown or not.
    template <class T>
    T* only() {
        auto all = engine->scene.find_all<T>(true);
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? nullptr : all.front();
    }
    // Waits for the full-screen ad to load and come up, waits out its two
    // seconds and taps its close button, as a player must before touching
    // the screen behind it.
    void close_interstitial() {
        seconds(1.1);
        ASSERT_TRUE(shown("AdInterstitial"));
        seconds(2.1);
        eng::Button* close = object("AdClose")->get<eng::Button>();
        ASSERT_TRUE(close->interactable);
        close->click();
        run_frames(*engine, 1);
        EXPECT_FALSE(shown("AdInterstitial"));
    }
    void to_house_levels() {
        press("main_menu_handler.play");
        press("main_menu_handler.Storymode");
        press("main_menu_handler.farm");
        run_frames(*engine, 1);
    }
};
