// Banner and interstitial placements on screens.
#include "services/ad_placements.h"

#include <gtest/gtest.h>

#include "services/mediation_settings.h"
#include "support/test_support.h"

namespace {

// The calls made to the ad provider since `from`, as "call unit".
std::vector<std::string> calls(eng::Engine& e, size_t from = 0) {
    std::vector<std::string> out;
    auto& c = local_ads(e).calls();
    // A start at or past the end of the log gives an empty list, so a test can also check that
    // nothing was called.
    for (size_t i = from; i < c.size(); ++i)
        out.push_back(c[i]["call"].get<std::string>() + " " + c[i]["unit"].get<std::string>());
    return out;
}

// Screens are built switched off, opened and closed with set_active, and judged by the provider's
// call log or by the state of the banner slot they touched.
class BannerTest : public EngineTest {
  protected:
    void SetUp() override {
        // These settings are statics shared by the whole process, so they are set again before
        // each test. The differing names let the log show which field a call took its unit from.
        MediationSettings::ExtraBigbannerLeftAdUnitId = "left-unit";
        MediationSettings::ExtraBigbannerRightAdUnitId = "right-unit";
        MediationSettings::interOnModeSelection = "mode-unit";
    }
    template <class T>
    T* screen(bool show) {
        eng::Object* o = scene().create("Screen");
        // The object is off before the component goes on, so its enable handler waits until the
        // test opens the screen, by when ShowExtraBigBanner has its value.
        o->set_active(false);
        T* b = o->template add<T>();
        b->ShowExtraBigBanner = show;
        return b;
    }
    const eng::LocalAds::Banner& left() {
        return local_ads(*engine).banners().at("extra_big_left");
    }
};

TEST_F(BannerTest, AScreenThatHidesTheBannerBringsItBackWhenItCloses) {
    auto* b = screen<ExtraBigBannerLeftEnableAndDisableScript>(false);
    b->object()->set_active(true);
    // The trailing space is the join with an empty unit: nothing has requested this banner yet. A
    // hide that follows a request logs left-unit, as the hide_all test expects.
    EXPECT_EQ(calls(*engine), std::vector<std::string>{"hide_banner:extra_big_left "});
    b->object()->set_active(false);
    // Starting at 1 skips the hide logged when the screen opened, leaving the request and the
    // show, in that order.
    EXPECT_EQ(calls(*engine, 1),
              (std::vector<std::string>{"request_banner:extra_big_left left-unit",
                                        "show_banner:extra_big_left left-unit"}));
    EXPECT_TRUE(left().visible);
}

TEST_F(BannerTest, AScreenThatShowsTheBannerHidesItWhenItCloses) {
    auto* b = screen<ExtraBigBannerLeftEnableAndDisableScript>(true);
    b->object()->set_active(true);
    EXPECT_TRUE(left().visible);
    EXPECT_EQ(left().size.width, 300);
    EXPECT_EQ(left().size.height, 45);
    EXPECT_EQ(left().pos, eng::BannerPosition::BottomRight);  // the left one sits bottom right
    b->object()->set_active(false);
    EXPECT_FALSE(left().visible);
}

TEST_F(BannerTest, TheRightTwinUsesItsOwnUnitSizeAndPosition) {
    screen<ExtraBigBannerRightEnableAndDisableScript>(true)->object()->set_active(true);
    auto& right = local_ads(*engine).banners().at("extra_big_right");
    EXPECT_EQ(right.unit, "right-unit");
    EXPECT_EQ(right.size.width, 250);
    EXPECT_EQ(right.size.height, 250);
    EXPECT_EQ(right.pos, eng::BannerPosition::BottomLeft);
    // The right screen must not touch the left slot at all, not even to hide it.
    EXPECT_EQ(local_ads(*engine).banners().count("extra_big_left"), 0u);
}

TEST_F(BannerTest, ShowAllShowsTheBannerEvenOnAScreenThatHidesIt) {
    auto* shown = screen<ExtraBigBannerLeftEnableAndDisableScript>(true);
    shown->object()->set_active(true);
    // Both screens are open and work on the same slot, so the later one's hide takes effect over
    // the earlier show.
    auto* hider = screen<ExtraBigBannerLeftEnableAndDisableScript>(false);
    hider->object()->set_active(true);
    EXPECT_FALSE(left().visible);
    engine->ads->show_all.emit();
    EXPECT_TRUE(left().visible);
}

TEST_F(BannerTest, EveryEnabledBannerAnswersOneHideAllEach) {
    auto* a = screen<ExtraBigBannerLeftEnableAndDisableScript>(true);
    auto* b = screen<ExtraBigBannerRightEnableAndDisableScript>(true);
    a->object()->set_active(true);
    b->object()->set_active(true);
    // Opening the screens has already logged calls, so the log's length is taken here and only the
    // answers to the signal are compared.
    const size_t from = local_ads(*engine).calls().size();
    engine->ads->hide_all.emit();
    EXPECT_EQ(calls(*engine, from),
              (std::vector<std::string>{"hide_banner:extra_big_left left-unit",
                                        "hide_banner:extra_big_right right-unit"}));
    // Once closed, a screen no longer answers.
    a->object()->set_active(false);
    const size_t after = local_ads(*engine).calls().size();
    engine->ads->hide_all.emit();
    EXPECT_EQ(calls(*engine, after),
              std::vector<std::string>{"hide_banner:extra_big_right right-unit"});
}

TEST_F(BannerTest, AnInterstitialIsShownEachTimeItsScreenOpens) {
    eng::Object* o = scene().create("ModeSelection");
    // Switched off first, or adding the component would open the screen once more than the loop
    // counts.
    o->set_active(false);
    o->add<PreLoadInterstitailEnableAndDisableScript1>();
    // Two rounds on one object show that the second opening preloads and shows again.
    for (int i = 0; i < 2; ++i) {
        o->set_active(true);
        o->set_active(false);
    }
    EXPECT_EQ(calls(*engine),
              (std::vector<std::string>{
                  "preload_interstitial mode-unit", "show_interstitial mode-unit",
                  "preload_interstitial mode-unit", "show_interstitial mode-unit"}));
}

}  // namespace
