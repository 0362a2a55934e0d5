/*
 * Times a run and turns it into stars. on_start marks the beginning, objectives_met starts a
 * routine that marks the end, and record() takes the difference, rates it with the score and
 * passes the result on to be stored. playing() reaches the instance through the level controller.
 */
#include "level/level_stars.h"

#include <cstdio>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"
#include "level/gameplay_handler.h"

void LevelStars::on_start() { started_ = eng::time().time; }

void LevelStars::objectives_met() {
    if (completed_ < 0) start_routine(end_time());
}

eng::Routine LevelStars::end_time() {
    co_await eng::next_frame();
    // Tested again after the wait: if two calls came before the end was marked, the first end time
    // stands.
    if (completed_ < 0) completed_ = eng::time().time;
}

LevelStars* LevelStars::playing() {
    Gameplay_Handler* gh = Gameplay_Handler::_instance.get();
    if (!gh) return nullptr;
    // The controller answers 1 even when its level list is empty, so the index is still checked.
    const size_t n = size_t(gh->playing().level);
    eng::Object* lv = n >= 1 && n <= gh->level.size() ? gh->level[n - 1].get() : nullptr;
    return lv ? lv->get<LevelStars>() : nullptr;
}

LevelStars::Run LevelStars::record() {
    const Gameplay_Handler& gh = *Gameplay_Handler::_instance;
    // A panel shown without the objectives met (a bound call) counts till now.
    const double end = completed_ >= 0 ? completed_ : eng::time().time;
    Run run;
    run.score = gh.scoreCount;
    run.seconds = float(end - started_);
    run.stars = stars_earned(thresholds, run.score, run.seconds);
    const Gameplay_Handler::Playing p = gh.playing();
    run.record = progress::record_run(p.chapter, p.level, run.score, run.stars);
    char line[160];
    std::snprintf(line, sizeof line, "stars: %s level %d earns %d of 3 (score %d in %.1f s)%s",
                  p.chapter == 1 ? "joyland" : "house", p.level, run.stars, run.score,
                  double(run.seconds), run.record.new_best ? ", a new best" : "");
    eng::log(line);
    return run;
}
