/*
 * Plays a recording back through a fresh engine and reports how the run ended. run_replay decodes
 * the file, restores the recorded start around the scene load, then hands the loop a ReplayDriver
 * that supplies the clicks, inputs and time of one frame after another. The result is captured
 * once, either as the scene is left or after the loop returns. The exit code is 2 for an
 * unreadable recording, 1 when a requested check finds a difference, and otherwise 0 once the
 * replay has run.
 */
#include "app/replay_run.h"

#include <iostream>

#include "app/driver.h"
#include "app/replay_state.h"
#include "app/session.h"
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
        if (left_ || input_.run >= r_.inputs.size()) {
            done_ = true;
            return;
        }
        const InputRun& run = r_.inputs[input_.run];
        // Clicks belong to the first frame of a run, so a run of five frames with one click
        // presses the button once, not five times.
        if (input_.into == 0)
            for (const std::string& id : run.clicks) {
                eng::Button* b = find_button(e, id);
                if (!b || !b->click())
                    eng::log("replay: the button " + eng::printable(id, 200) +
                             " could not be clicked");
            }
        const std::vector<eng::Joystick*> sticks = scene_sticks(e);
        for (size_t i = 0; i < sticks.size() && i < run.what.sticks.size(); ++i)
            sticks[i]->set_axis(run.what.sticks[i]);
        e.input.set_state(run.what.input);
        // Read before the cursors advance, since they then point at the following frame.
        dt_ = r_.times[time_.run].dt;
        input_.next(run.frames);
        time_.next(r_.times[time_.run].frames);
        // Counted before the engine runs the frame, as the recorder does, so a scene left during a
        // frame gives both sides the same count.
        ++played_;
    }
    bool finished() const override { return done_; }
    std::optional<float> frame_time() const override { return dt_; }
    long long played() const { return played_; }
    bool left() const { return left_; }

  private:
    // Where in a list of runs the next frame is.
    struct Cursor {
        // Inputs and times change at different frames, so each list has its own cursor. With runs
        // of 3 and 2 frames, the third call moves to run 1, into 0.
        size_t run = 0;
        long long into = 0;
        void next(long long frames) {
            if (++into == frames) ++run, into = 0;
        }
    };
    const Replay& r_;
    bool window_;
    Cursor input_, time_;
    float dt_ = 1.0f / 60.0f;
    long long played_ = 0;
    bool done_ = false, left_ = false;
};

std::string describe(const ReplayStart& s, const ReplayResult& r) {
    return std::string(chapter_name(s)) + " level " + std::to_string(s.level) + ", dog " +
           std::to_string(s.dog) + ": score " + std::to_string(r.score) + ", coins " +
           std::to_string(r.coins) + ", " + std::to_string(r.frames) + " frames";
}

}  // namespace

int run_replay(const Options& o) {
    std::string error;
    const auto bytes = read_replay_file(o.replay, error);
    const std::optional<Replay> r = bytes ? decode_replay(*bytes, error) : std::nullopt;
    if (!r) {
        std::cerr << "pawmont: " << eng::printable(o.replay, 200) << ": " << error << "\n";
        return 2;
    }
    if (!o.headless && !display_available()) return report_no_display();
    // A copy of the save in memory, and no data directory for the logs.
    auto e = make_game_engine("", o.headless, r->start.seed, eng::memory_settings(r->start.store));
    restore_start(*e, r->start);
    // Taken before the scene loads, so events logged while it is built count towards the result.
    const size_t before = events_logged(*e);
    ReplayDriver driver(*r, !o.headless);
    std::optional<ReplayResult> got;
    bool started = false;
    // The run ends where the recording did: as its scene is left.
    e->scenes.leaving.connect([&](int) {
        // The load below may signal leaving too; `started` keeps that from being taken as the end.
        if (started && !got) got = capture_result(*e, before, driver.played());
    });
    e->scenes.load_now(e->scene, r->start.scene);
    restore_built(*e, r->start);
    started = true;
    if (!o.headless) add_replay_mark(e->scene);
    LoopOptions play;
    play.pointer = false;  // a replay plays alone
    play.photos = false;
    play.width = o.width, play.height = o.height;
    play.screenshot = o.screenshot;
    if (o.headless)
        run_headless(*e, &driver, play);
    else
        run_windowed(*e, &driver, play);
    // No scene change came, as when the recording stopped with the game or Escape was pressed.
    if (!got) got = capture_result(*e, before, driver.played());
    std::cout << "replay " << describe(r->start, *got) << "\n";
    // A replay left with Escape is incomplete, so it is not compared.
    if (!o.verify || driver.left()) return 0;
    if (const std::string diff = first_difference(r->result, *got); !diff.empty()) {
        std::cout << "replay differs: " << diff << "\n";
        return 1;
    }
    std::cout << "replay matches the recording\n";
    return 0;
}
