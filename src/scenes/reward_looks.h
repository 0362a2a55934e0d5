// How rewards look: the daily reward's cards as claimed, today's and locked,
// and the moment a reward is paid (a burst, coins flying to the coin pill and
// "+N" counting up), drawn over everything. Only looks: what is paid, and
// when, stays with the reward's own code.
#pragma once

#include <array>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

// Keeps each of the seven cards (Day1..Day7) in the look of its state, from
// the ladder's stored "Day": the days before it claimed (a tick), that day
// today, the days after it locked (a lock). Each card holds "DayNTick" and
// "DayNLock" and its labels "DayNTitle" and "DayNCoins".
class RewardCards : public eng::ComponentOf<RewardCards> {
  public:
    enum class State { Claimed, Today, Locked };
    std::array<eng::Ref<eng::Object>, 7> cards;

    static State state_of(int card_day, int ladder_day);
    void on_update() override;

  private:
    int shown_ = -1;
};

class RewardMoment : public eng::ComponentOf<RewardMoment> {
  public:
    static constexpr float kSeconds = 1.4f;
    static constexpr int kCoins = 8;
    static constexpr int kSparks = 10;
    // The count rides this far under the first coin, in a box this tall.
    static constexpr float kCountBelow = 70;
    static constexpr float kCountHeight = 80;

    // Plays the moment for `amount` coins, from `from` (the stars burst out
    // of its middle, the coins leave from just past it) to the middle of `to`
    // (the coin pill), wherever they sit while it plays.
    void play(int amount, eng::Ref<eng::Object> from, eng::Ref<eng::Object> to);
    bool playing() const { return t_ >= 0; }
    // The count "+N" shows now.
    const eng::Text* count() const { return count_.get(); }

    void on_update() override;

  private:
    friend eng::Object* build_reward_moment(eng::Scene& s);
    void pose();
    std::array<eng::Ref<eng::Object>, kCoins> coins_;
    std::array<eng::Ref<eng::Object>, kSparks> sparks_;
    eng::Ref<eng::Text> count_;
    float t_ = -1;
    int amount_ = 0;
    eng::Ref<eng::Object> from_, to_;
};

// The moment's own canvas, over every other, its pieces hidden until it plays.
eng::Object* build_reward_moment(eng::Scene& s);

// Plays a moment each time its object is shown: the level complete panel's.
class MomentOnShow : public eng::ComponentOf<MomentOnShow> {
  public:
    eng::Ref<RewardMoment> moment;
    eng::Ref<eng::Object> from, to;
    int amount = 0;
    void on_enable() override;
};
