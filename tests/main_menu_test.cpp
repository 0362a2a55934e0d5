// The main menu: analytics, the chapter choice, the quit dialog, the outside
// links and the interstitials; the cross-promotion panel; the links config.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/log.h"
#include "menu/ingame_app.h"
#include "menu/main_menu_handler.h"
#include "menu/menu_links.h"
#include "services/mediation_settings.h"
#include "support/test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Notes the stored chapter at the moment each event is logged.
struct ChapterAtEvent : eng::Analytics {
    // Entries have the form name@chapter, with -1 as the chapter when none is stored.
    std::vector<std::string> seen;
    void log_event(const std::string& name) override {
        // Reads the settings during the call itself, so the entry shows whether the chapter was
        // written before or after the logging.
        seen.push_back(name + "@" + std::to_string(eng::settings().get_int("chapter", -1)));
    }
};

class MainMenuTest : public EngineTest {
  protected:
    main_menu_handler* menu = nullptr;
    eng::Object* dialog = nullptr;
    void SetUp() override {
        // The links are static and outlive a test's engine, so they are put back both before and
        // after each test.
        MenuLinks::reset();
        dialog = scene().create("ExitDialog");
        // Hidden before the menu runs its first frame, so a visible dialog later on can only come
        // from the menu.
        dialog->set_active(false);
        menu = scene().create("MenuHandler")->add<main_menu_handler>();
        menu->exit = dialog;
        frames(1);
    }
    void TearDown() override { MenuLinks::reset(); }
};

struct OpCase {
    const char* name;
    // A pointer to a member function, so that one test body can press any of the buttons.
    void (main_menu_handler::*op)();
    const char* event;
    int chapter;  // stored afterwards; -1: nothing stored
};

class MenuButtons : public MainMenuTest, public ::testing::WithParamInterface<OpCase> {};

TEST_P(MenuButtons, LogTheirEventAndStoreOnlyTheChapter) {
    std::invoke(GetParam().op, *menu);
    EXPECT_THAT(logged_events(*engine), ElementsAre(GetParam().event));
    if (GetParam().chapter < 0) {
        // Looks at the whole settings store, so a button without a chapter may not write any key
        // at all.
        EXPECT_TRUE(engine->settings->all().empty());
    } else {
        // The default of -1 keeps a missing chapter from passing as the house, whose value is 0.
        EXPECT_EQ(engine->settings->get_int("chapter", -1), GetParam().chapter);
    }
}

// The first field doubles as the test's name suffix and must be unique among the rows.
INSTANTIATE_TEST_SUITE_P(
    Ops, MenuButtons,
    ::testing::Values(OpCase{"play", &main_menu_handler::play, "play_button_click", -1},
                      OpCase{"Storymode", &main_menu_handler::Storymode, "story_mode_click", -1},
                      OpCase{"freemode", &main_menu_handler::freemode, "free_room_click", -1},
                      OpCase{"farm", &main_menu_handler::farm, "chapter_house_click", 0},
                      OpCase{"joyland", &main_menu_handler::joyland, "chapter_joyland_click", 1}),
    [](const auto& i) { return std::string(i.param.name); });

// Builds its own engine because the analytics object has to be supplied through the options at
// construction.
TEST(MainMenuChapter, IsStoredBeforeItsEventIsLogged) {
    eng::EngineOptions o;
    auto analytics = std::make_unique<ChapterAtEvent>();
    // Taken before ownership moves into the engine; it stays usable as long as the engine exists.
    ChapterAtEvent* log = analytics.get();
    o.analytics = std::move(analytics);
    eng::set_log_quiet(true);
    eng::Engine e(std::move(o));
    auto* menu = e.scene.create("Menu")->add<main_menu_handler>();
    menu->joyland();
    menu->farm();
    // Pressing joyland first makes a wrong order visible in both entries: logging before storing
    // would give @-1 and then @1.
    EXPECT_THAT(log->seen, ElementsAre("chapter_joyland_click@1", "chapter_house_click@0"));
}

TEST_F(MainMenuTest, TheBackKeyShowsTheQuitDialogAndOnlyItsButtonsHideIt) {
    engine->input.tap("escape");
    frames(1);
    EXPECT_TRUE(dialog->active_self());
    // A second press must not work as a toggle or as a confirmation: the dialog stays up and the
    // game keeps running.
    engine->input.tap("escape");
    frames(1);
    EXPECT_TRUE(dialog->active_self());
    EXPECT_FALSE(engine->quitting());
    EXPECT_TRUE(logged_events(*engine).empty());
    // Further frames without input show that the dialog does not hide by itself either.
    frames(10);
    EXPECT_TRUE(dialog->active_self());
}

TEST_F(MainMenuTest, OtherKeysLeaveTheDialogHidden) {
    // Guards against a menu that reacts to any key instead of the back key alone.
    engine->input.tap("backspace");
    frames(1);
    EXPECT_FALSE(dialog->active_self());
}

TEST_F(MainMenuTest, YesQuits) {
    menu->yes();
    EXPECT_TRUE(engine->quitting());
}

TEST_F(MainMenuTest, LinksOpenTheirConfiguredPages) {
    // The path starts from the tests directory, so the result does not depend on the working
    // directory. Without a successful load the comparison below would run on the built-in links,
    // hence the ASSERT.
    ASSERT_TRUE(MenuLinks::load(std::string(PAWMONT_TESTS_DIR) + "/../assets/config/links.json"));
    menu->moregames();
    menu->rateus();
    menu->privacy();
    auto* promo = scene().create("Promo")->add<ingame_app>();
    promo->app1();
    promo->app2();
    promo->app3();
    EXPECT_THAT(engine->opened_urls, ElementsAre(MenuLinks::moregames, MenuLinks::rateus,
                                                 MenuLinks::privacy, MenuLinks::promoted[0],
                                                 MenuLinks::promoted[1], MenuLinks::promoted[2]));
    // The comparison above takes both sides from the same loaded values and could not notice a
    // wrong entry in the config, so this looks at the content of one link.
    EXPECT_THAT(MenuLinks::privacy, HasSubstr("privacy"));
}

// Turns each recorded ad call into "call unit" text, in the order made, so that a test can compare
// the sequence at once.
std::vector<std::string> ad_calls(eng::Engine& e) {
    std::vector<std::string> out;
    for (auto& l : local_ads(e).calls())
        out.push_back(l["call"].get<std::string>() + " " + l["unit"].get<std::string>());
    return out;
}

TEST_F(MainMenuTest, TheTwoInterstitialsUseTheirOwnUnits) {
    // Set after the menu was created and has run a frame, so the test also requires the unit to be
    // read when the button is pressed.
    MediationSettings::interOnModeSelection = "mode-unit";
    MediationSettings::interOnSelectionAdUnitId = "promo-unit";
    menu->ad();
    scene().create("Promo")->add<ingame_app>()->ads();
    // Each button loads its advertisement before showing it, and the exact list rules out extra
    // calls or mixed-up units.
    EXPECT_THAT(ad_calls(*engine),
                ElementsAre("preload_interstitial mode-unit", "show_interstitial mode-unit",
                            "preload_interstitial promo-unit", "show_interstitial promo-unit"));
}

TEST(MainMenuBack, ReloadsTheMenuScene) {
    auto e = make_game_test_engine();
    ASSERT_TRUE(e->scenes.load_now(e->scene, 1));
    run_frames(*e, 1);
    e->scene.find_all<main_menu_handler>().front()->back();
    // Taken after back() but before the next frame: the old menu must still be there, because the
    // reload happens during the frame. A reload inside back() would make both lookups return the
    // same object.
    eng::Object* before = e->scene.find("MenuHandler");
    run_frames(*e, 1);
    EXPECT_EQ(e->scenes.current(), 1);
    EXPECT_NE(e->scene.find("MenuHandler"), before);
}

// The links config: bad files and fields are named in the log, and the
// built-in links stay for whatever could not be used.
class LinksConfig : public ::testing::Test {
  protected:
    // Each test has its own file: the tests run side by side as processes.
    std::string path;
    // Clearing the log last means that last_log() can only return something written by the test
    // itself. The file does not exist until write() is called.
    void SetUp() override {
        path = (fresh_test_dir("links") / "links.json").string();
        MenuLinks::reset();
        eng::clear_log_lines();
        eng::set_log_quiet(true);
    }
    void TearDown() override {
        MenuLinks::reset();
        // Removes the whole directory made for this test, not just the file in it.
        std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // load() reads it.
    void write(const std::string& text) { std::ofstream(path) << text; }
    // Gives an empty string for an empty log, where back() would be undefined.
    std::string last_log() const { return eng::log_lines().empty() ? "" : eng::log_lines().back(); }
};

TEST_F(LinksConfig, AGoodFileSetsEveryLink) {
    // All four fields are present and valid, with three promoted links, which is what load() needs
    // to return true.
    write(R"({"moregames": "https://a.example/apps", "rateus": "https://a.example/rate",
              "privacy": "https://a.example/privacy",
              "promoted": ["https://a.example/1", "https://a.example/2", "https://a.example/3"]})");
    EXPECT_TRUE(MenuLinks::load(path));
    EXPECT_EQ(MenuLinks::rateus, "https://a.example/rate");
    EXPECT_EQ(MenuLinks::promoted[2], "https://a.example/3");
}

TEST_F(LinksConfig, AMissingFileKeepsTheBuiltInLinks) {
    const std::string before = MenuLinks::moregames;
    // Nothing was written under this name. The log must contain the full path, so that a reader
    // can tell which file was looked for.
    EXPECT_FALSE(MenuLinks::load(path + ".absent"));
    EXPECT_EQ(MenuLinks::moregames, before);
    EXPECT_THAT(last_log(), HasSubstr(path + ".absent"));
}

TEST_F(LinksConfig, BrokenJsonIsReportedWithTheFileName) {
    // The text stops after the colon, so parsing fails before any field can be applied.
    write("{\"moregames\": ");
    const std::string before = MenuLinks::rateus;
    EXPECT_FALSE(MenuLinks::load(path));
    EXPECT_EQ(MenuLinks::rateus, before);
    EXPECT_THAT(last_log(), HasSubstr(path));
}

TEST_F(LinksConfig, ABadFieldKeepsItsDefaultAndTheGoodOnesApply) {
    // A number in place of a text and a list of one link instead of three are both refused, while
    // rateus between them is valid.
    write(R"({"moregames": 7, "rateus": "https://a.example/rate", "promoted": ["x"]})");
    const std::string before = MenuLinks::moregames;
    // A copy, since a reference would follow any change made by load() and the comparison would
    // prove nothing.
    const auto promoted = MenuLinks::promoted;
    // False means that something could not be used, not that nothing changed: rateus is applied
    // all the same.
    EXPECT_FALSE(MenuLinks::load(path));
    EXPECT_EQ(MenuLinks::moregames, before);
    EXPECT_EQ(MenuLinks::rateus, "https://a.example/rate");
    EXPECT_EQ(MenuLinks::promoted, promoted);
    // Searches all lines because the refused promoted list may add its own after this one.
    EXPECT_THAT(eng::log_lines(), ::testing::Contains(HasSubstr("\"moregames\"")));
}

}  // namespace
