// The dog and owner shops: twins with one body and a small difference table.
#include <gmock/gmock.h>

#include <climits>

#include "engine/ui/text.h"
#include "menu/number_format.h"
#include "menu/shop_screen.h"
#include "support/test_support.h"

namespace {

using ::testing::ElementsAre;

// Runs one set of checks on both shop screens, with the test parameter choosing the shop, its
// ownership keys and the few results that differ. A test calls open() first, since the engine and
// every pointer are null until then; it seeds the settings, builds the scene and runs a frame. The
// test then presses the shop's own methods and reads the outcome from the stored settings, the
// labels and the active flags. The hiding of the scene's first dog and the "n0" number form are
// tested apart, without the fixture.
enum class Kind { Dog, Owner };

// One shop screen with every element it needs, as a scene would give it.
class ShopTest : public ::testing::TestWithParam<Kind> {
  protected:
    std::unique_ptr<eng::Engine> engine;
    ShopScreen* shop = nullptr;
    DogSelection* dog_shop = nullptr;
    eng::Object* screen = nullptr;
    std::vector<eng::Object*> models;
    eng::Object* point = nullptr;
    eng::Text *name = nullptr, *coins = nullptr, *price = nullptr;
    eng::Object *holder = nullptr, *buy = nullptr, *locked = nullptr, *select = nullptr;
    eng::Object *left = nullptr, *right = nullptr, *notice = nullptr;

    bool dog() const { return GetParam() == Kind::Dog; }
    // Keys count entries from 1, while carNo, cars and owned() count from 0, so owned(1) goes with
    // key(2).
    std::string key(int n) const { return (dog() ? "unLockDog" : "unLockCar") + std::to_string(n); }
    // The same entry's key in the twin shop, for checking that one shop leaves the other's
    // ownership alone.
    std::string other_key(int n) const {
        return (dog() ? "unLockCar" : "unLockDog") + std::to_string(n);
    }
    // A plain int can't show whether the key exists, so tests that care about absence ask
    // settings->has() instead.
    int stored(const std::string& k) const { return engine->settings->get_int(k); }

    // Builds the screen; it is created (and shows entry 0) when `shown`.
    void open(eng::SettingValues keys = {}, bool shown = true) {
        // The settings go in before the scene is built, so the shop finds the balance and the
        // owned entries in place when it is created.
        engine = make_test_engine(std::move(keys));
        eng::Scene& s = engine->scene;
        s.begin_build();
        eng::Object* stand = s.create("Stand");
        for (const char* n : {"A", "B", "C", "D"}) {
            eng::Object* m = s.create(n, stand);
            // All models start hidden, so one that shows up later was switched on by the shop,
            // apart from the first dog below.
            m->set_active(false);
            models.push_back(m);
        }
        if (dog()) models[0]->set_active(true);  // the scene's own first dog stands there
        point = s.create("Point");
        // A place away from the origin, so that a copy left at the default position can't pass for
        // one put at the point.
        point->set_position({1, 2, 3});
        screen = s.create("Shop");
        auto label = [&](const char* n) { return s.create(n, screen)->add<eng::Text>(); };
        name = label("Name");
        coins = label("Coins");
        locked = s.create("Locked", screen);
        // The price and the buy button hang under the locked panel: hiding that panel hides them
        // too, though their own active_self() flags stay as they were.
        holder = s.create("Price", locked);
        price = s.create("PriceText", holder)->add<eng::Text>();
        buy = s.create("Buy", locked);
        select = s.create("Select", screen);
        left = s.create("Left", screen);
        right = s.create("Right", screen);
        notice = s.create("NotEnough", screen);
        notice->set_active(false);
        if (dog()) {
            // Set for the dog shop alone; in the owner runs dog_shop stays null, so tests check
            // dog() before they use it.
            dog_shop = screen->add<DogSelection>();
            dog_shop->instaite_point = point;
            shop = dog_shop;
        } else {
            shop = screen->add<CharcterSelection>();
        }
        for (auto* m : models) shop->cars.push_back(m);
        // Prices by index from 0: the second entry costs 1,200, the third 2,500 and the fourth
        // 12,000. The balances seeded in the tests are chosen against these.
        shop->xps = {0, 1200, 2500, 12000};
        shop->busNames = {"First", "Second", "Third", "Fourth"};
        shop->currentBus_name = name;
        shop->XPText = coins;
        shop->buyText = price;
        shop->priceholder = holder;
        shop->buy_btn = buy;
        shop->Lockeddialoge = locked;
        shop->selectButton = select;
        shop->left = left;
        shop->right = right;
        shop->notEnoughCash = notice;
        if (!shown) screen->set_active(false);
        s.end_build();
        run_frames(*engine, 1);
    }
    void seconds(double s) { run_seconds(*engine, s); }
    // The models standing in the scene, shown, by name.
    std::vector<std::string> shown_models() {
        // Children of the stand are the scene's own models. A root with a one-letter name is taken
        // for a copy, because the models are called A to D and the other roots have longer names;
        // a new root with a one-letter name would be counted by mistake.
        std::vector<std::string> out;
        for (auto& r : engine->scene.roots()) {
            if (r->name == "Stand") {
                for (size_t i = 0; i < r->child_count(); ++i)
                    if (r->child(i)->active_self()) out.push_back("scene " + r->child(i)->name);
            } else if (r->active_self() && r->name.size() == 1) {
                out.push_back("copy " + r->name);
            }
        }
        return out;
    }
    void complete_video() {
        // Goes through the ad service and never calls the shop, so a payout proves that the shop
        // was listening. The wait lies between asking for the ad and showing it.
        eng::LocalAds& ads = local_ads(*engine);
        ads.request_rewarded("unit");
        seconds(1.1);
        ads.show_rewarded();
        ads.complete_rewarded();
    }
};

INSTANTIATE_TEST_SUITE_P(Twins, ShopTest, ::testing::Values(Kind::Dog, Kind::Owner),
                         [](const auto& i) { return i.param == Kind::Dog ? "Dogs" : "Owners"; });

// With no settings at all, opening the screen must itself write the first entry's key.
TEST_P(ShopTest, AFreshInstallOwnsOnlyTheFirstEntryOfThisShop) {
    open();
    EXPECT_EQ(stored(key(1)), 1);
    EXPECT_FALSE(engine->settings->has(other_key(1)));
    EXPECT_FALSE(locked->active_self());
    EXPECT_TRUE(select->active_self());
    EXPECT_FALSE(left->active_self());
    EXPECT_EQ(name->text, "First");
    for (int n = 1; n <= 3; ++n) {
        // After three steps the screen stands on index 3, whose price is checked below the loop.
        shop->OnNextButton();
        EXPECT_TRUE(locked->active_self()) << n;
        EXPECT_TRUE(buy->active_self()) << n;
        EXPECT_TRUE(holder->active_self()) << n;
        EXPECT_FALSE(select->active_self()) << n;
    }
    EXPECT_EQ(price->text, "12,000");  // the price in the "n0" form
}

TEST_P(ShopTest, BrowsingStopsAtBothEndsWithoutWrapping) {
    open();
    // Four entries are three steps apart, so the fourth press each way has nowhere to go and must
    // change nothing.
    for (int i = 0; i < 4; ++i) shop->OnNextButton();
    EXPECT_EQ(shop->carNo, 3);
    EXPECT_FALSE(right->active_self());
    EXPECT_EQ(name->text, "Fourth");
    for (int i = 0; i < 4; ++i) shop->OnBackButton();
    EXPECT_EQ(shop->carNo, 0);
    EXPECT_FALSE(left->active_self());
    EXPECT_TRUE(right->active_self());
    EXPECT_TRUE(select->active_self());
}

TEST_P(ShopTest, ABalanceEqualToThePriceBuysAndLeavesNothing) {
    // 1200 - 1200 = 0: the price test has to accept equality.
    open({{"XP", int_value(1200)}});
    shop->OnNextButton();
    shop->BuyButtonClicked();
    EXPECT_EQ(stored(key(2)), 1);
    EXPECT_EQ(stored("XP"), 0);
    // After a purchase the label starts with one blank, unlike the label on opening.
    EXPECT_EQ(coins->text, " 0");
    EXPECT_FALSE(locked->active_self());  // and the buy button inside it with it
    EXPECT_TRUE(select->active_self());
    EXPECT_FALSE(engine->settings->has(other_key(2)));
}

TEST_P(ShopTest, OneCoinShortShowsTheNoticeForThreeSecondsAndChangesNothing) {
    open({{"XP", int_value(1199)}});
    shop->OnNextButton();
    shop->BuyButtonClicked();
    EXPECT_TRUE(notice->active_self());
    EXPECT_EQ(stored("XP"), 1199);
    EXPECT_EQ(stored(key(2)), 0);
    EXPECT_TRUE(locked->active_self());
    // The checks at 2.9 and 3.1 seconds leave a margin on both sides, so the result doesn't hang
    // on the exact frame at which the notice goes.
    seconds(2.9);
    EXPECT_TRUE(notice->active_self());
    seconds(0.2);
    EXPECT_FALSE(notice->active_self());
}

TEST_P(ShopTest, BuyingTheThirdEntryWritesOnlyThisShopsThirdKey) {
    // Two steps lead to index 2, which costs 2,500 and is stored under key 3: 5000 - 2500 = 2500.
    open({{"XP", int_value(5000)}});
    shop->OnNextButton();
    shop->OnNextButton();
    shop->BuyButtonClicked();
    EXPECT_EQ(stored(key(3)), 1);
    EXPECT_EQ(stored("XP"), 2500);
    EXPECT_EQ(coins->text, " 2,500");
    for (int n = 1; n <= 4; ++n) EXPECT_FALSE(engine->settings->has(other_key(n))) << n;
}

TEST_P(ShopTest, AnOwnershipKeyCountsOnlyWhenItHoldsExactlyOne) {
    // Entry 2 holds a 2 and stays locked; a check for any nonzero value would wrongly open it.
    open({{key(2), int_value(2)}, {key(3), int_value(1)}});
    EXPECT_FALSE(shop->owned(1));
    EXPECT_TRUE(shop->owned(2));
    shop->OnNextButton();
    EXPECT_TRUE(locked->active_self());
}

TEST_P(ShopTest, SelectingLogsThisShopsEventAndOnlyTheDogShopStoresThePick) {
    open({{key(4), int_value(1)}});
    for (int i = 0; i < 3; ++i) shop->OnNextButton();
    shop->SelectButton();
    EXPECT_THAT(logged_events(*engine),
                ElementsAre(dog() ? "pet_selection_click" : "owner_selection_click"));
    if (dog()) {
        // The pick is stored as the index from 0, so the fourth entry is 3 although its ownership
        // key ends in 4.
        EXPECT_EQ(stored("dog"), 3);
    } else {
        EXPECT_FALSE(engine->settings->has("dog"));
    }
}

// 12345 coins read "12,345" when the screen opens; a completed video adds 500
// and the two shops write the new balance differently.
TEST_P(ShopTest, CoinLabelsOnOpeningAndAfterARewardedVideo) {
    open({{"XP", int_value(12345)}});
    EXPECT_EQ(coins->text, "12,345");
    complete_video();
    EXPECT_EQ(stored("XP"), 12845);
    // 12345 + 500 = 12845. Here the digits are not grouped, and the dog shop puts three blanks in
    // front.
    EXPECT_EQ(coins->text, dog() ? "   12845" : "12845");
}

TEST_P(ShopTest, AVideoShownEventPaysTwoHundredWithThreeBlanks) {
    open({{"XP", int_value(1000)}});
    shop->onRewardedVideoAdShownEvent();
    EXPECT_EQ(stored("XP"), 1200);
    EXPECT_EQ(coins->text, "   1,200");
}

TEST_P(ShopTest, AVideoCompletedWhileTheScreenIsHiddenPaysNothingThere) {
    open({{"XP", int_value(100)}});
    // The hidden screen must not take the reward, nor catch up on it later: after the second video
    // the balance is 100 + 500 = 600, not 1100.
    screen->set_active(false);
    complete_video();
    EXPECT_EQ(stored("XP"), 100);
    screen->set_active(true);
    complete_video();
    EXPECT_EQ(stored("XP"), 600);
}

TEST_P(ShopTest, AVideoClosedEarlyPaysNothing) {
    open({{"XP", int_value(100)}});
    eng::LocalAds& ads = local_ads(*engine);
    // The first call finds no ad ready to show; the second, after the wait, puts one on screen.
    // The assertion makes sure there is one to close.
    shop->showRewardedAd();
    seconds(1.1);
    shop->showRewardedAd();
    ASSERT_TRUE(ads.showing_rewarded());
    ads.close_rewarded();
    EXPECT_EQ(stored("XP"), 100);
}

TEST_P(ShopTest, PayoutsStopAtTheTopOfTheBalanceInsteadOfWrapping) {
    // 500 more than INT_MAX - 100 doesn't fit in an int, and signed overflow is undefined, so the
    // sum has to be capped before it is formed.
    open({{"XP", int_value(INT_MAX - 100)}});
    complete_video();
    EXPECT_EQ(stored("XP"), INT_MAX);
}

TEST_P(ShopTest, CarRewardOwnsTheFirstThreeAndTheEntryShown) {
    open();
    // Moves to the fourth entry first, so that key 4 can come only from the entry shown and keys 1
    // to 3 from the fixed three.
    for (int i = 0; i < 3; ++i) shop->OnNextButton();
    shop->car_Rewawd();
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(stored(key(n)), 1) << n;
    EXPECT_FALSE(locked->active_self());
    EXPECT_TRUE(select->active_self());
}

TEST_P(ShopTest, TheEntryShownKeepsItsPlaceWhileTheScreenIsHidden) {
    open();
    shop->OnNextButton();
    screen->set_active(false);
    screen->set_active(true);
    EXPECT_EQ(shop->carNo, 1);
}

TEST_P(ShopTest, TheModelOfTheEntryShowsATenthOfASecondLater) {
    open();
    // Past the tenth of a second, so the first model has had time to show.
    seconds(0.15);
    EXPECT_THAT(shown_models(), ElementsAre(dog() ? "copy A" : "scene A"));
    shop->OnNextButton();
    run_frames(*engine, 1);
    // The dog shop takes its copy away at once; the owner shop switches its
    // scene models only when the next one shows.
    if (dog()) {
        EXPECT_THAT(shown_models(), ElementsAre());
    } else {
        EXPECT_THAT(shown_models(), ElementsAre("scene A"));
    }
    // Together with the frame above, this passes the delay counted from the button press.
    seconds(0.1);
    EXPECT_THAT(shown_models(), ElementsAre(dog() ? "copy B" : "scene B"));
    if (dog()) {
        EXPECT_EQ(dog_shop->dog->position(), eng::Vec3(1, 2, 3));
        // The copy has to be a root, which is also where shown_models() looks for copies.
        EXPECT_EQ(dog_shop->dog->parent(), nullptr);
    }
}

TEST_P(ShopTest, QuickTapsLeaveOneModelShown) {
    open();
    // The show still pending for B must not leave B standing beside C, whichever of the two waits
    // ends first.
    shop->OnNextButton();
    shop->OnNextButton();  // both shows are still waiting
    seconds(0.2);
    EXPECT_THAT(shown_models(), ElementsAre(dog() ? "copy C" : "scene C"));
}

TEST(DogShop, HidesTheScenesOwnFirstDogWhenCreated) {
    auto e = make_test_engine();
    eng::Scene& s = e->scene;
    s.begin_build();
    eng::Object* first = s.create("First");
    eng::Object* screen = s.create("Shop");
    // Switched off before end_build(), so the shop is not created until set_active(true) below;
    // the first dog can then be seen standing before that and hidden after it.
    screen->set_active(false);
    auto* d = screen->add<DogSelection>();
    d->cars = {first, first, first, first};
    d->instaite_point = s.create("Point");
    s.end_build();
    EXPECT_TRUE(first->active_self());
    screen->set_active(true);
    EXPECT_FALSE(first->active_self());
}

// The value also gives the test its name, and gtest wants those unique, so each value may appear
// once.
struct N0Case {
    int value;
    const char* text;
};
class N0Format : public ::testing::TestWithParam<N0Case> {};
TEST_P(N0Format, GroupsThousandsWithCommas) {
    EXPECT_EQ(format_n0(GetParam().value), GetParam().text);
}
// -999 against -1000 checks that the sign isn't counted as a digit, which would give "-,999".
// INT_MIN has no positive counterpart in an int, so a plain negation would overflow.
INSTANTIATE_TEST_SUITE_P(Values, N0Format,
                         ::testing::Values(N0Case{0, "0"}, N0Case{999, "999"},
                                           N0Case{1000, "1,000"}, N0Case{12345, "12,345"},
                                           N0Case{100000, "100,000"}, N0Case{1234567, "1,234,567"},
                                           N0Case{-1000, "-1,000"}, N0Case{-999, "-999"},
                                           N0Case{INT_MAX, "2,147,483,647"},
                                           N0Case{INT_MIN, "-2,147,483,648"}),
                         [](const auto& tp) { return test_name(tp.param.value); });

}  // namespace
