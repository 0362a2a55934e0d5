/*
 * Keeps scene definitions by build index and swaps the running scene for another. load() and
 * load_async() only leave a request in pending_ or async_; apply_pending() acts on it later, so
 * the scene is not cleared under the code that asked. Both routes and load_now() end in
 * switch_to(), which expects an index that has() accepts.
 */
#include "engine/scene_manager.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene.h"

namespace eng {

void SceneManager::add(int index, std::string name, Build build, Prepare prepare) {
    defs_[index] = {std::move(name), std::move(build), std::move(prepare)};
}

std::string SceneManager::name(int index) const {
    auto it = defs_.find(index);
    return it == defs_.end() ? "" : it->second.name;
}

void SceneManager::load(int index) {
    if (!has(index)) {
        log("scene load ignored: there is no scene with build index " + std::to_string(index));
        return;
    }
    pending_ = index;
}

SceneManager::Preparation SceneManager::preparation(int index) {
    const Prepare& prepare = defs_[index].prepare;
    return prepare ? prepare() : Preparation{};
}

// A step that is already done: a scene with nothing to prepare.
static std::future<float> finished() {
    std::promise<float> done;
    done.set_value(1.0f);
    return done.get_future();
}

std::shared_ptr<AsyncLoad> SceneManager::load_async(int index) {
    auto state = std::make_shared<AsyncLoad>();
    if (!has(index)) {
        log("scene load ignored: there is no scene with build index " + std::to_string(index));
        return state;
    }
    // Assigning over a running load destroys its future, which waits for its step to end; the
    // replaced handle never turns done.
    async_ = std::make_unique<Async>(Async{index, state, preparation(index), {}});
    const auto& step = async_->prep.step;
    async_->step = step ? std::async(std::launch::async, step) : finished();
    return state;
}

bool SceneManager::load_now(Scene& scene, int index) {
    if (!has(index)) {
        log("there is no scene with build index " + std::to_string(index));
        return false;
    }
    Preparation prep = preparation(index);
    while (prep.step && prep.step() < 1.0f) {
    }
    switch_to(scene, index, prep.data);
    return true;
}

// current() still gives the old index while `leaving` runs, since current_ changes only after the
// clear.
void SceneManager::switch_to(Scene& scene, int index, const std::shared_ptr<void>& data) {
    leaving.emit(index);
    scene.clear(false);
    current_ = index;
    scene.begin_build();
    defs_[index].build(scene, data);
    scene.end_build();
    loaded.emit(index);
}

void SceneManager::apply_pending(Scene& scene) {
    if (pending_ >= 0) {
        const int index = pending_;
        // Reset before loading, so a load() made during the build survives for the next call.
        pending_ = -1;
        async_.reset();  // an immediate load wins over one in the background
        load_now(scene, index);
        return;
    }
    if (!async_) return;
    if (!async_->prepared) {
        if (async_->step.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        const float share = std::clamp(async_->step.get(), 0.0f, 1.0f);
        // A step returning 0.5 shows as 0.45; the last one gives 0.9, and 1.0 waits for the
        // switch.
        async_->state->progress_ = 0.9f * share;
        if (share < 1.0f)
            async_->step = std::async(std::launch::async, async_->prep.step);
        else
            async_->prepared = true;  // a bar shows it full for a frame first
        return;
    }
    // Emptying async_ first lets the build start another load_async() without losing it.
    auto a = std::move(async_);
    switch_to(scene, a->index, a->prep.data);
    a->state->progress_ = 1.0f;
    a->state->done_ = true;
}

}  // namespace eng
