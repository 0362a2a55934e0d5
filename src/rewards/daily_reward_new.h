// The seven-day reward ladder in the menu. Once per calendar day the player
// may claim the next rung, which adds its coins to "XP" and replaces the
// pending reminder by a new one a day later. Seven claims use the ladder up;
// from then on a check on a new day only renews a reminder to come back.
//
// The check runs when the component first runs and when the game comes back
// to the foreground through one of its notifications. Only calendar dates of
// the engine's wall clock count: a claim at 23:50 is followed by the next
// rung from midnight on.
#pragma once

#include <array>

#include "engine/clock.h"
#include "engine/component.h"
#include "engine/object.h"

// "LastDateTime" is kept as local "MM/dd/yyyy HH:mm:ss".
inline constexpr const char* kLastDateTimeLayout = "%m/%d/%Y %H:%M:%S";

class DailyRewardNew : public eng::ComponentOf<DailyRewardNew> {
  public:
    static constexpr const char* LastDateTimeStr = "LastDateTime";
    static constexpr const char* CurrentDate = "Day";

    eng::Ref<eng::Object> DailyRwdPanel;
    std::array<eng::Ref<eng::Object>, 7> Selected;      // entry d - 1 marks day d
    std::array<eng::Ref<eng::Object>, 7> ClaimButtons;  // entry d - 1 claims day d

    // Offers the rung due today, if a new calendar day has come.
    void DailyCheck();
    void OnClickClaim();
    // Hides the panel; free for a close button.
    void onRewardCompleted();

    void on_start() override;
    // Back in the foreground through a notification, after a time in the
    // background: check again.
    void on_app_pause(bool paused) override;

  private:
    bool ReadLastDateTime();
    void StartLadderClock();
    void ShowDay();

    eng::WallClock::TimePoint DateTimeLast;
    eng::WallClock::TimePoint DateTimeNow;
    bool away_ = false;  // in the background since the last resume
};

// The ladder: coins per day (index d - 1), and the reminders.
inline constexpr std::array<int, 7> kDailyCoins{300, 500, 700, 1000, 1500, 2000, 3000};
struct Reminder {
    const char* title;
    const char* text;
};
inline constexpr Reminder kReadyReminder{"Daily Reward Ready", "Click To Claim Your Daily Reward"};
inline constexpr Reminder kChallengeReminder{"New Challenge Available", "Come and Fight!"};
inline constexpr Reminder kReturnReminder{"Pawmont Simulator",
                                          "Pawmont is waiting for you to Play them!"};
