/*
 * Builds headless engines, steps them in fixed frames of 1/60 s, and gives tests a way to look at
 * the result: objects by name, logged events, recorded sound, ads. A test makes an engine, runs
 * frames or seconds on it and then reads these back. The window scope works through calls that
 * take no engine, so it holds for whatever engine the test uses. The remaining helpers need no
 * engine: they prepare a directory, run the real binary through the shell, and turn text into test
 * names.
 */
#include "support/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/session.h"
#include "engine/log.h"
#include "engine/ui/screen.h"

std::unique_ptr<eng::Engine> make_test_engine(eng::SettingValues stored) {
    eng::set_log_quiet(true);
    eng::EngineOptions o;
    o.settings = eng::memory_settings(std::move(stored));
    return std::make_unique<eng::Engine>(std::move(o));
}

// Two passes, so a root of that name wins even over a match inside an earlier root; any_object
// goes root by root and would return that inner match first.
eng::Object* find_named(const eng::Scene& s, const std::string& name) {
    for (auto& r : s.roots())
        if (r->name == name) return r.get();
    for (auto& r : s.roots())
        if (eng::Object* o = r->find(name)) return o;
    return nullptr;
}

std::unique_ptr<eng::Engine> make_game_test_engine(eng::SettingValues stored) {
    eng::set_log_quiet(true);
    return make_game_engine("", true, 1, eng::memory_settings(std::move(stored)));
}

void run_frames(eng::Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.frame(1.0f / 60.0f);
}

void run_seconds(eng::Engine& e, double s) {
    // The tiny margin keeps rounding in the summed clock from costing one more frame. Time is run
    // in whole frames, so 0.26 s takes 16 of them and ends slightly late.
    const double end = e.time.real_time + s - 1e-9;
    while (e.time.real_time < end) e.frame(1.0f / 60.0f);
}

eng::Object* any_object(eng::Scene& s, const std::string& name) {
    for (auto& r : s.roots())
        if (r->name == name)
            return r.get();
        else if (eng::Object* o = r->find(name))
            return o;
    return nullptr;
}

std::vector<std::string> logged_events(eng::Engine& e) {
    return dynamic_cast<eng::LocalAnalytics&>(*e.analytics).events();
}

eng::RecordingDevice& recorded_sound(eng::Engine& e) { return *e.audio->recording(); }

eng::LocalAds& local_ads(eng::Engine& e) { return dynamic_cast<eng::LocalAds&>(*e.ads); }

eng::SettingValue int_value(int v) { return {eng::SettingValue::Type::Int, v, 0, {}}; }
eng::SettingValue float_value(float v) { return {eng::SettingValue::Type::Float, 0, v, {}}; }
eng::SettingValue text_value(const std::string& v) {
    return {eng::SettingValue::Type::Text, 0, 0, v};
}

std::string ui_window_name(const UiWindow& w) {
    return std::to_string(int(w.size.x)) + "x" + std::to_string(int(w.size.y)) + "_at_" +
           std::to_string(int(w.ui_scale * 100 + 0.5f));
}

UiWindowScope::UiWindowScope(const UiWindow& w) {
    eng::set_screen_size(w.size);
    eng::set_ui_scale(w.ui_scale);
}

// Sets fixed defaults, not the values found on entry, so an inner scope that ends also undoes an
// outer one.
UiWindowScope::~UiWindowScope() {
    eng::set_screen_size({0, 0});
    eng::set_ui_scale(1);
}

bool boxes_overlap(const eng::Box& a, const eng::Box& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::filesystem::path fresh_test_dir(const std::string& what) {
    // Only a running test has a current test info, so call this from within a test.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');  // parameterised names
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("pawmont-" + what + "-" + std::to_string(::getpid()) + "-" + test);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string script_command(const std::string& name, const std::string& data,
                           const std::string& args) {
    return std::string("PAWMONT='") + PAWMONT_BIN + "' PAWMONT_DATA='" + data + "' " +
           PAWMONT_TESTS_DIR + "/scripts/run " + name + " " + args;
}

std::string run_pawmont(const std::string& args, const std::string& dir, int* status) {
    const std::string cmd =
        std::string(PAWMONT_BIN) + " " + args + " --data-dir " + dir + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string text;
    char buf[4096];
    // Reads to the end before pclose, so the child can finish writing however much it prints.
    // Appending by count keeps zero bytes too.
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    const int st = pclose(p);
    if (status) *status = WEXITSTATUS(st);
    return text;
}

std::string test_name(const std::string& text) {
    std::string out;
    bool gap = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A dash is a minus only when no letter or digit stands before it: "4-8" gives "4_8", but
        // "a -3" gives "a_minus3".
        const bool starts_number =
            (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])));
        if (c == '-' && starts_number && i + 1 < text.size() &&
            std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            // The "_" is written only when something follows the gap and something precedes it, so
            // none leads or trails: "(-0.5)" becomes "minus0_5".
            if (gap && !out.empty()) out += '_';
            out += "minus";
            gap = false;
        } else if (std::isalnum(c)) {
            if (gap && !out.empty()) out += '_';
            out += char(c);
            gap = false;
        } else {
            gap = true;
        }
    }
    return out.empty() ? "empty" : out;
}
