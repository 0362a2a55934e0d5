#include "level/timer.h"

#include <cmath>
#include <cstdio>

#include "engine/time.h"

float Timer::time = 600;

void Timer::StartCoundownTimer() {
    if (!timerText) return;
    time = 600;
    timerText->text = "20:00";
    invoke_repeating([this] { UpdateTimer(); }, 0, 0.02667f);
}

void Timer::UpdateTimer() {
    if (!timerText) return;
    time -= eng::delta_time();
    timerText->text = format(time);
}

std::string Timer::format(float seconds) {
    // A countdown that has run out stays at zero rather than counting negative.
    if (!(seconds > 0)) return "00:00";
    const int minutes = int(std::floor(seconds / 60.0f));
    const long secs = std::lround(std::fmod(seconds, 60.0f));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02ld", minutes, secs);
    return buf;
}
