// The start-up scene: the consent question, the service start, the menu.
#include "services/ads_startup.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "services/mediation_settings.h"
#include "support/test_support.h"

namespace {

// Loads scene 0 into a test engine, with or without stored settings, and checks when the consent
// question is put, what a click on its buttons stores and passes on, and that scene 1 follows. The
// constructor runs one frame, so a test begins with either the question on screen or the service
// already started. What the service was told is read back from the simulated provider's call log,
// of which starts() keeps the "start" entries alone.
struct Startup {
    std::unique_ptr<eng::Engine> e;
    explicit Startup(eng::SettingValues stored = {}) {
        e = make_game_test_engine(std::move(stored));
        e->scenes.load_now(e->scene, 0);
        run_frames(*e, 1);
    }
    eng::Object* find(const char* name) { return e->scene.find(name); }
    std::vector<nlohmann::ordered_json> starts() {
        std::vector<nlohmann::ordered_json> out;
        for (auto& c : local_ads(*e).calls())
            if (c["call"] == "start") out.push_back(c);
        return out;
    }
};

TEST(AdsStartupTest, AFreshInstallAsksAndWaitsForTheAnswer) {
    Startup s;
    ASSERT_NE(s.find("ConsentPanel"), nullptr);
    // Thirty frames without a click show that the scene does not move on by itself while the
    // question is open.
    run_frames(*s.e, 30);
    EXPECT_EQ(s.e->scenes.current(), 0);
    EXPECT_TRUE(s.starts().empty());
}

TEST(AdsStartupTest, BothAnswersLookTheSame) {
    Startup s;
    eng::Object* yes = s.find("ConsentYes");
    eng::Object* no = s.find("ConsentNo");
    // Fatal on failure, because the comparisons below dereference both buttons.
    ASSERT_TRUE(yes && no);
    EXPECT_EQ(yes->get<eng::Image>()->sprite, no->get<eng::Image>()->sprite);
    EXPECT_EQ(yes->get<eng::Image>()->color, no->get<eng::Image>()->color);
    EXPECT_EQ(yes->get<eng::UiRect>()->size, no->get<eng::UiRect>()->size);
    const eng::Text* a = yes->find("Label")->get<eng::Text>();
    const eng::Text* b = no->find("Label")->get<eng::Text>();
    EXPECT_EQ(a->color, b->color);
    EXPECT_EQ(a->font_size, b->font_size);
}

struct AnswerCase {
    const char* button;
    bool consent;
    // The value expected under AdsConsent: 1 for yes, 2 for no. A refusal is a stored answer in
    // its own right, so it can be told from a question still open.
    int stored;
};

class ConsentAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(ConsentAnswerTest, TheAnswerIsStoredPassedToTheServiceAndTheMenuLoads) {
    const AnswerCase c = GetParam();
    Startup s;
    ASSERT_TRUE(s.find(c.button)->get<eng::Button>()->click());
    EXPECT_EQ(s.e->settings->get_int("AdsConsent"), c.stored);
    EXPECT_EQ(MediationSettings::userConsent, c.consent);
    // Exactly one start, and a fatal check because the next lines index the first entry.
    ASSERT_EQ(s.starts().size(), 1u);
    EXPECT_EQ(s.starts()[0]["unit"], MediationSettings::applicationId);
    EXPECT_EQ(s.starts()[0]["consent"], c.consent);
    // The click only asks for the menu; the current scene is looked at after one more frame.
    run_frames(*s.e, 1);
    EXPECT_EQ(s.e->scenes.current(), 1);
    // Every later call carries the answer too.
    s.e->ads->request_rewarded("x");
    EXPECT_EQ(local_ads(*s.e).calls().back()["consent"], c.consent);
}

INSTANTIATE_TEST_SUITE_P(Answers, ConsentAnswerTest,
                         ::testing::Values(AnswerCase{"ConsentYes", true, 1},
                                           AnswerCase{"ConsentNo", false, 2}),
                         [](const auto& tp) { return std::string(tp.param.button); });

TEST(AdsStartupTest, AStoredAnswerIsNotAskedAgain) {
    Startup s({{"AdsConsent", int_value(1)}});
    EXPECT_FALSE(s.find("ConsentPanel"));
    // No button was clicked here: the start came from the frame run in the constructor.
    ASSERT_EQ(s.starts().size(), 1u);
    EXPECT_EQ(s.starts()[0]["consent"], true);
    run_frames(*s.e, 1);
    EXPECT_EQ(s.e->scenes.current(), 1);
}

TEST(AdsStartupTest, AnAnswerWeNeverStoreIsAskedAgain) {
    // 7 is neither of the two values an answer stores, so it must count as no answer: the panel is
    // there and the service waits.
    Startup s({{"AdsConsent", int_value(7)}});
    EXPECT_NE(s.find("ConsentPanel"), nullptr);
    EXPECT_TRUE(s.starts().empty());
}

}  // namespace
