/*
 * Copies the state a level run depends on out of the engine and puts it back for playback. The
 * work is split around the scene build: the start functions handle what the build itself consumes,
 * the built ones what can only be read or set afterwards. Buttons are identified by path and
 * search order, so an id resolves correctly only while same-path buttons keep their order.
 */
#include "app/replay_state.h"

#include "engine/animal/joystick.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "level/gameplay_handler.h"
#include "progress/keys.h"

namespace {

int chapter_level(int chapter) {
    return progress::read(chapter == 1 ? keys::Levelselectedjoy : keys::Levelselected);
}

}  // namespace

ReplayStart capture_start(eng::Engine& e, int scene, unsigned long long seed) {
    ReplayStart s;
    s.seed = seed;
    s.scene = scene;
    s.chapter = progress::read(keys::chapter);
    // Level and dog are provisional here; capture_built replaces them with what the built scene
    // plays.
    s.level = chapter_level(s.chapter);
    s.dog = progress::read(keys::dog);
    s.random = e.random.state();
    s.time = e.time;
    s.fixed_accumulator = e.fixed_accumulator();
    s.clock_ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(e.clock.now().time_since_epoch())
            .count();
    s.store = e.settings->all();
    s.run = run_state::capture();
    return s;
}

void capture_built(eng::Engine& e, ReplayStart& s) {
    s.ads = e.ads->state();
    Gameplay_Handler* gh = Gameplay_Handler::_instance.get();
    if (!gh) return;
    s.level = gh->playing().level;
    // There is no break, so the last active dog wins; with none active, the dog from progress
    // stays.
    for (size_t i = 0; i < gh->Dog.size(); ++i)
        if (gh->Dog[i] && gh->Dog[i]->active_self()) s.dog = int(i);
}

// The store, scene, level and dog in `s` are not applied here.
void restore_start(eng::Engine& e, const ReplayStart& s) {
    e.random.set_state(s.random);
    e.time = s.time;
    e.set_fixed_accumulator(s.fixed_accumulator);
    e.clock.set(eng::WallClock::TimePoint(std::chrono::milliseconds(s.clock_ms)));
    run_state::restore(s.run);
}

void restore_built(eng::Engine& e, const ReplayStart& s) {
    if (s.ads) e.ads->restore(*s.ads);
}

size_t events_logged(eng::Engine& e) {
    const eng::KeptEvents* kept = e.analytics->kept();
    return kept ? kept->logged() : 0;
}

ReplayResult capture_result(eng::Engine& e, size_t events_before, long long frames) {
    ReplayResult r;
    // Counted, not taken from the kept lines' length: those stop growing once
    // a long session has filled them.
    if (const eng::KeptEvents* kept = e.analytics->kept())
        r.events = kept->events_since(events_before);
    if (Gameplay_Handler* gh = Gameplay_Handler::_instance.get()) {
        r.score = gh->scoreCount;
        // Unlike capture_built, this skips a dog whose parent is inactive.
        for (auto& d : gh->Dog)
            if (d && d->active_in_hierarchy()) r.dog = d->position();
    }
    r.coins = progress::read(keys::XP);
    r.store = e.settings->all();
    r.frames = frames;
    return r;
}

std::vector<eng::Joystick*> scene_sticks(eng::Engine& e) {
    return e.scene.find_all<eng::Joystick>(true);
}

std::string button_id(eng::Engine& e, const eng::Button& b) {
    const std::string path = b.object()->path();
    int n = 0;
    for (eng::Button* other : e.scene.find_all<eng::Button>(true)) {
        if (other == &b) break;
        // Only same-path buttons ahead of `b` count, so the third twin gets "#2".
        n += other->object()->path() == path;
    }
    return path + "#" + std::to_string(n);
}

eng::Button* find_button(eng::Engine& e, const std::string& id) {
    // Searching from the end keeps a '#' inside the path intact.
    const size_t hash = id.rfind('#');
    if (hash == std::string::npos) return nullptr;
    const std::string path = id.substr(0, hash);
    int n = std::atoi(id.c_str() + hash + 1);
    // `n` drops only on a path match: for "#1" the first twin lowers it to 0 and the second is
    // returned.
    for (eng::Button* b : e.scene.find_all<eng::Button>(true))
        if (b->object()->path() == path && n-- == 0) return b;
    return nullptr;
}
