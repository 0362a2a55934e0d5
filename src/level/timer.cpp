#include "level/timer.h"

#include <cmath>
#include <cstdio>

#include "engine/time.h"

float Timer::time = 600;

void Timer::StartCoundownTimer() {
    if (!timerText) return;
    time = 600;
    left_ = time;
    last_tick_ = eng::time().time;
    timerText->text = "20:00";
    invoke_repeating([this] { UpdateTimer(); }, 0, 0.02667f);
}

void Timer::UpdateTimer() {
    if (!timerText) return;
    // Counted in double: ten minutes of small steps taken off a float near
    // 600 would drift by a good part of a second. A time set from outside
    // (a replay's start) is taken over.
    if (time != float(left_)) left_ = time;
    const double now = eng::time().time;
    left_ -= now - last_tick_;
    last_tick_ = now;
    time = float(left_);
    timerText->text = format(time);
}

std::string Timer::format(float seconds) {
    // A countdown that has run out stays at zero rather than counting negative.
    if (!(seconds > 0)) return "00:00";
    // Round the whole count to seconds before splitting it, so the last half
    // second of a minute reads as the next minute with 00, never as ":60".
    const long total = std::lround(seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02ld:%02ld", total / 60, total % 60);
    return buf;
}
