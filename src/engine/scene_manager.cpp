#include "engine/scene_manager.h"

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

std::shared_ptr<AsyncLoad> SceneManager::load_async(int index) {
    auto state = std::make_shared<AsyncLoad>();
    if (!has(index)) {
        log("scene load ignored: there is no scene with build index " + std::to_string(index));
        return state;
    }
    Prepare prep = defs_[index].prepare;
    auto fut = std::async(std::launch::async, [prep, state]() -> std::shared_ptr<void> {
        std::shared_ptr<void> data = prep ? prep() : nullptr;
        state->progress_ = 0.9f;
        return data;
    });
    async_ = std::make_unique<Async>(Async{index, state, std::move(fut)});
    return state;
}

bool SceneManager::load_now(Scene& scene, int index) {
    auto it = defs_.find(index);
    if (it == defs_.end()) {
        log("there is no scene with build index " + std::to_string(index));
        return false;
    }
    switch_to(scene, index, it->second.prepare ? it->second.prepare() : nullptr);
    return true;
}

void SceneManager::switch_to(Scene& scene, int index, const std::shared_ptr<void>& data) {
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
        pending_ = -1;
        async_.reset();  // an immediate load wins over one in the background
        load_now(scene, index);
        return;
    }
    if (async_ && async_->data.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        auto a = std::move(async_);
        switch_to(scene, a->index, a->data.get());
        a->state->progress_ = 1.0f;
        a->state->done_ = true;
    }
}

}  // namespace eng
