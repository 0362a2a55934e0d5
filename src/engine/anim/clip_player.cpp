/*
 * Plays one clip through a switched-off animator. Enabled players sit in a shared list; each frame
 * on_update moves a player's time on, and sample_clip_players then poses those of one scene.
 */
#include "engine/anim/clip_player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"

namespace eng {

namespace {
std::vector<ClipPlayer*>& live() {
    static std::vector<ClipPlayer*> all;
    return all;
}

const AnimClip* clip_on(const Object* o, const std::string& name) {
    const Animator* a = o ? o->get<Animator>() : nullptr;
    return a && a->clips ? a->clips->find(name) : nullptr;
}
}  // namespace

// An unknown clip is still stored and the player still goes on; since on_update looks it up each
// frame, it starts once the set has it.
void ClipPlayer::play(const std::string& clip) {
    if (!clip_on(object(), clip))
        log("clip player on " + (object() ? object()->path() : std::string("?")) + ": no clip \"" +
            clip + "\"; the model holds its pose");
    clip_ = clip;
    time_ = 0;
    set_enabled(true);
}

void ClipPlayer::on_update() {
    const AnimClip* c = clip_on(object(), clip_);
    if (!c) return;
    // At length 2, a frame of 0.02 s adds 0.01.
    time_ += c->length > 0 ? delta_time() / c->length : 1.0f;
    time_ = c->loop ? time_ - std::floor(time_) : std::min(time_, 1.0f);
}

void ClipPlayer::sample() const {
    Animator* a = object() ? object()->get<Animator>() : nullptr;
    if (a && !a->active_and_enabled()) a->sample_clip(clip_, time_);
}

void ClipPlayer::on_enable() { live().push_back(this); }
void ClipPlayer::on_disable() { std::erase(live(), this); }
// Takes the raw pointer off the list; a second erase finds nothing.
ClipPlayer::~ClipPlayer() { std::erase(live(), this); }

void sample_clip_players(const Scene& scene) {
    for (const ClipPlayer* p : live())
        if (p->object() && p->object()->scene() == &scene) p->sample();
}

}  // namespace eng
