#include "app/replay_run.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/driver.h"
#include "app/game.h"
#include "app/replay_state.h"
#include "app/windowed.h"
#include "engine/animal/joystick.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "scenes/replay_mark.h"

namespace {

// Feeds the recorded inputs back, frame by frame. In a window Escape leaves.
class ReplayDriver : public Driver {
  public:
    ReplayDriver(const Replay& r, bool window) : r_(r), window_(window) {}

    void before_frame(eng::Engine& e) override {
        if (window_ && e.input.key_down("escape")) left_ = true;
        if (left_ || next_ >= r_.frames.size()) {
            done_ = true;
            return;
        }
        const ReplayFrame& f = r_.frames[next_++];
        for (const std::string& id : f.clicks) {
            eng::Button* b = find_button(e, id);
            if (!b || !b->click()) eng::log("replay: the button " + id + " could not be clicked");
        }
        const std::vector<eng::Joystick*> sticks = scene_sticks(e);
        for (size_t i = 0; i < sticks.size() && i < f.sticks.size(); ++i)
            sticks[i]->set_axis(f.sticks[i]);
        e.input.set_state(f.input);
    }
    bool finished() const override { return done_; }
    std::optional<float> frame_time() const override {
        return next_ ? r_.frames[next_ - 1].dt : 1.0f / 60.0f;
    }
    long long played() const { return static_cast<long long>(next_); }
    bool left() const { return left_; }

  private:
    const Replay& r_;
    bool window_;
    size_t next_ = 0;
    bool done_ = false, left_ = false;
};

std::string describe(const ReplayStart& s, const ReplayResult& r) {
    return std::string(s.chapter == 1 ? "joyland" : "house") + " level " + std::to_string(s.level) +
           ", dog " + std::to_string(s.dog) + ": score " + std::to_string(r.score) + ", coins " +
           std::to_string(r.coins) + ", " + std::to_string(r.frames) + " frames";
}

}  // namespace

int run_replay(const Options& o) {
    std::ifstream in(o.replay, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        std::cerr << "pawmont: cannot read the replay " << o.replay << "\n";
        return 2;
    }
    std::string error;
    const std::optional<Replay> r = decode_replay(bytes.str(), error);
    if (!r) {
        std::cerr << "pawmont: " << o.replay << ": " << error << "\n";
        return 2;
    }
    if (!o.headless && !display_available()) return report_no_display();
    // A copy of the save in memory, and no data directory for the logs.
    auto e = make_game_engine("", o.headless, r->start.seed, eng::memory_settings(r->start.store));
    restore_start(*e, r->start);
    const size_t before = events_logged(*e);
    ReplayDriver driver(*r, !o.headless);
    std::optional<ReplayResult> got;
    bool started = false;
    // The run ends where the recording did: as its scene is left.
    e->scenes.leaving.connect([&](int) {
        if (started && !got) got = capture_result(*e, before, driver.played());
    });
    e->scenes.load_now(e->scene, r->start.scene);
    started = true;
    if (!o.headless) add_replay_mark(e->scene);
    Options play = o;
    play.seconds = -1;
    if (o.headless)
        run_headless(*e, &driver, play);
    else
        run_windowed(*e, &driver, play);
    if (!got) got = capture_result(*e, before, driver.played());
    std::cout << "replay " << describe(r->start, *got) << "\n";
    if (!o.verify || driver.left()) return 0;
    if (const std::string diff = first_difference(r->result, *got); !diff.empty()) {
        std::cout << "replay differs: " << diff << "\n";
        return 1;
    }
    std::cout << "replay matches the recording\n";
    return 0;
}
