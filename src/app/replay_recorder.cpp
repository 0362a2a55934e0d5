#include "app/replay_recorder.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <tuple>

#include "app/replay_state.h"
#include "engine/animal/joystick.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/write_file.h"
#include "scenes/scenes.h"

namespace fs = std::filesystem;

namespace {

ReplayRecorder* g_active = nullptr;

// A recording in the order they were made: by the second in its name, then,
// for runs that ended in the same second, by when the file was written and
// by the "-2", "-3" a later one of the same level takes ("-" sorts before
// ".", so the names alone would put "-2" first).
struct Recording {
    std::string second;
    fs::file_time_type written;
    int n = 1;
    fs::path path;
    bool operator<(const Recording& o) const {
        return std::tie(second, written, n, path) < std::tie(o.second, o.written, o.n, o.path);
    }
};

Recording recording(const fs::path& p) {
    const std::string stem = p.stem().string();
    Recording r{stem.substr(0, std::min<size_t>(stem.size(), 15)), {}, 1, p};
    std::error_code ec;
    r.written = fs::last_write_time(p, ec);
    // STAMP-chapter-level or STAMP-chapter-level-N; the stamp holds one "-".
    size_t dashes = 0;
    for (size_t i = 0; i < stem.size(); ++i)
        if (stem[i] == '-' && ++dashes == 4)
            std::from_chars(stem.data() + i + 1, stem.data() + stem.size(), r.n);
    return r;
}

}  // namespace

ReplayRecorder::ReplayRecorder(eng::Engine& e, std::string data_dir, unsigned long long seed)
    : e_(e), dir_(std::move(data_dir) + "/replays"), seed_(seed) {
    g_active = this;
    leaving_ = e_.scenes.leaving.connect([this](int next) {
        end();
        if (is_level_scene(next)) begin(next);
    });
    loaded_ = e_.scenes.loaded.connect([this](int) { built(); });
    // Clicks inside a frame come from the game itself (a key shortcut):
    // replaying the frame's inputs makes them again.
    clicked_ = eng::Button::clicked.connect([this](eng::Button& b) {
        if (run_ && !in_frame_) clicks_.push_back(button_id(e_, b));
    });
}

ReplayRecorder::~ReplayRecorder() {
    end();
    e_.scenes.leaving.disconnect(leaving_);
    e_.scenes.loaded.disconnect(loaded_);
    eng::Button::clicked.disconnect(clicked_);
    if (g_active == this) g_active = nullptr;
}

void ReplayRecorder::begin(int scene) {
    run_ = Replay{capture_start(e_, scene, seed_), {}, {}, {}};
    events_before_ = events_logged(e_);
    clicks_.clear();
    steps_ = {};
}

// Named and labelled by what the level plays, which is not always what the
// save names (no level chosen plays level 1). The ad provider is taken here
// too: the scene left behind may have hidden banners or closed an ad.
void ReplayRecorder::built() {
    if (run_) capture_built(e_, run_->start);
}

void ReplayRecorder::frame(eng::Engine& e, float dt) {
    ReplayRecorder* r = g_active;
    if (!r || !r->run_) {
        e.frame(dt);
        return;
    }
    // The frame plays the time it is recorded with.
    dt = r->steps_.take(dt);
    ReplayInput what{e.input.state(), {}};
    if (!r->sticks_known_ || r->sticks_version_ != e.scene.class_version<eng::Joystick>()) {
        r->sticks_ = scene_sticks(e);
        r->sticks_version_ = e.scene.class_version<eng::Joystick>();
        r->sticks_known_ = true;
    }
    for (eng::Joystick* s : r->sticks_) what.sticks.push_back(s->axis());
    r->run_->add_frame(dt, std::move(what), std::move(r->clicks_));
    r->clicks_.clear();
    r->in_frame_ = true;
    e.frame(dt);
    r->in_frame_ = false;
}

void ReplayRecorder::end() {
    if (!run_) return;
    Replay run = std::move(*run_);
    run_.reset();
    run.result = capture_result(e_, events_before_, run.frames());
    if (run.result.frames > kMaxReplayFrames) {
        eng::log("replay: a run of more than four hours is not kept");
        return;
    }
    std::error_code ec;
    fs::create_directories(dir_, ec);
    // Named by the time it ended, so the names sort oldest first.
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
    const std::string base =
        dir_ + "/" + stamp + "-" + chapter_name(run.start) + "-" + std::to_string(run.start.level);
    std::string why;
    if (eng::write_new_file(base, ".replay", encode_replay(run), why).empty()) {
        eng::log("replay: could not write " + base + ".replay (" + why + ")");
        return;
    }
    std::vector<Recording> kept;
    for (auto& entry : fs::directory_iterator(dir_, ec))
        if (entry.path().extension() == ".replay") kept.push_back(recording(entry.path()));
    std::sort(kept.begin(), kept.end());
    for (size_t i = 0; i + kKept < kept.size(); ++i) fs::remove(kept[i].path, ec);
}
