/*
 * Uses the stored chapter to choose which progress value opens locks, which bit mask draws ticks
 * and which handler a finished rewarded video calls. A tap and a finished video end alike: the
 * level number goes to that chapter's own key, then wait() hands over. Showrewardad() has to run
 * before a reward handler, which takes its level from `watchlevel`.
 */
#include "menu/menu_level_select_script.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "progress/keys.h"
#include "services/mediation_settings.h"

using progress::read;
using progress::write;

void MenuLevelSelectScript::on_create() {
    // Levels 1 to 3 of each chapter are open from the first visit.
    if (read(keys::levelonweropen) <= 2) write(keys::levelonweropen, 2);
    if (read(keys::leveljoyopen) <= 2) write(keys::leveljoyopen, 2);
}

void MenuLevelSelectScript::on_start() {
    const int ch = read(keys::chapter);
    if (ch == 0) levelIndex = read(keys::levelonweropen);
    if (ch == 1) levelIndex = read(keys::leveljoyopen);
    show_ticks(read(ch == 1 ? keys::joycompleted : keys::housecompleted));
    // A value such as -2 would become a huge count in the size_t cast below, so negative ones
    // leave here with the locks untouched.
    if (levelIndex < 0) return;
    // A stored 2 gives min(2 + 1, size) = 3, so elements 0 to 2 lose their locks; a value past the
    // list stops at its last button.
    const size_t last = std::min<size_t>(size_t(levelIndex) + 1, LevelSelectButton.size());
    for (size_t k = 0; k < last; ++k)
        if (eng::Object* b = LevelSelectButton[k].get())
            if (eng::Object* lock = b->child(0)) lock->set_active(false);
}

// A mask of 5 (binary 101) ticks levels 1 and 3 and switches the other ticks off.
void MenuLevelSelectScript::show_ticks(int completed) {
    for (size_t k = 0; k < LevelSelectButton.size(); ++k)
        if (eng::Object* b = LevelSelectButton[k].get())
            if (eng::Object* tick = b->child(1)) tick->set_active((completed >> k) & 1);
}

void MenuLevelSelectScript::on_enable() {
    reward_handler_ = 0;
    const int ch = read(keys::chapter);
    if (ch == 0) reward_handler_ = eng::ads().rewarded_completed.connect([this] { ownerReward(); });
    if (ch == 1)
        reward_handler_ = eng::ads().rewarded_completed.connect([this] { joylandReward(); });
}

void MenuLevelSelectScript::on_disable() {
    // The handler captures `this`, so it must not stay connected once the screen is off. Id 0
    // means nothing was connected, as with a chapter other than 0 or 1.
    if (reward_handler_) eng::ads().rewarded_completed.disconnect(reward_handler_);
    reward_handler_ = 0;
}

void MenuLevelSelectScript::SelectLevelowner(int i) {
    write(keys::Levelselected, i);
    eng::analytics().log_event("chapter_house_levelselect" + std::to_string(i));
    start_routine(wait());
}

void MenuLevelSelectScript::SelectLeveljoyland(int i) {
    write(keys::Levelselectedjoy, i);
    eng::analytics().log_event("chapter_joyland_levelselect" + std::to_string(i));
    start_routine(wait());
}

void MenuLevelSelectScript::Showrewardad(int value) {
    watchlevel = value;
    eng::ads().request_rewarded(MediationSettings::rewardedAdUnitId);
    eng::ads().show_rewarded();
}

void MenuLevelSelectScript::DestroyObject(eng::Object* a) {
    if (a) eng::destroy(a);
}

void MenuLevelSelectScript::ownerReward() {
    write(keys::Levelselected, watchlevel);
    write(keys::chapter, 0);
    start_routine(wait());
}

void MenuLevelSelectScript::joylandReward() {
    write(keys::Levelselectedjoy, watchlevel);
    write(keys::chapter, 1);
    start_routine(wait());
}

eng::Routine MenuLevelSelectScript::wait() {
    co_await eng::wait(0.2f);
    if (NextScene) NextScene->set_active(true);
    // Hiding the screen ends the other hand-overs still waiting on it.
    object()->set_active(false);
}
