// How rewards look: the daily reward's cards by state, and the moment a claim
// or a completed level pays, which changes nothing of what is paid or when.
#include "scenes/reward_looks.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "level/gameplay_handler.h"
#include "rewards/daily_reward_new.h"
#include "support/test_support.h"

namespace {

using State = RewardCards::State;

TEST(RewardCards, ADayBeforeTheLadderIsClaimedItsDayTodayAndAfterLocked) {
    // The ladder number is the rung to be claimed next: a card below it is claimed, the card equal
    // to it is today's, and a card above it is locked. With the ladder at 4, card 3 is claimed, 4
    // is today's and 7 is locked. A ladder of 8 is one past the last card, so even card 7 is
    // claimed.
    const struct {
        int card, ladder;
        State state;
    } cases[] = {{1, 1, State::Today},   {2, 1, State::Locked}, {1, 4, State::Claimed},
                 {3, 4, State::Claimed}, {4, 4, State::Today},  {7, 4, State::Locked},
                 {7, 8, State::Claimed}};
    for (const auto& c : cases)
        EXPECT_EQ(RewardCards::state_of(c.card, c.ladder), c.state) << c.card << " of " << c.ladder;
}

class RewardMenu : public ::testing::Test {
  protected:
    std::unique_ptr<eng::Engine> e;
    // A player back on a new day with three rungs claimed.
    void SetUp() override {
        // Day holds the rung still to be claimed, so 4 leaves days 1 to 3 claimed. The 100 XP held
        // beforehand lets the tests tell a payout added to the balance from one that replaces it.
        e = make_game_test_engine({{"MainMenuFTUCompleted", int_value(1)},
                                   {"LastDateTime", text_value("01/01/2020 12:00:00")},
                                   {"Day", int_value(4)},
                                   {"XP", int_value(100)}});
        ASSERT_TRUE(e->scenes.load_now(e->scene, 1));
        run_frames(*e, 2);
    }
    eng::Object* find(const std::string& name) { return find_named(e->scene, name); }
    // An object that is absent reads the same as one that is inactive or sits under an inactive
    // parent, so a false result does not prove that the name exists.
    bool shown(const std::string& name) {
        eng::Object* o = find(name);
        return o && o->active_in_hierarchy();
    }
    RewardMoment* moment() { return find("RewardMoment")->get<RewardMoment>(); }
    int coins_in_flight() {
        int n = 0;
        for (int i = 0; i < RewardMoment::kCoins; ++i) n += shown("Coin" + std::to_string(i));
        return n;
    }
};

TEST_F(RewardMenu, EachCardShowsWhetherItWasClaimedIsTodaysOrIsLocked) {
    ASSERT_TRUE(shown("DailyRewardPanel"));
    // Each day must show exactly one of tick, claim button and lock: days 1 to 3 the tick, day 4
    // the button, days 5 to 7 the lock.
    for (int d = 1; d <= 7; ++d) {
        const std::string day = "Day" + std::to_string(d);
        EXPECT_EQ(shown(day + "Tick"), d < 4) << day;
        EXPECT_EQ(shown(day + "Lock"), d > 4) << day;
        EXPECT_EQ(shown("Claim" + std::to_string(d)), d == 4) << day;
        EXPECT_TRUE(shown(day + "Coin1")) << day << " has its coin";
    }
    // Three looks, one for each state.
    const eng::Vec4 claimed = find("Day1")->get<eng::Image>()->color;
    const eng::Vec4 today = find("Day4")->get<eng::Image>()->color;
    const eng::Vec4 locked = find("Day5")->get<eng::Image>()->color;
    EXPECT_NE(claimed, today);
    EXPECT_NE(today, locked);
    EXPECT_NE(claimed, locked);
    // A second card of the same state must have the same colour, which ties the look to the state
    // and not to the single card.
    EXPECT_EQ(find("Day2")->get<eng::Image>()->color, claimed);
    EXPECT_EQ(find("Day7")->get<eng::Image>()->color, locked);
}

TEST_F(RewardMenu, AClaimPaysAtOnceAndItsCoinsFlyToThePillWhileItsCountClimbs) {
    // The payout table counts from 0, so day 4 pays the entry at index 3.
    ASSERT_TRUE(find("Claim4")->get<eng::Button>()->click());
    // Paid and closed on the tap, as before; the moment is only drawn on top.
    EXPECT_EQ(e->settings->get_int("XP"), 100 + kDailyCoins[3]);
    EXPECT_FALSE(shown("DailyRewardPanel"));
    ASSERT_TRUE(moment()->playing());
    // The count starts from zero although the full sum is already in the settings: it is display
    // only.
    EXPECT_EQ(moment()->count()->text, "+0");
    // At 0.4 seconds the count must lie strictly between nothing and the full sum, so a count that
    // jumps straight to its end fails here.
    run_seconds(*e, 0.4);
    EXPECT_GT(coins_in_flight(), 0);
    const int halfway = std::stoi(moment()->count()->text.substr(1));
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, kDailyCoins[3]);
    run_seconds(*e, 0.5);
    EXPECT_EQ(moment()->count()->text, "+" + std::to_string(kDailyCoins[3]));
    // A whole further length of the moment is run, so it is over however much of it was left.
    run_seconds(*e, RewardMoment::kSeconds);
    EXPECT_FALSE(moment()->playing());
    EXPECT_EQ(coins_in_flight(), 0);
    EXPECT_FALSE(shown("Count"));
    EXPECT_EQ(e->settings->get_int("XP"), 100 + kDailyCoins[3]) << "paid once";
}

TEST(RewardLevel, TheCompletePanelPlaysItsMomentAndTheFailedOneNone) {
    auto e = make_game_test_engine();
    ASSERT_TRUE(e->scenes.load_now(e->scene, 2));
    run_frames(*e, 2);
    Gameplay_Handler* gh = e->scene.find_all<Gameplay_Handler>().front();
    std::vector<RewardMoment*> moments = e->scene.find_all<RewardMoment>();
    // With exactly one moment in the scene, the checks on the first entry cover both panels.
    ASSERT_EQ(moments.size(), 1u);
    gh->Levelfailed->set_active(true);
    run_frames(*e, 1);
    EXPECT_FALSE(moments[0]->playing());
    // The failed panel is put away first, so what starts next can only be due to the complete one.
    gh->Levelfailed->set_active(false);
    gh->Levelcomplete->set_active(true);
    run_frames(*e, 1);
    EXPECT_TRUE(moments[0]->playing());
    run_seconds(*e, 1.0);
    EXPECT_EQ(moments[0]->count()->text, "+" + std::to_string(Gameplay_Handler::kLevelReward));
}

// The coins and their count leave the "+N" of the complete panel, but never
// lie over it: the reward stays readable while it is paid.
TEST(RewardLevel, TheFlyingCoinsAndTheirCountKeepOffThePanelsReward) {
    auto e = make_game_test_engine();
    ASSERT_TRUE(e->scenes.load_now(e->scene, 2));
    run_frames(*e, 2);
    Gameplay_Handler* gh = e->scene.find_all<Gameplay_Handler>().front();
    gh->Levelcomplete->set_active(true);
    eng::Object* reward = gh->Levelcomplete->find("Reward");
    ASSERT_TRUE(reward);
    RewardMoment* moment = e->scene.find_all<RewardMoment>().front();
    // No frame has run since the panel was activated, so the moment has to start with the
    // activation itself.
    ASSERT_TRUE(moment->playing());
    int frames = 0, seen = 0;
    // The frame limit ends the loop even if the moment never stops playing.
    while (moment->playing() && frames < 200) {
        run_frames(*e, 1);
        ++frames;
        // The reward's box is taken anew after each frame, so the comparison holds even if the
        // panel moves.
        const eng::Box r = eng::window_box(*reward);
        std::vector<const eng::Object*> flying{moment->count()->object()};
        for (int i = 0; i < RewardMoment::kCoins; ++i)
            flying.push_back(moment->object()->find("Coin" + std::to_string(i)));
        for (const eng::Object* o : flying) {
            if (!o || !o->active_in_hierarchy()) continue;
            ++seen;
            EXPECT_FALSE(boxes_overlap(r, eng::window_box(*o)))
                << o->name << " at frame " << frames;
        }
    }
    // Guards against an empty pass, since hidden objects are skipped above. Each visible object
    // counts once per frame: four of them over three frames make 12.
    EXPECT_GT(seen, 10);
}

}  // namespace
