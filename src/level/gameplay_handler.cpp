/*
 * Sets the level scene up from stored progress, then runs a pass every tenth of a second that
 * writes the score, drains health and checks the objectives. Completion, started by the objective
 * step, and failure, started when health runs out, are routines of their own: each waits a second,
 * fills its labels and goes through show_end_panel. The flag set there freezes the score label and
 * makes give_back_controls do nothing, so late routines cannot wake the dog behind a panel.
 */
#include "level/gameplay_handler.h"

#include <climits>
#include <string>

#include "audio/sound_manager.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/services/analytics.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "level/booster.h"
#include "level/broken_counters.h"
#include "level/level_manger.h"
#include "level/objectives.h"
#include "level/pickup_effects.h"
#include "progress/keys.h"
#include "services/mediation_settings.h"

using progress::read;
using progress::write;

eng::Ref<Gameplay_Handler> Gameplay_Handler::_instance;

namespace {

// Coins never wrap around: a balance near the top of the range stays there.
int add_coins(int balance, int amount) {
    // Summed in 64 bits because the int sum could overflow: 2147483600 + 500 is 2147484100, which
    // is cut to INT_MAX, 2147483647.
    const long long sum = static_cast<long long>(balance) + amount;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

// With no sound manager the clip is dropped silently.
void play(const eng::Clip& c) {
    if (SoundManager* sm = SoundManager::Instance.get()) sm->PlayOneShot(c);
}

// A bark comes from the dog on the field, or from the middle when none is.
void bark(const Gameplay_Handler& gh, const eng::Clip& c) {
    for (const auto& d : gh.Dog)
        if (d && d->active_in_hierarchy()) {
            if (SoundManager* sm = SoundManager::Instance.get())
                sm->PlayOneShotAt(c, d->position());
            // The first active dog ends the search, so a bark sounds from one place and the
            // fallback below is not reached.
            return;
        }
    play(c);
}

// The event names and progress keys of one chapter. The stored chapter is the index into
// kChapters, and the level number is appended to an event name, as in "chapter_house_levelstart3".
struct ChapterKeys {
    const char* start_event;
    const char* complete_event;
    const char* failed_event;
    keys::IntKey open;
    keys::IntKey level;
    keys::IntKey completed;
};
const ChapterKeys kChapters[2] = {
    {"chapter_house_levelstart", "chapter_house_levelcomplete", "chapter_house_levelfailed",
     keys::levelonweropen, keys::Levelselected, keys::housecompleted},
    {"chapter_joyland_levelstart", "chapter_joyland_levelcomplete", "chapter_joyland_levelfailed",
     keys::leveljoyopen, keys::Levelselectedjoy, keys::joycompleted},
};

// Null for a chapter other than 0 or 1, so a caller has to test the result before it touches a
// key.
const ChapterKeys* chapter_keys(int chapter) {
    return chapter == 0 || chapter == 1 ? &kChapters[chapter] : nullptr;
}

}  // namespace

Gameplay_Handler::Playing Gameplay_Handler::playing() const {
    const int ch = read(keys::chapter);
    const ChapterKeys* k = chapter_keys(ch);
    const int n = k ? read(k->level) : 0;
    // With five level objects a stored 5 stays 5, while 0 or 6 becomes 1. The chapter is handed
    // back as stored, even when it is out of range.
    return {ch, n >= 1 && n <= int(level.size()) ? n : 1};
}

void Gameplay_Handler::on_create() {
    _instance = this;
    // A boost still running when its level was left died with that scene
    // before it could clear the flag.
    booster::booster_check = false;

    // The menus only store values in range; anything else plays level 1 with
    // dog 0, and the stored values are left as they are.
    const Playing p = playing();
    const ChapterKeys* k = chapter_keys(p.chapter);
    if (!k) {
        eng::log("level start: stored chapter " + std::to_string(p.chapter) +
                 " is out of range; playing level 1 with dog 0");
    } else {
        if (!eng::settings().has(k->level.name))
            eng::log("level start: no level chosen; playing level 1");
        else if (const int stored = read(k->level); stored != p.level)
            eng::log("level start: stored level " + std::to_string(stored) +
                     " is out of range; playing level 1");
        // Reports the level really played: a stored level that is out of range is logged as 1.
        eng::analytics().log_event(k->start_event + std::to_string(p.level));
    }
    // This has to come before the spawn lookup below: Level_Manger registers itself when its level
    // object is first activated, and the dog is placed from that instance.
    if (eng::Object* lv = level.empty() ? nullptr : level[size_t(p.level - 1)].get())
        lv->set_active(true);

    int d = read(keys::dog);
    // An unknown chapter resets the dog as well, even when the stored dog is in range.
    if (d < 0 || d >= int(Dog.size()) || !k) {
        if (d < 0 || d >= int(Dog.size()))
            eng::log("level start: stored dog " + std::to_string(d) +
                     " is out of range; using dog 0");
        d = 0;
    }
    eng::Object* dog_obj = Dog.empty() ? nullptr : Dog[size_t(d)].get();
    Level_Manger* lm = Level_Manger::instance.get();
    if (dog_obj && lm && lm->player_spawn) {
        dog_obj->set_position(lm->player_spawn->position());
        dog_obj->set_rotation(lm->player_spawn->rotation());
    }
    // Switched on after the move, so whatever runs on activation finds the dog at the spawn point.
    if (dog_obj) dog_obj->set_active(true);
}

// The counters are static and outlast a scene. They are cleared here, ahead of on_start, which
// fills the objective rows from them.
void Gameplay_Handler::on_enable() { BrokenCounters::clear_all(); }

void Gameplay_Handler::on_start() {
    // The objective rows are filled before the first frame is drawn, not
    // once the routine's first wait is over.
    show_objectives(*this);
    start_routine(customupdate());
}

eng::Routine Gameplay_Handler::customupdate() {
    for (;;) {
        co_await eng::wait(0.1f);
        if (!panel_shown_) gameplaytext->text = std::to_string(scoreCount);
        if (playerHealth > 0) {
            playerHealth -= eng::delta_time() * decreasePerMinute / 60.0f;
            // The bar takes a fraction of 100: a health of 75 fills it to 0.75.
            healthbar->set_fill_amount(playerHealth / 100.0f);
        }
        // The loop goes on after health is gone, so the flag is what keeps later passes from
        // starting failed() again.
        if (playerHealth <= 0 && !failedcheck) {
            failedcheck = true;
            start_routine(failed());
        }
        objective_step(*this);
    }
}

eng::Routine Gameplay_Handler::complete() {
    co_await eng::wait(1.0f);
    play(completelevel);
    show_end_panel(*Levelcomplete);
    // The panel shows the whole balance with the reward in it, not the 500 alone. No wait lies
    // between this read and the write below, so no other routine can change the balance in
    // between.
    const int xp = add_coins(read(keys::XP), kLevelReward);
    completecointext->text = std::to_string(xp);
    write(keys::XP, xp);
    completesoretxt->text = std::to_string(scoreCount);
    const Playing now = playing();
    const ChapterKeys* k = chapter_keys(now.chapter);
    // The reward is already paid here; an unknown chapter just has no event or progress to store.
    if (!k) co_return;
    const int p = read(k->open);
    const int n = now.level;
    eng::analytics().log_event(k->complete_event + std::to_string(n));
    // Moves up only when the finished level is one above the stored number: with 2 stored,
    // finishing level 3 stores 3, and replaying level 2 changes nothing. The number stops at 5.
    if (p <= 4 && n == p + 1) write(k->open, p + 1);
    // One bit per level: level 3 adds 4, so levels 1 and 3 together give 5. Finishing a level
    // again leaves the value as it is.
    if (n >= 1 && n <= 5) write(k->completed, read(k->completed) | (1 << (n - 1)));
}

eng::Routine Gameplay_Handler::failed() {
    co_await eng::wait(1.0f);
    // A failed run pays nothing, so this is the stored balance unchanged.
    failedcointext->text = std::to_string(read(keys::XP));
    failedscoretxt->text = std::to_string(scoreCount);
    show_end_panel(*Levelfailed);
    const Playing now = playing();
    if (const ChapterKeys* k = chapter_keys(now.chapter))
        eng::analytics().log_event(k->failed_event + std::to_string(now.level));
}

void Gameplay_Handler::show_end_panel(eng::Object& panel) {
    panel.set_active(true);
    // No method here sets this back to false, so it holds for as long as this controller lives.
    panel_shown_ = true;
    // The keys and the stick walk the dog through the controls: with them
    // off, nothing under the dim moves it.
    if (Controls) Controls->set_active(false);
    if (joystick) stop_joystick(*this);
}

void Gameplay_Handler::give_back_controls() {
    if (Controls && !panel_shown_) Controls->set_active(true);
}

void Gameplay_Handler::attack_barking() { bark(*this, barking); }
void Gameplay_Handler::action_barking() { bark(*this, barking_shoot); }

void Gameplay_Handler::pause() {
    Levelpause->set_active(true);
    eng::set_time_scale(0);
}

void Gameplay_Handler::resume() {
    Levelpause->set_active(false);
    eng::set_time_scale(1);
}

void Gameplay_Handler::skip_btn_event() { eng::analytics().log_event("skip_button_click"); }

void Gameplay_Handler::HomeJump() {
    eng::ads().preload_interstitial(MediationSettings::interOnGpEndAdUnitId);
    eng::ads().show_interstitial(MediationSettings::interOnGpEndAdUnitId);
    // The home button may be pressed while paused, and pause() sets the time scale to 0. It goes
    // back to 1 before the load so the next scene does not start frozen; RestartJump does the
    // same.
    eng::set_time_scale(1);
    eng::scenes().load(1);
}

void Gameplay_Handler::RestartJump() {
    eng::set_time_scale(1);
    const int ch = read(keys::chapter);
    if (ch == 0) eng::scenes().load(2);
    if (ch == 1) eng::scenes().load(3);
}

void Gameplay_Handler::level_complete() { start_routine(complete()); }
void Gameplay_Handler::level_failed() { start_routine(failed()); }
