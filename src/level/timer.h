// The level's display countdown: ten minutes shown as minutes and seconds.
// Nothing reads it and nothing happens at zero; the level ends by health and
// objectives. It follows the game's time scale, so a pause stops it.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ui/text.h"

class Timer : public eng::ComponentOf<Timer> {
  public:
    eng::Ref<eng::Text> timerText;  // without a label the timer does nothing
    static float time;              // seconds left, shared by every timer

    // Starts again from 600 s and ticks every 0.02667 s of game time.
    void StartCoundownTimer();
    // One tick: takes off the game time since the last one, and shows what
    // is left. So it keeps pace with a clock at any frame rate, and a pause
    // or a boost's time scale acts on it as on the game.
    void UpdateTimer();
    // "mm:ss" rounded to the nearest whole second, so 59.7 s shows as 01:00;
    // below zero it shows 00:00.
    static std::string format(float seconds);

    void on_start() override { StartCoundownTimer(); }

  private:
    double left_ = 600;     // `time`, unrounded
    double last_tick_ = 0;  // the game time of the last tick
};
