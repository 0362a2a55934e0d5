/*
 * Opens the panel for today's rung, pays a claim and swaps the pending reminder. The state lasts
 * in the progress store: a time, the Day counter and one reminder id. DailyCheck compares the
 * stored date with today's and passes on to ShowDay, which lights a single rung; OnClickClaim pays
 * it, then moves the time and Day on. Without a readable time, StartLadderClock has to fill the
 * store before ShowDay reads Day from it.
 */
#include "rewards/daily_reward_new.h"

#include "engine/engine.h"
#include "engine/local_time.h"
#include "engine/log.h"
#include "progress/keys.h"
#include "rewards/coins.h"

namespace {

constexpr double kReminderDelay = 24 * 60 * 60;
const eng::Vec4 kBellBlue{0, 0, 1, 1};

// Only one id is stored and it is overwritten here, so a reminder still pending has to be
// cancelled first; afterwards its id is gone.
void schedule_reminder(const Reminder& r) {
    const int id =
        eng::notifications().schedule(kReminderDelay, r.title, r.text, kBellBlue, "bell", false);
    progress::write(keys::NotificationId, id);
}

void cancel_reminder() { eng::notifications().cancel(progress::read(keys::NotificationId)); }

void store_time(eng::WallClock::TimePoint t) {
    progress::write(keys::LastDateTime, eng::format_local(t, kLastDateTimeLayout));
}

}  // namespace

void DailyRewardNew::on_start() { DailyCheck(); }

void DailyRewardNew::on_app_pause(bool paused) {
    if (!paused && eng::notifications().launch_notification()) DailyCheck();
}

void DailyRewardNew::DailyCheck() {
    DateTimeNow = eng::wall_clock().now();
    if (!ReadLastDateTime()) {
        StartLadderClock();
        ShowDay();
        return;
    }
    // A clock set back ends here too: with 5 March stored, a check on 4 March offers nothing.
    if (eng::local_date(DateTimeNow) <= eng::local_date(DateTimeLast)) return;
    DailyRwdPanel->set_active(true);
    // All rungs go dark first, since ShowDay only switches one on and the last claimed one may
    // still be lit.
    for (auto& o : Selected) o->set_active(false);
    for (auto& o : ClaimButtons) o->set_active(false);
    if (progress::read(keys::Day) >= 8) {
        onRewardCompleted();
        cancel_reminder();
        schedule_reminder(kReturnReminder);
        return;
    }
    eng::log("<color=green>GiveReward</color>");
    ShowDay();
}

bool DailyRewardNew::ReadLastDateTime() {
    if (!progress::stored(keys::LastDateTime)) return false;
    const std::string text = progress::read(keys::LastDateTime);
    const auto t = eng::parse_local(text, kLastDateTimeLayout);
    if (!t) {
        eng::log("daily reward: the stored LastDateTime " + eng::log_quote(text) +
                 " does not read back as MM/dd/yyyy HH:mm:ss; taking it as absent");
        return false;
    }
    DateTimeLast = *t;
    return true;
}

// The very first check on this device, or one whose stored time went bad.
void DailyRewardNew::StartLadderClock() {
    // A time that no longer reads back must not cost the player the rungs
    // already climbed, nor leave its reminder pending beside the new one.
    const bool went_bad = progress::stored(keys::LastDateTime);
    const bool keep_day = went_bad && eng::settings().has(keys::Day.name);
    if (went_bad) cancel_reminder();
    // The seventh claim leaves Day at 8, so a kept 8 asks for the return reminder; ShowDay then
    // closes the panel opened below.
    const bool used_up = keep_day && progress::read(keys::Day) >= 8;
    schedule_reminder(used_up ? kReturnReminder : kReadyReminder);
    store_time(DateTimeNow);
    DailyRwdPanel->set_active(true);
    if (!keep_day) progress::write(keys::Day, 1);
}

void DailyRewardNew::ShowDay() {
    const int d = progress::read(keys::Day);
    if (d < 1 || d > 7) {
        // A used-up ladder after a bad stored time, or a value set by hand.
        if (d < 1) eng::log("daily reward: Day " + std::to_string(d) + " is no rung of the ladder");
        onRewardCompleted();
        return;
    }
    Selected[d - 1]->set_active(true);
    ClaimButtons[d - 1]->set_active(true);
}

void DailyRewardNew::OnClickClaim() {
    const int d = progress::read(keys::Day, 0);
    // Keeps the index inside the seven entries: Day 3 pays kDailyCoins[2], 700 coins.
    if (d >= 1 && d <= 7) {
        progress::write(keys::XP, add_coins(progress::read(keys::XP), kDailyCoins[d - 1]));
        cancel_reminder();
        schedule_reminder(d == 7 ? kChallengeReminder : kReadyReminder);
        if (d == 4) eng::settings().save();
    }
    store_time(eng::wall_clock().now());
    progress::write(keys::Day, progress::read(keys::Day, 0) + 1);
    onRewardCompleted();
    eng::analytics().log_event("daily_reward_click");
}

void DailyRewardNew::onRewardCompleted() { DailyRwdPanel->set_active(false); }
