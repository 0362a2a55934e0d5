// The simulated ad provider.
#include "engine/services/ads.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// Takes the simulated provider through request, load, show and close or complete, with time moved
// by hand. Each test uses a load delay of one second and a counter, paid, that goes up whenever a
// rewarded video is completed. pass() advances the provider's clock without running engine frames,
// and count() searches the provider's call log for what was really shown.
class LocalAdsTest : public ::testing::Test {
  protected:
    std::unique_ptr<eng::Engine> engine = make_test_engine();
    eng::LocalAds& ads = local_ads(*engine);
    int paid = 0;
    void SetUp() override {
        ads.load_delay = 1.0f;
        ads.rewarded_completed.connect([this] { ++paid; });
    }
    void pass(float seconds) {
        // Time moves in tenths of a second, and float rounding in t may add or drop a step. The
        // waits leave room for that: 1.2 s is about twelve steps against a load of 1 s.
        for (float t = 0; t < seconds; t += 0.1f) ads.update(0.1f);
    }
    int count(const std::string& call) {
        int n = 0;
        for (auto& c : ads.calls()) n += c["call"] == call;
        return n;
    }
};

TEST_F(LocalAdsTest, ShowingRightAfterTheFirstRequestShowsNothingTheNextTryWorks) {
    ads.request_rewarded("r");
    ads.show_rewarded();
    EXPECT_FALSE(ads.showing_rewarded());
    pass(1.2f);
    ads.request_rewarded("r");  // already loaded: no second load
    ads.show_rewarded();
    EXPECT_TRUE(ads.showing_rewarded());
}

TEST_F(LocalAdsTest, AVideoPaysOnlyWhenWatchedToTheEnd) {
    ads.request_rewarded("r");
    pass(1.2f);
    ads.show_rewarded();
    // Closing early ends the video without paying, so the second half requests and loads another
    // one before it watches to the end.
    ads.close_rewarded();
    EXPECT_EQ(paid, 0);
    ads.request_rewarded("r");
    pass(1.2f);
    ads.show_rewarded();
    ads.complete_rewarded();
    EXPECT_EQ(paid, 1);
    ads.complete_rewarded();  // nothing on screen any more
    EXPECT_EQ(paid, 1);
}

TEST_F(LocalAdsTest, TheCountdownRunningOutCountsAsWatched) {
    ads.video_length = 3;
    ads.request_rewarded("r");
    pass(1.2f);
    ads.show_rewarded();
    // 2.5 s of a 3 s video leaves about half a second, so nothing is paid yet; the further 1.0 s
    // below runs past the end.
    pass(2.5f);
    EXPECT_EQ(paid, 0);
    EXPECT_GT(ads.rewarded_left(), 0);
    pass(1.0f);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(ads.showing_rewarded());
}

TEST_F(LocalAdsTest, OneCompletedVideoPaysEverySubscribedHandler) {
    int shop = 0, booster = 0;
    ads.rewarded_completed.connect([&] { ++shop; });
    // The id is kept so that this handler alone can be disconnected. After the second video shop
    // stands at 2 while booster stays at 1.
    const int id = ads.rewarded_completed.connect([&] { ++booster; });
    ads.request_rewarded("r");
    pass(1.2f);
    ads.show_rewarded();
    ads.complete_rewarded();
    EXPECT_EQ(shop, 1);
    EXPECT_EQ(booster, 1);
    ads.rewarded_completed.disconnect(id);
    ads.request_rewarded("r");
    pass(1.2f);
    ads.show_rewarded();
    ads.complete_rewarded();
    EXPECT_EQ(shop, 2);
    EXPECT_EQ(booster, 1);
}

TEST_F(LocalAdsTest, NoFillLoadsNothing) {
    ads.no_fill = true;
    ads.request_rewarded("r");
    ads.preload_interstitial("i");
    // Five times the load delay, so a missing ad cannot be put down to too short a wait.
    pass(5);
    ads.show_rewarded();
    ads.show_interstitial("i");
    EXPECT_FALSE(ads.showing_rewarded());
    EXPECT_EQ(count("interstitial_shown"), 0);
}

TEST_F(LocalAdsTest, AnInterstitialShownBeforeItLoadedAppearsOnceLoaded) {
    ads.preload_interstitial("i");
    // This early show is remembered: nothing is logged at once, and the ad appears when its load
    // ends, with no second call to show it.
    ads.show_interstitial("i");
    EXPECT_EQ(count("interstitial_shown"), 0);
    pass(1.2f);
    EXPECT_EQ(count("interstitial_shown"), 1);
    // It covers the game from when the game puts it up until it is closed.
    EXPECT_FALSE(ads.showing());
    // Taking the loaded interstitial works once, which is why the second call gives false. From
    // then on showing() is true, and thirty seconds do not end it; only the close below does.
    EXPECT_TRUE(ads.take_interstitial());
    EXPECT_FALSE(ads.take_interstitial());
    pass(30);
    EXPECT_TRUE(ads.showing());
    ads.close_interstitial();
    EXPECT_FALSE(ads.showing());
}

TEST_F(LocalAdsTest, EveryCallIsLoggedWithItsUnitAndTheConsent) {
    ads.start("app", true);
    ads.preload_interstitial("i");
    ads.request_rewarded("r");
    // Fatal on a wrong size because the entries are indexed next; entry 0 is the start call.
    ASSERT_EQ(ads.calls().size(), 3u);
    EXPECT_EQ(ads.calls()[1]["call"], "preload_interstitial");
    EXPECT_EQ(ads.calls()[1]["unit"], "i");
    // request_rewarded was given no consent, so this value was carried over from start().
    EXPECT_EQ(ads.calls()[2]["consent"], true);
    EXPECT_TRUE(ads.calls()[0].contains("time"));
}

}  // namespace
