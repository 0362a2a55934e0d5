// Something that plays the game from outside, one frame at a time, with the
// inputs a player has: the autoplay bot and the test-script driver.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace eng {
class Engine;
}

class Driver {
  public:
    virtual ~Driver() = default;
    // Called before each frame; feeds input, presses buttons, checks state.
    virtual void before_frame(eng::Engine& e) = 0;
    virtual bool finished() const = 0;
    virtual int exit_code() const { return 0; }
    // The length of the coming frame when the driver decides it (a replay).
    virtual std::optional<float> frame_time() const { return std::nullopt; }
    // One line on how the run went, printed when it ends; empty for none.
    virtual std::string summary(eng::Engine&) const { return {}; }
};

// The bot that plays level scenes (app/autoplay.cpp). Its exit code is 0 when
// the level was complete, 3 when it failed and 4 when neither came before the
// run ended.
std::unique_ptr<Driver> make_autoplay_driver();
// Runs a test script (app/script_driver.cpp); null with `error` set when the
// file cannot be read.
std::unique_ptr<Driver> make_script_driver(const std::string& file, std::string& error);
