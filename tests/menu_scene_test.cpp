// The menu scene as a player meets it: its panels, its wiring, its data.
#include "scenes/menu_scene.h"

#include <gmock/gmock.h>

#include <cmath>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "menu/shop_screen.h"
#include "scenes/level_scene.h"
#include "scenes/shop_data.h"
#include "support/menu_scene.h"
#include "support/test_support.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(MenuSceneTest, BuildsWithoutAComplaintAboutItsData) {
    open();
    // Any log line holding one of these four topics fails the test however the complaint is
    // worded, while lines on other matters pass.
    for (const std::string& line : eng::log_lines())
        for (const char* topic : {"ui layout:", "menu:", "shop data:", "links config:"})
            EXPECT_THAT(line, Not(HasSubstr(topic)));
}

// Every operation that the menu's players reach goes through one of its
// controls (the daily reward, tutorial and settings come with their panels).
TEST_F(MenuSceneTest, EveryOperationOfTheScreensIsBoundToAControl) {
    open();
    std::set<std::string> bound;
    // An action name carries its argument, as in "MenuLevelSelectScript.SelectLevelowner(4)", so
    // it is cut at the bracket and the buttons of all levels count as one operation. A name
    // without a bracket stays whole, since find then gives npos and substr runs to the end.
    for (eng::Button* b : buttons())
        for (const std::string& n : b->action_names()) bound.insert(n.substr(0, n.find('(')));
    // The check runs one way: an operation missing from the buttons fails, but a bound one that is
    // missing from this list goes unnoticed. A new operation has to be added here by hand.
    for (const char* op : {"main_menu_handler.play",
                           "main_menu_handler.Storymode",
                           "main_menu_handler.freemode",
                           "main_menu_handler.farm",
                           "main_menu_handler.joyland",
                           "main_menu_handler.yes",
                           "main_menu_handler.back",
                           "main_menu_handler.moregames",
                           "main_menu_handler.rateus",
                           "main_menu_handler.privacy",
                           "main_menu_handler.ad",
                           "ingame_app.app1",
                           "ingame_app.app2",
                           "ingame_app.app3",
                           "ingame_app.ads",
                           "MenuLevelSelectScript.SelectLevelowner",
                           "MenuLevelSelectScript.SelectLeveljoyland",
                           "MenuLevelSelectScript.Showrewardad",
                           "MenuLevelSelectScript.DestroyObject",
                           "DogSelection.OnNextButton",
                           "DogSelection.OnBackButton",
                           "DogSelection.BuyButtonClicked",
                           "DogSelection.SelectButton",
                           "DogSelection.showRewardedAd",
                           "CharcterSelection.OnNextButton",
                           "CharcterSelection.OnBackButton",
                           "CharcterSelection.BuyButtonClicked",
                           "CharcterSelection.SelectButton",
                           "CharcterSelection.showRewardedAd",
                           "CoinsManagerScript.UpdateAllCoinText",
                           "CoinsManagerScript.ButtonClick"})
        EXPECT_THAT(bound, Contains(op));
}

TEST_F(MenuSceneTest, TheShopsDogsAreTheLevelScenesDogModels) {
    open();
    std::vector<std::string> shop;
    for (const ShopEntry& e : load_dog_shop()) shop.push_back(e.name);
    // ElementsAreArray compares order and length as well as names. Order matters because the
    // chosen dog is stored as an index ("dog" is 1 for the Husky), so a list in another order
    // would bring a different dog into the level.
    EXPECT_THAT(load_level_scene_data(0)->dogs, ElementsAreArray(shop));
    EXPECT_THAT(load_level_scene_data(1)->dogs, ElementsAreArray(shop));
    auto* dogs = engine->scene.find_all<DogSelection>(true).front();
    EXPECT_THAT(dogs->busNames, ElementsAreArray(shop));
    // This indexes the models by the shop's length, so the scene must hold at least as many models
    // as the shop has entries; the check of busNames covers the names alone.
    for (size_t i = 0; i < shop.size(); ++i) EXPECT_EQ(dogs->cars[i]->name, shop[i]);
}

// Levels pay 500 coins each: the first paid entry of either shop comes after
// two or three of them, the rest cost more and more.
TEST_F(MenuSceneTest, TheFirstPaidEntryIsEarnedInTwoOrThreeLevels) {
    for (const auto& entries : {load_dog_shop(), load_owner_shop()}) {
        // An assertion that stops the test, because the lines below index up to entry 3.
        ASSERT_EQ(entries.size(), 4u);
        EXPECT_EQ(entries[0].price, 0);
        // More than 500 means that one level's pay is not enough, and at most 1500 means that
        // three levels' pay is. The second dog costs 1200, for example, so two levels (1000) fall
        // short and three suffice.
        EXPECT_GT(entries[1].price, 500);
        EXPECT_LE(entries[1].price, 1500);
        EXPECT_LT(entries[1].price, entries[2].price);
        EXPECT_LT(entries[2].price, entries[3].price);
    }
}

TEST_F(MenuSceneTest, ALockedLevelCannotBeTappedThroughItsLock) {
    open();
    to_house_levels();
    std::string why;
    // A null result means no tap can reach the button, and `why` then names what is in the way.
    // Checking that name proves the lock itself stops the tap, not a closed panel or a missing
    // button.
    EXPECT_EQ(tappable("MenuLevelSelectScript.SelectLevelowner(4)", &why), nullptr);
    EXPECT_EQ(why, "covered by HouseLock4");
    EXPECT_NE(tappable("MenuLevelSelectScript.SelectLevelowner(3)"), nullptr);
    // The lock covers the level's button but carries one of its own, the offer of a video, and
    // that one has to stay within reach.
    EXPECT_NE(tappable("MenuLevelSelectScript.Showrewardad(4)"), nullptr);
    EXPECT_EQ(tappable("MenuLevelSelectScript.Showrewardad(3)"), nullptr);  // open: no lock
}

TEST_F(MenuSceneTest, ALockedLevelIsPlayedOnceForAWatchedVideo) {
    open({{"levelonweropen", int_value(2)}});
    to_house_levels();
    close_interstitial();
    // The same button is pressed twice on purpose: the first press gets a video loaded, the second
    // shows it. With a single press there would be no video for complete_rewarded to finish.
    press("MenuLevelSelectScript.Showrewardad(5)");
    seconds(1.1);  // the first request of a run only loads a video
    press("MenuLevelSelectScript.Showrewardad(5)");
    local_ads(*engine).complete_rewarded();
    seconds(0.3);
    EXPECT_EQ(stored("Levelselected"), 5);
    EXPECT_EQ(stored("chapter"), 0);
    // The progress counter stays at 2: the video leads to level 5 through "Levelselected" alone.
    // Were the counter raised, the level would stay open for good.
    EXPECT_EQ(stored("levelonweropen"), 2);
    EXPECT_TRUE(shown("DogShop"));
    EXPECT_TRUE(shown("StartLevel"));
    EXPECT_FALSE(shown("LevelSelectHouse"));
    EXPECT_TRUE(object("HouseLock5")->active_self());  // still locked for next time
}

TEST_F(MenuSceneTest, ABoughtDogCannotBeBoughtTwice) {
    // The dog costs 1200, so 1300 is left, enough to pay for it a second time. Buy must therefore
    // be out of reach because the dog is owned, not because the coins ran out.
    open({{"XP", int_value(2500)}});
    press("activate(DogShop)");  // the Dogs button
    press("DogSelection.OnNextButton");
    press("DogSelection.BuyButtonClicked");
    EXPECT_EQ(stored("XP"), 1300);
    // The key counts dogs from 1 while the stored "dog" counts from 0, so the second dog is
    // unLockDog2 here and 1 there.
    EXPECT_EQ(stored("unLockDog2"), 1);
    // The shop's label sets the amount right-aligned in six characters with a comma for thousands,
    // hence the leading space here and the three before 600 in the video test.
    EXPECT_EQ(text("DogCoins"), " 1,300");
    EXPECT_EQ(tappable("DogSelection.BuyButtonClicked"), nullptr);
    EXPECT_NE(tappable("DogSelection.SelectButton"), nullptr);
}

TEST_F(MenuSceneTest, TheMenuLabelShowsWhatTheShopSpentOnceBackInTheMenu) {
    open({{"XP", int_value(1500)}});
    EXPECT_EQ(text("Coins"), "1500");
    press("activate(DogShop)");
    press("DogSelection.OnNextButton");
    press("DogSelection.BuyButtonClicked");
    EXPECT_EQ(text("Coins"), "1500");  // the shop writes "XP" itself
    // Coming back to the menu is what refreshes its label: 1500 less the Husky's 1200 leaves 300.
    // Until then the label shows the old amount, as the line above expects.
    press("activate(MainMenu)");
    EXPECT_EQ(text("Coins"), "300");
}

TEST_F(MenuSceneTest, GoingBackReloadsTheMenuWithTheDogShopAtItsFirstDog) {
    open();
    press("activate(DogShop)");
    press("DogSelection.OnNextButton");
    EXPECT_EQ(text("DogName"), "Husky");
    // Leaves the shop with the Husky on show and nothing selected, so the Beagle seen at the end
    // can only come from the reload that the levels' back button asks for.
    press("activate(MainMenu)");
    to_house_levels();
    press("main_menu_handler.back");
    // The reload needs a frame to take place; the panels are looked at only after it.
    run_frames(*engine, 1);
    EXPECT_TRUE(shown("MainMenu"));
    press("activate(DogShop)");
    EXPECT_EQ(text("DogName"), "Beagle");
}

TEST_F(MenuSceneTest, TheBackKeyBringsTheQuitDialogOverEverything) {
    open();
    engine->input.tap("escape");
    // The tapped key is acted on when the next frame runs, so the dialog cannot be expected before
    // that.
    run_frames(*engine, 1);
    ASSERT_TRUE(shown("ExitDialog"));
    std::string why;
    EXPECT_EQ(tappable("main_menu_handler.play", &why), nullptr);
    // Only the start of the name is matched, so the dialog's backdrop or any of its parts may be
    // the one in the way, as long as its name begins with Exit.
    EXPECT_THAT(why, HasSubstr("covered by Exit"));
    press("deactivate(ExitDialog)");
    EXPECT_FALSE(shown("ExitDialog"));
    EXPECT_NE(tappable("main_menu_handler.play"), nullptr);
    // Opens the dialog a second time, which shows that closing it left the back key working, and
    // then takes the other answer.
    engine->input.tap("escape");
    run_frames(*engine, 1);
    press("main_menu_handler.yes");
    EXPECT_TRUE(engine->quitting());
}

TEST_F(MenuSceneTest, TheQuitDialogLiesOverTheDailyRewardAndTheTour) {
    open_fresh();
    ASSERT_TRUE(shown("DailyRewardPanel"));
    ASSERT_TRUE(shown("TutorialPanel"));
    seconds(0.5);  // the tour holds every tap for its first 0.3 s
    engine->input.tap("escape");
    run_frames(*engine, 1);
    ASSERT_TRUE(shown("ExitDialog"));
    // Both answers must be within reach while the tour is still up; otherwise the player would be
    // stuck in a dialog that can be neither closed nor confirmed.
    for (const char* op : {"deactivate(ExitDialog)", "main_menu_handler.yes"}) {
        std::string why;
        EXPECT_NE(tappable(op, &why), nullptr) << op << " " << why;
    }
    std::string why;
    EXPECT_EQ(tappable("DailyRewardNew.OnClickClaim", &why), nullptr);
    EXPECT_THAT(why, HasSubstr("covered by Exit"));
    press("main_menu_handler.yes");
    EXPECT_TRUE(engine->quitting());
}

TEST_F(MenuSceneTest, TheDogShopOffersPlayOnlyForAnOwnedDog) {
    // Enough for the Husky at 1200, so the dog can go from locked to owned within this one visit
    // to the shop.
    open({{"XP", int_value(1500)}});
    to_house_levels();
    seconds(0.1);
    press("MenuLevelSelectScript.SelectLevelowner(1)");
    seconds(0.3);
    ASSERT_TRUE(shown("DogShop"));
    EXPECT_NE(tappable("activate(LoadingScreen)"), nullptr) << "the first dog is owned";
    press("DogSelection.OnNextButton");
    EXPECT_EQ(text("DogName"), "Husky");
    // The Play button is hidden outright, not just covered, while a locked dog is on show. Buying
    // the dog brings it back, and so does paging to an owned one.
    EXPECT_FALSE(shown("StartLevel")) << "Play under a locked dog plays the stored one";
    press("DogSelection.BuyButtonClicked");
    EXPECT_NE(tappable("activate(LoadingScreen)"), nullptr) << "bought, so owned";
    press("DogSelection.OnBackButton");
    EXPECT_TRUE(shown("StartLevel"));
}

TEST_F(MenuSceneTest, TheDogShopsPlayPlaysTheDogOnShowAsItsSelectButtonWould) {
    // The Husky is owned but the Beagle is the stored choice, so the dog on show and the stored
    // dog differ by the time Play is clicked.
    open({{"unLockDog2", int_value(1)}, {"dog", int_value(0)}});
    to_house_levels();
    seconds(0.1);
    press("MenuLevelSelectScript.SelectLevelowner(1)");
    seconds(0.3);
    press("DogSelection.OnNextButton");
    ASSERT_EQ(text("DogName"), "Husky");
    auto selections = [&] {
        const auto events = logged_events(*engine);
        return std::count(events.begin(), events.end(), "pet_selection_click");
    };
    // Events logged on the way here would spoil an absolute count, so the test compares with the
    // number just before the click.
    const auto before = selections();
    eng::Button* play = tappable("activate(LoadingScreen)");
    ASSERT_NE(play, nullptr);
    // No frame is run between this click and the checks, so the click itself has to store the dog
    // and log the event.
    play->click();
    EXPECT_EQ(stored("dog"), 1) << "the Husky on show plays, not the stored Beagle";
    EXPECT_EQ(selections(), before + 1) << "with the Select button's event";
}

TEST_F(MenuSceneTest, OneWatchedVideoInTheDogShopPaysOnce) {
    // One payment of 500 makes 600. Two presses lead to one finished video, so a reward hooked up
    // by each press would show as 1100.
    open({{"XP", int_value(100)}});
    press("activate(DogShop)");
    press("DogSelection.showRewardedAd");
    seconds(1.1);
    press("DogSelection.showRewardedAd");
    local_ads(*engine).complete_rewarded();
    EXPECT_EQ(stored("XP"), 600);
    EXPECT_EQ(text("DogCoins"), "   600");
}

TEST_F(MenuSceneTest, TheChosenChapterIsTheOneTheLevelsAndLoadingScreenRead) {
    open();
    press("main_menu_handler.play");
    press("main_menu_handler.freemode");
    press("main_menu_handler.joyland");
    run_frames(*engine, 1);
    EXPECT_EQ(stored("chapter"), 1);
    EXPECT_TRUE(shown("LevelSelectJoyland"));
    // The joyland levels have locks of their own: the first three are open at the start and the
    // fourth is not, as in the house.
    EXPECT_NE(tappable("MenuLevelSelectScript.SelectLeveljoyland(3)"), nullptr);
    EXPECT_EQ(tappable("MenuLevelSelectScript.SelectLeveljoyland(4)"), nullptr);
}

TEST_F(MenuSceneTest, TheLockHintCanBeClosedForGood) {
    open();
    to_house_levels();
    press("MenuLevelSelectScript.DestroyObject(HouseLockHint)");
    run_frames(*engine, 1);
    // The hint is gone from the scene, not merely hidden: a hidden object would still be found
    // here.
    EXPECT_EQ(object("HouseLockHint"), nullptr);
}

}  // namespace

namespace {

// Relative luminance as WCAG defines it: each sRGB channel, from 0 to 1, is made linear and then
// weighted. White gives 1 and black 0. Alpha is left out, so the result holds for opaque colours.
double luminance(eng::Vec4 c) {
    auto lin = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2]);
}

}  // namespace

// Each card's labels read on it, whatever its state (light ones dark on it,
// a locked card's light on its dark), and the cards lie on the panel.
TEST_F(MenuSceneTest, TheDailyRewardsNumbersReadOnTheirCardsOverItsPanel) {
    open_fresh();
    ASSERT_TRUE(shown("DailyRewardPanel"));
    const eng::Box panel = eng::ui_box(*object("DailyRewardBox"));
    for (int day = 1; day <= 7; ++day) {
        const std::string d = "Day" + std::to_string(day);
        const eng::Vec4 card = object(d)->get<eng::Image>()->color;
        for (const std::string& label : {d + "Title", d + "Coins"}) {
            const double text = luminance(object(label)->get<eng::Text>()->color);
            // Sorting the two first keeps the ratio at 1 or more, whether the text is the lighter
            // or the card is.
            const double lighter = std::max(luminance(card), text);
            const double darker = std::min(luminance(card), text);
            // 4.5 to 1 is WCAG's AA minimum for normal text. On a card of luminance 0.5, for
            // example, dark text may reach about 0.072, since 0.55 / 0.122 is roughly 4.5.
            EXPECT_GE((lighter + 0.05) / (darker + 0.05), 4.5) << label;
        }
        const eng::Box b = eng::ui_box(*object(d));
        EXPECT_TRUE(b.min[0] >= panel.min[0] && b.max[0] <= panel.max[0] &&
                    b.min[1] >= panel.min[1] && b.max[1] <= panel.max[1])
            << d << " lies outside the panel";
    }
}

TEST_F(MenuSceneTest, ALevelCardShowsItsTickOnceCompletedAndItsLockWhileLocked) {
    // One bit for each level, the lowest for level 1: 0b101 has bits 0 and 2 set, so levels 1 and
    // 3 show ticks. Level 2 lies between them without one, which tells a bit mask from a plain
    // count.
    open({{"housecompleted", int_value(0b101)}});
    to_house_levels();
    EXPECT_TRUE(shown("HouseTick1"));
    EXPECT_FALSE(shown("HouseTick2"));
    EXPECT_TRUE(shown("HouseTick3"));
    EXPECT_FALSE(shown("HouseTick4"));
    EXPECT_FALSE(shown("HouseLock1Icon"));
    EXPECT_TRUE(shown("HouseLock4Icon"));
    EXPECT_EQ(text("HouseLock4Icon"), "\uf023");
}
