// Scenes by build index. A load replaces every object that is not marked to
// survive loads. An immediate load happens at the end of the frame; an
// asynchronous one prepares the scene's data in the background, a step a
// frame, reports progress from 0 to 0.9 as the steps get done and switches
// in the frame after the last, so that a bar can show it full.
#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "engine/signal.h"

namespace eng {

class Scene;

struct AsyncLoad {
    float progress() const { return progress_.load(); }
    bool done() const { return done_.load(); }

  private:
    friend class SceneManager;
    std::atomic<float> progress_{0};
    std::atomic<bool> done_{false};
};

class SceneManager {
  public:
    // Heavy, scene-independent work (reading data files), in steps. Each call
    // of `step` does the next piece off the main thread and returns the share
    // of the whole done so far, 1 once `data` is complete. No `step`: nothing
    // to wait for.
    struct Preparation {
        std::shared_ptr<void> data;
        std::function<float()> step;
    };
    // Makes a scene's preparation; cheap, on the main thread.
    using Prepare = std::function<Preparation()>;
    // Makes the scene's objects from what Prepare returned.
    using Build = std::function<void(Scene&, const std::shared_ptr<void>&)>;

    void add(int index, std::string name, Build build, Prepare prepare = {});
    bool has(int index) const { return defs_.count(index) > 0; }
    int current() const { return current_; }
    std::string name(int index) const;

    void load(int index);
    std::shared_ptr<AsyncLoad> load_async(int index);
    // Builds scene `index` right now (start-up, tools, tests).
    bool load_now(Scene& scene, int index);
    // Called by the engine at the end of each frame.
    void apply_pending(Scene& scene);

    // `leaving` comes just before a switch clears the old scene, with the
    // index of the new one; `loaded` once it is built.
    Signal<int> leaving;
    Signal<int> loaded;

  private:
    struct Def {
        std::string name;
        Build build;
        Prepare prepare;
    };
    void switch_to(Scene& scene, int index, const std::shared_ptr<void>& data);
    Preparation preparation(int index);
    std::map<int, Def> defs_;
    int current_ = -1;
    int pending_ = -1;
    // One step at a time in the background, the next started once the
    // frame has seen the last one done, so a bar shows each of them.
    struct Async {
        int index;
        std::shared_ptr<AsyncLoad> state;
        Preparation prep;
        std::future<float> step;
        bool prepared = false;
    };
    std::unique_ptr<Async> async_;
};

SceneManager& scenes();

}  // namespace eng
