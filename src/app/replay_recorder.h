// Records every level run of a game into "replays" in its data directory,
// keeping the last 20: the state the scene was built from, the inputs of each
// frame, and the result when the scene is left or the game ends.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/replay_file.h"

namespace eng {
class Engine;
class Joystick;
}  // namespace eng

class ReplayRecorder {
  public:
    ReplayRecorder(eng::Engine& e, std::string data_dir, unsigned long long seed);
    ~ReplayRecorder();  // writes the run in progress
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Runs one frame of the engine, noting first what the player did since
    // the last one. Without a recorder it only runs the frame.
    static void frame(eng::Engine& e, float dt);

    static constexpr int kKept = 20;

  private:
    void begin(int scene);
    void built();
    void end();
    eng::Engine& e_;
    std::string dir_;
    unsigned long long seed_;
    std::optional<Replay> run_;
    FrameTimeSteps steps_;
    size_t events_before_ = 0;
    std::vector<std::string> clicks_;
    // The scene's joysticks, found again only when its components change: a
    // level holds thousands of waiting pieces, too many to walk every frame.
    std::vector<eng::Joystick*> sticks_;
    unsigned sticks_version_ = 0;
    bool sticks_known_ = false;
    bool in_frame_ = false;
    int leaving_ = 0, loaded_ = 0, clicked_ = 0;
};
