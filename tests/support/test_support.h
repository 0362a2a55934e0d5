// Shared test helpers: a headless engine with in-memory settings, a
// recording audio device and in-memory service logs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/engine.h"
#include "engine/ui/rect.h"

std::unique_ptr<eng::Engine> make_test_engine(eng::SettingValues stored = {});

// The first object of that name in the scene, on or off, roots first; null
// when there is none.
eng::Object* find_named(const eng::Scene& s, const std::string& name);

// Runs frames of 1/60 s.
void run_frames(eng::Engine& e, int n);
void run_seconds(eng::Engine& e, double seconds);

std::vector<std::string> logged_events(eng::Engine& e);
// The first object with this name in the scene, shown or not; null when none.
eng::Object* any_object(eng::Scene& s, const std::string& name);
eng::RecordingDevice& recorded_sound(eng::Engine& e);
eng::LocalAds& local_ads(eng::Engine& e);

// An engine per test.
class EngineTest : public ::testing::Test {
  protected:
    std::unique_ptr<eng::Engine> engine = make_test_engine();
    eng::Scene& scene() { return engine->scene; }
    void frames(int n) { run_frames(*engine, n); }
    void seconds(double s) { run_seconds(*engine, s); }
};

// A game engine (scenes registered, ads config read) with these stored values.
std::unique_ptr<eng::Engine> make_game_test_engine(eng::SettingValues stored = {});
eng::SettingValue int_value(int v);
eng::SettingValue float_value(float v);
eng::SettingValue text_value(const std::string& v);

// A window a layout is checked in: its size in pixels and the UI scale.
struct UiWindow {
    eng::Vec2 size;
    float ui_scale;
};
// "1280x720_at_150", a test name for it.
std::string ui_window_name(const UiWindow& w);
// Puts the test in that window while it lives, and back to the defaults after.
class UiWindowScope {
  public:
    explicit UiWindowScope(const UiWindow& w);
    ~UiWindowScope();
    UiWindowScope(const UiWindowScope&) = delete;
    UiWindowScope& operator=(const UiWindowScope&) = delete;
};
// Whether two boxes share more than an edge.
bool boxes_overlap(const eng::Box& a, const eng::Box& b);

// An empty directory of the running test's own under the system's temporary
// one, "pawmont-<what>-<pid>-<test name>"; whatever stood there is removed.
std::filesystem::path fresh_test_dir(const std::string& what);

// Runs the real pawmont binary with `args` and `--data-dir dir`, stderr
// dropped; returns what it printed, and its exit status in `status`.
std::string run_pawmont(const std::string& args, const std::string& dir, int* status = nullptr);

// The shell command that runs a script of tests/scripts/ as a developer
// does (`tests/scripts/run NAME ARGS`), with what its header asks for, on the
// data directory `data` and with the real pawmont binary.
std::string script_command(const std::string& name, const std::string& data,
                           const std::string& args = "");

// A parameterised test's name made from text that describes its case: letters
// and digits stay, "-" before a number reads "minus", and every run of anything
// else becomes one "_". Test names may hold nothing but [A-Za-z0-9_].
std::string test_name(const std::string& text);
// The same for a number, as gtest prints it: 4.8f gives "4_8", -3 "minus3".
template <class T>
requires std::is_arithmetic_v<T> std::string test_name(T number) {
    return test_name(::testing::PrintToString(number));
}
