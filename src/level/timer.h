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
    // One tick: takes a whole frame time off and shows what is left.
    void UpdateTimer();
    // "mm:ss" rounded to the nearest whole second, so 59.7 s shows as 01:00;
    // below zero it shows 00:00.
    static std::string format(float seconds);

    void on_start() override { StartCoundownTimer(); }
};
