// The daily reward ladder: what each check offers by calendar date, what a
// claim pays and which reminder it leaves pending.
#include "rewards/daily_reward_new.h"

#include <gtest/gtest.h>

#include "engine/local_time.h"
#include "engine/log.h"
#include "progress/keys.h"
#include "support/test_support.h"

namespace {

eng::WallClock::TimePoint at(const char* local) {
    return *eng::parse_local(local, "%Y-%m-%dT%H:%M:%S");
}

// One engine per test; each "visit" builds the menu's reward panel afresh on
// the same store, as a start of the menu scene does, and runs its first frame.
class DailyRewardTest : public ::testing::Test {
  protected:
    // The engine owns the store, clock, scene and notifications. The two raw pointers below refer
    // to objects in its scene, so they hold only until the next visit or until the engine is
    // replaced.
    std::unique_ptr<eng::Engine> engine;
    DailyRewardNew* reward = nullptr;
    eng::Object* root = nullptr;

    void SetUp() override {
        engine = make_test_engine();
        eng::clear_log_lines();
    }
    // Call this before the first visit of a test. It replaces the engine but leaves root as it is,
    // and a later visit would ask the new scene to destroy an object of the old one.
    void open_store(eng::SettingValues stored) {
        engine.reset();  // engines nest: the old one must go first
        engine = make_test_engine(std::move(stored));
    }
    // Sets the clock first, since the check at the end compares this time with the one in the
    // store. Settings and notifications last from visit to visit because only the scene objects
    // are rebuilt.
    void visit(const char* local) {
        engine->clock.set(at(local));
        if (root) engine->scene.destroy(root);
        run_frames(*engine, 1);
        // The component is added before its panel and day fields are filled. Building between
        // begin_build and end_build, with the frame run only afterwards, means the check meets a
        // complete panel.
        engine->scene.begin_build();
        root = engine->scene.create("DailyReward");
        reward = root->add<DailyRewardNew>();
        eng::Object* panel = engine->scene.create("DailyRwdPanel", root);
        panel->set_active(false);
        reward->DailyRwdPanel = panel;
        // The arrays count from 0 and the object names from 1: d = 0 makes Selected1 and Claim1.
        // Both start hidden, so whatever is active after the frame was switched on by the
        // component.
        for (int d = 0; d < 7; ++d) {
            eng::Object* sel = engine->scene.create("Selected" + std::to_string(d + 1), panel);
            eng::Object* claim = engine->scene.create("Claim" + std::to_string(d + 1), panel);
            sel->set_active(false);
            claim->set_active(false);
            reward->Selected[size_t(d)] = sel;
            reward->ClaimButtons[size_t(d)] = claim;
        }
        engine->scene.end_build();
        run_frames(*engine, 1);
    }
    bool panel_shown() { return reward->DailyRwdPanel->active_self(); }
    // The day whose highlight and claim button are on; 0 for none, -1 for a mix.
    int offered() {
        // A highlight without its button, or the reverse, returns -1 at once. Two lit days also
        // end as -1: with days 2 and 5 on, day becomes 2 and then, being non-zero, -1.
        int day = 0;
        for (int d = 0; d < 7; ++d) {
            const bool sel = reward->Selected[size_t(d)]->active_self();
            if (sel != reward->ClaimButtons[size_t(d)]->active_self()) return -1;
            if (sel) day = day ? -1 : d + 1;
        }
        return day;
    }
    int stored(const char* key) { return engine->settings->get_int(key); }
    // Finds the notification whose id the store holds, or null if that one is no longer pending. A
    // reminder left behind under another id goes unseen here, which is why the tests also count
    // the pending list.
    const eng::Notification* pending_reminder() {
        for (auto& n : engine->notifications.pending())
            if (n.id == stored("NotificationId")) return &n;
        return nullptr;
    }
    std::string reminder_title() {
        auto* n = pending_reminder();
        return n ? n->title : "";
    }
    bool logged(const std::string& line) {
        for (auto& l : eng::log_lines())
            if (l == line) return true;
        return false;
    }
};

TEST_F(DailyRewardTest, AFreshInstallOffersDayOneAndSchedulesTheReadyReminder) {
    visit("2026-12-31T23:50:00");
    EXPECT_TRUE(panel_shown());
    EXPECT_EQ(offered(), 1);
    EXPECT_EQ(stored("Day"), 1);
    EXPECT_EQ(engine->settings->get_text("LastDateTime"), "12/31/2026 23:50:00");
    ASSERT_NE(pending_reminder(), nullptr);
    EXPECT_EQ(pending_reminder()->title, "Daily Reward Ready");
    EXPECT_EQ(pending_reminder()->text, "Click To Claim Your Daily Reward");
    EXPECT_EQ(pending_reminder()->icon, "bell");
    EXPECT_EQ(pending_reminder()->icon_color, eng::Vec4(0, 0, 1, 1));
    EXPECT_FALSE(pending_reminder()->silent);
    EXPECT_EQ(pending_reminder()->due - engine->clock.now() > std::chrono::hours(23), true);
    EXPECT_EQ(engine->notifications.pending().size(), 1u);
}

TEST_F(DailyRewardTest, AClaimPaysReplacesTheReminderAndHidesThePanel) {
    // A balance of 40 to start with shows that the pay is added, not written over it: 40 + 300 =
    // 340.
    open_store({{"XP", int_value(40)}});
    visit("2026-12-31T23:50:00");
    // Taken before the claim, which stores a new id over it. A new id with one entry left pending
    // shows that the first reminder was cancelled, not joined by a second.
    const int first_reminder = stored("NotificationId");
    reward->OnClickClaim();
    EXPECT_EQ(stored("XP"), 340);
    EXPECT_EQ(stored("Day"), 2);
    EXPECT_FALSE(panel_shown());
    EXPECT_NE(stored("NotificationId"), first_reminder);
    EXPECT_EQ(reminder_title(), "Daily Reward Ready");
    EXPECT_EQ(engine->notifications.pending().size(), 1u);
    EXPECT_EQ(logged_events(*engine), std::vector<std::string>{"daily_reward_click"});
}

TEST_F(DailyRewardTest, TheSameCalendarDayOffersNothingMore) {
    visit("2026-06-10T00:00:01");
    reward->OnClickClaim();
    // The claim came at 00:00:01, so 23:59:59 is almost 24 hours later and still offers nothing:
    // the date decides, not the hours gone by. The last time steps back to noon, so the checks
    // need not come in order either.
    for (const char* t : {"2026-06-10T08:00:00", "2026-06-10T23:59:59", "2026-06-10T12:00:00"}) {
        visit(t);
        EXPECT_FALSE(panel_shown()) << t;
        EXPECT_EQ(offered(), 0) << t;
    }
    EXPECT_EQ(stored("Day"), 2);
}

// A claim late on one day and a check early on the next calendar day.
struct NextDay {
    const char* claim;
    const char* check;
};
class NextDayTest : public DailyRewardTest, public ::testing::WithParamInterface<NextDay> {};

TEST_P(NextDayTest, TheNextCalendarDayOffersTheNextRung) {
    visit(GetParam().claim);
    reward->OnClickClaim();
    visit(GetParam().check);
    EXPECT_TRUE(panel_shown());
    EXPECT_EQ(offered(), 2);
    EXPECT_TRUE(logged("<color=green>GiveReward</color>"));
}

// Ten minutes across a new year, two seconds across a month's end and the step to a leap day each
// count as a new day. The last pair lies 46 days apart and still offers rung 2, so a long gap
// neither resets the ladder nor skips rungs.
INSTANTIATE_TEST_SUITE_P(Dates, NextDayTest,
                         ::testing::Values(NextDay{"2026-12-31T23:50:00", "2027-01-01T00:00:00"},
                                           NextDay{"2026-01-31T23:59:59", "2026-02-01T00:00:01"},
                                           NextDay{"2028-02-28T12:00:00", "2028-02-29T06:00:00"},
                                           NextDay{"2026-03-05T09:00:00", "2026-04-20T09:00:00"}),
                         [](const auto& tp) {
                             return test_name(std::string(tp.param.claim) + " to " +
                                              tp.param.check);
                         });

TEST_F(DailyRewardTest, AClockSetBackOffersNothingUntilTheStoredDatePasses) {
    visit("2026-06-10T12:00:00");
    reward->OnClickClaim();
    visit("2026-06-01T12:00:00");
    EXPECT_FALSE(panel_shown());
    // Had the check on 1 June stored its own date, this visit on the 10th would count as a later
    // day and offer rung 2.
    visit("2026-06-10T23:00:00");
    EXPECT_FALSE(panel_shown());
    visit("2026-06-11T00:30:00");
    EXPECT_EQ(offered(), 2);
}

TEST_F(DailyRewardTest, ClosingWithoutAClaimOffersTheSameRungNextTime) {
    visit("2026-06-10T12:00:00");
    reward->OnClickClaim();
    visit("2026-06-11T12:00:00");
    // Ends the visit without OnClickClaim, so Day stays 2 and the stored time stays that of the
    // claim on the 10th. That is why a visit an hour later on the same day still offers the rung.
    reward->onRewardCompleted();
    visit("2026-06-11T13:00:00");
    EXPECT_EQ(offered(), 2);
    visit("2026-06-15T13:00:00");  // skipped days neither reset nor advance
    EXPECT_EQ(offered(), 2);
}

// Counts the explicit saves the store is asked for.
class CountingBackend : public eng::SettingsBackend {
  public:
    explicit CountingBackend(int* saves) : saves_(saves) {}
    // Loading nothing makes the engine start as a fresh install does, and write drops the values,
    // so during the test they live only in the engine's settings.
    eng::SettingValues load() override { return {}; }
    void write(const std::string&, const eng::SettingValue&) override {}
    void flush() override { ++*saves_; }

  private:
    int* saves_;
};

TEST_F(DailyRewardTest, TheWholeLadderPaysNineThousandAndEndsWithTheChallenge) {
    int saves = 0;
    eng::EngineOptions o;
    o.settings = std::make_unique<CountingBackend>(&saves);
    engine.reset();
    engine = std::make_unique<eng::Engine>(std::move(o));
    const char* days[] = {"2026-12-27T10:00:00", "2026-12-28T10:00:00", "2026-12-29T10:00:00",
                          "2026-12-30T10:00:00", "2026-12-31T10:00:00", "2027-01-01T10:00:00",
                          "2027-01-02T10:00:00"};
    int before = 0;
    for (int d = 1; d <= 7; ++d) {
        visit(days[d - 1]);
        ASSERT_EQ(offered(), d);
        reward->OnClickClaim();
        EXPECT_EQ(stored("XP") - before, kDailyCoins[size_t(d - 1)]) << "day " << d;
        before = stored("XP");
        EXPECT_EQ(reminder_title(), d == 7 ? "New Challenge Available" : "Daily Reward Ready");
        // The count is a running total: 0 through day 3, then 1 from day 4 to day 7, so a second
        // save on a later day would fail as well.
        EXPECT_EQ(saves, d >= 4 ? 1 : 0) << "only day 4 asks for a save";
    }
    EXPECT_EQ(stored("XP"), 9000);
    EXPECT_EQ(stored("Day"), 8);
    EXPECT_EQ(pending_reminder()->text, "Come and Fight!");
    EXPECT_EQ(engine->notifications.pending().size(), 1u);
}

TEST_F(DailyRewardTest, AUsedUpLadderOnlyRenewsTheReturnReminderOnEachLaterDay) {
    // Day 7 with a claim on 1 January makes the visit on the 2nd offer the last rung, without
    // climbing the six before it. The store holds no XP, so the 3000 at the end is that rung's pay
    // alone.
    open_store({{"Day", int_value(7)}, {"LastDateTime", text_value("01/01/2027 10:00:00")}});
    visit("2027-01-02T10:00:00");
    reward->OnClickClaim();
    const int challenge = stored("NotificationId");
    visit("2027-01-03T10:00:00");
    EXPECT_FALSE(panel_shown());
    EXPECT_EQ(offered(), 0);
    EXPECT_EQ(reminder_title(), "Pawmont Simulator");
    EXPECT_EQ(pending_reminder()->text, "Pawmont is waiting for you to Play them!");
    EXPECT_EQ(engine->notifications.pending().size(), 1u) << "the challenge one was cancelled";
    EXPECT_NE(stored("NotificationId"), challenge);
    // The stored time stays at the last claim, so every later check renews it.
    const int first_return = stored("NotificationId");
    visit("2027-01-03T18:00:00");
    EXPECT_NE(stored("NotificationId"), first_return);
    EXPECT_EQ(engine->notifications.pending().size(), 1u);
    EXPECT_EQ(engine->settings->get_text("LastDateTime"), "01/02/2027 10:00:00");
    EXPECT_EQ(stored("XP"), 3000);
}

// A stored time that no longer reads back counts as absent, but neither the
// rung reached nor a second reminder come of it.
struct BadTime {
    eng::SettingValues stored;
    bool panel;
    int offered;
    int day_after;
    const char* reminder;
};
class BadTimeTest : public DailyRewardTest, public ::testing::WithParamInterface<BadTime> {};

TEST_P(BadTimeTest, AnUnreadableStoredTimeKeepsTheLadder) {
    auto stored_values = GetParam().stored;
    stored_values["LastDateTime"] = text_value("31.12.2026 23:50");
    open_store(stored_values);
    // An earlier reminder with its id in the store. The check has to cancel it although the time
    // is unreadable, or two would be pending at the end.
    const int old = engine->notifications.schedule(3600, "old", "old", {}, "bell", false);
    engine->settings->set_int("NotificationId", old);
    visit("2027-01-05T09:00:00");
    EXPECT_EQ(panel_shown(), GetParam().panel);
    EXPECT_EQ(offered(), GetParam().offered);
    EXPECT_EQ(stored("Day"), GetParam().day_after);
    EXPECT_EQ(reminder_title(), GetParam().reminder);
    EXPECT_EQ(engine->notifications.pending().size(), 1u);
    EXPECT_EQ(engine->settings->get_text("LastDateTime"), "01/05/2027 09:00:00");
    bool said = false;
    for (auto& l : eng::log_lines()) said |= l.find("31.12.2026 23:50") != std::string::npos;
    EXPECT_TRUE(said);
}

INSTANTIATE_TEST_SUITE_P(
    Ladder, BadTimeTest,
    ::testing::Values(BadTime{{}, true, 1, 1, "Daily Reward Ready"},
                      BadTime{{{"Day", int_value(4)}}, true, 4, 4, "Daily Reward Ready"},
                      BadTime{{{"Day", int_value(8)}}, false, 0, 8, "Pawmont Simulator"}),
    [](const auto& tp) {
        const auto& stored = tp.param.stored;
        return stored.count("Day") ? "AtDay" + test_name(stored.at("Day").i) : "NoDayStored";
    });

TEST_F(DailyRewardTest, ComingBackThroughANotificationChecksAgain) {
    visit("2026-06-10T12:00:00");
    reward->OnClickClaim();
    // The clock alone moves on here, with no new visit, so the same component must run the check a
    // second time.
    engine->clock.set(at("2026-06-11T09:00:00"));
    // A plain return to the foreground does nothing...
    engine->set_app_paused(true);
    engine->set_app_paused(false);
    EXPECT_FALSE(panel_shown());
    // ...a tap on the reminder runs the check at once.
    engine->set_app_paused(true);
    engine->notifications.open(stored("NotificationId"));
    run_frames(*engine, 1);
    EXPECT_TRUE(panel_shown());
    EXPECT_EQ(offered(), 2);
}

}  // namespace
