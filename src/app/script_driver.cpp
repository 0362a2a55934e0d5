// The test-script driver: plays the game from a file of commands, one a
// line, as a tester would (see tests/scripts/). The first command that fails
// ends the run with status 1, naming the line and the reason.
//
// Acting:   press OP | click NAME | key NAME | pad BUTTON | hold KEY | release KEY |
//           wait S | wait-scene N |
//           slider NAME VALUE |
//           ad complete (watches the rewarded video to its end) |
//           ad close (taps its close button) | screenshot FILE | dump FILE |
//           clock +HOURS (the wall clock jumps forward; HOURS may be a fraction) |
//           autoplay S (the bot plays the level until its complete or failed
//           panel shows; fails when neither comes within S seconds)
// Checking: expect-active NAME | expect-inactive NAME | expect-text NAME TEXT |
//           expect-setting KEY VALUE | expect-event NAME |
//           expect-events NAME... (logged in this order) | expect-scene N |
//           expect-focus NAME (the control the menu keys are on) |
//           expect-file PATTERN (a file matches it: * ? [...] as a glob,
//           never through a shell; the rest of the line, or quoted)
//
// NAME is an object's name or the end of its path ("DogShop/DogCoins"); a
// name or a final TEXT may be written as a JSON string ("\"   12,845\"") to
// keep blanks. Otherwise TEXT is the rest of the line as it stands. KEY is a
// key's name to the end of the line, of one word or more ("left shift").
//
// `wait S` runs S seconds of the game's unscaled clock, so a paused game does
// not hold the script. `wait-scene N` runs frames until scene N is the current
// one, and then its first frame: background loads take real time, however
// fast headless frames run; it fails after 30 seconds on the wall clock.
#include <glob.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/driver.h"
#include "app/scene_dump.h"
#include "engine/engine.h"
#include "engine/platform/desktop_input.h"
#include "engine/render/screenshot.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/write_file.h"

namespace {

// Reads the words of one command line.
struct Words {
    std::string_view rest;
    std::string error;

    void skip_blanks() {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
    }
    bool quoted(std::string& out) {
        // A JSON string: up to the closing quote that is not escaped.
        size_t i = 1;
        for (; i < rest.size(); ++i) {
            if (rest[i] == '\\')
                ++i;
            else if (rest[i] == '"')
                break;
        }
        if (i >= rest.size()) {
            error = "a quoted text has no closing quote";
            return false;
        }
        const auto j = nlohmann::json::parse(rest.substr(0, i + 1), nullptr, false);
        if (j.is_discarded() || !j.is_string()) {
            error = "a quoted text is not a valid JSON string";
            return false;
        }
        out = j.get<std::string>();
        rest.remove_prefix(i + 1);
        return true;
    }
    // The next word; false (with `error`) when there is none.
    bool word(std::string& out, const char* what) {
        skip_blanks();
        if (rest.empty()) {
            error = std::string("it needs ") + what;
            return false;
        }
        if (rest.front() == '"') return quoted(out);
        size_t n = 0;
        while (n < rest.size() && rest[n] != ' ' && rest[n] != '\t') ++n;
        out = std::string(rest.substr(0, n));
        rest.remove_prefix(n);
        return true;
    }
    // Everything left, as it stands (one separating blank dropped), or a quoted text.
    bool text(std::string& out) {
        if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        if (!rest.empty() && rest.front() == '"') {
            if (!quoted(out)) return false;
            skip_blanks();
            if (!rest.empty()) {
                error = "nothing may follow the quoted text";
                return false;
            }
            return true;
        }
        out = std::string(rest);
        rest = {};
        return true;
    }
    // A key's name, which may be of several words ("left shift"), to the end
    // of the line, or quoted.
    bool key(std::string& out, const char* what) {
        skip_blanks();
        while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
        if (rest.empty() || rest.front() == '"') return word(out, what) && end();
        out = std::string(rest);
        rest = {};
        return true;
    }
    bool end() {
        skip_blanks();
        if (rest.empty()) return true;
        error = "unexpected \"" + std::string(rest) + "\" at the end";
        return false;
    }
};

// A text as a JSON string. A script or a label may hold bytes that are not
// UTF-8; they are shown as replacement characters rather than thrown on.
std::string json_text(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool to_double(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return !s.empty() && ec == std::errc() && p == end && std::isfinite(out);
}

bool to_int(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return !s.empty() && ec == std::errc() && p == end;
}

bool names_object(const eng::Object& o, const std::string& name) {
    if (o.name == name) return true;
    if (name.find('/') == std::string::npos) return false;
    const std::string path = o.path();
    return path == name || (path.size() > name.size() &&
                            path.compare(path.size() - name.size(), name.size(), name) == 0 &&
                            path[path.size() - name.size() - 1] == '/');
}

void collect(eng::Object& o, const std::string& name, std::vector<eng::Object*>& out) {
    if (names_object(o, name)) out.push_back(&o);
    for (size_t i = 0; i < o.child_count(); ++i) collect(*o.child(i), name, out);
}

// Every object with this name, active or not, in tree order.
std::vector<eng::Object*> named(eng::Scene& s, const std::string& name) {
    std::vector<eng::Object*> out;
    for (auto& r : s.roots()) collect(*r, name, out);
    return out;
}

bool shown_named(eng::Scene& s, const std::string& name) {
    const auto found = named(s, name);
    return std::any_of(found.begin(), found.end(),
                       [](eng::Object* o) { return o->active_in_hierarchy(); });
}

void all_objects(eng::Object& o, std::vector<eng::Object*>& out) {
    out.push_back(&o);
    for (size_t i = 0; i < o.child_count(); ++i) all_objects(*o.child(i), out);
}

// Why the object is not shown: the outermost inactive object at or above it.
std::string hidden_reason(const eng::Object& o) {
    const eng::Object* hidden = &o;
    for (const eng::Object* p = &o; p; p = p->parent())
        if (!p->active_self()) hidden = p;
    return o.path() + " is not shown (" + hidden->path() + " is inactive)";
}

// Why a player could not use this control now; empty when they could.
template <class Control>
std::string unusable(const Control& c) {
    const eng::Object& o = *c.object();
    if (!o.active_in_hierarchy()) return hidden_reason(o);
    if (!c.enabled()) return o.path() + " has its control switched off";
    if (!c.interactable) return o.path() + " is not interactable";
    if (!eng::EventSystem::reacting(*o.scene())) return "no event system is active";
    eng::Object* cover = nullptr;
    if (!eng::EventSystem::reachable(o, &cover))
        return o.path() + " is covered by " + (cover ? cover->path() : "nothing that takes taps");
    return "";
}

// The first control of type C on an object named `name` that can be used.
template <class C>
C* usable_control(eng::Scene& s, const std::string& name, std::string& why) {
    std::vector<std::string> reasons;
    for (eng::Object* o : named(s, name)) {
        C* c = o->get<C>();
        if (!c) continue;
        const std::string r = unusable(*c);
        if (r.empty()) return c;
        reasons.push_back(r);
    }
    if (reasons.empty()) {
        why = named(s, name).empty() ? "there is no object named " + name
                                     : name + " has no control of that kind";
    } else {
        why = reasons.front();
    }
    return nullptr;
}

class ScriptDriver : public Driver {
  public:
    ScriptDriver(std::string file, std::vector<std::string> lines)
        : file_(std::move(file)), lines_(std::move(lines)) {}

    void before_frame(eng::Engine& e) override {
        if (done_) return;
        // The first frame shows the scene before anything is done to it.
        if (!started_) {
            started_ = true;
            return;
        }
        if (wait_until_ >= 0) {
            if (e.time.real_time < wait_until_ - 1e-9) return;
            wait_until_ = -1;
        }
        if (bot_) {
            bot_->before_frame(e);
            if (!bot_->finished()) {
                if (e.time.real_time < bot_until_) return;
                std::cerr << "script " << file_ << ", line " << next_
                          << ": the level did not end within the autoplay time\n";
                finish(1);
                return;
            }
            bot_.reset();
        }
        if (video_ != Video::None && !video(e)) return;
        if (wait_scene_ >= 0) {
            if (e.scenes.current() != wait_scene_) {
                if (std::chrono::steady_clock::now() < wait_scene_deadline_) return;
                std::cerr << "script " << file_ << ", line " << next_ << ": scene " << wait_scene_
                          << " did not come within 30 seconds (the scene is " << e.scenes.current()
                          << ")\n";
                finish(1);
                return;
            }
            // The scene has come: its first frame runs before the next
            // command, so that a script sees first what a player sees first.
            wait_scene_ = -1;
            return;
        }
        while (next_ < lines_.size()) {
            const size_t number = ++next_;
            std::string line = lines_[number - 1];
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
            const size_t first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            std::string why;
            const Step step = run(e, std::string_view(line).substr(first), why);
            if (step == Step::Failed) {
                std::cerr << "script " << file_ << ", line " << number << ": " << line.substr(first)
                          << "\n  failed: " << why << "\n";
                finish(1);
                return;
            }
            if (e.quitting()) {
                std::cerr << "script " << file_ << ": the game quit at line " << number
                          << "; the script ends there\n";
                finish(0);
                return;
            }
            if (step == Step::Frames) return;
        }
        std::cerr << "script " << file_ << ": passed\n";
        finish(0);
    }
    bool finished() const override { return done_; }
    int exit_code() const override { return code_; }

  private:
    enum class Step { Done, Frames, Failed };
    void finish(int code) {
        done_ = true;
        code_ = code;
    }

    // One command line as it runs: the words left, the command's name, and
    // why it failed.
    struct Call {
        eng::Engine& e;
        Words w;
        std::string cmd;
        std::string& why;
        Step fail(std::string reason) {
            why = std::move(reason);
            return Step::Failed;
        }
        Step bad() { return fail(w.error); }
    };
    // A command: its first word and what runs it.
    struct Command {
        const char* name;
        Step (ScriptDriver::*run)(Call& c);
    };
    static const Command kCommands[];

    Step run(eng::Engine& e, std::string_view line, std::string& why);
    Step cmd_press(Call& c);
    Step cmd_click(Call& c);
    Step cmd_key(Call& c);
    Step cmd_pad(Call& c);
    Step cmd_expect_focus(Call& c);
    Step cmd_hold(Call& c);
    Step cmd_clock(Call& c);
    Step cmd_wait(Call& c);
    Step cmd_autoplay(Call& c);
    Step cmd_wait_scene(Call& c);
    Step cmd_slider(Call& c);
    Step cmd_ad(Call& c);
    Step cmd_screenshot(Call& c);
    Step cmd_dump(Call& c);
    Step cmd_expect_active(Call& c);
    Step cmd_expect_text(Call& c);
    Step cmd_expect_setting(Call& c);
    Step cmd_expect_events(Call& c);
    Step cmd_expect_scene(Call& c);
    Step cmd_expect_file(Call& c);
    bool video(eng::Engine& e);

    std::string file_;
    std::vector<std::string> lines_;
    size_t next_ = 0;
    bool started_ = false;
    bool done_ = false;
    int code_ = 0;
    double wait_until_ = -1;
    std::unique_ptr<Driver> bot_;
    double bot_until_ = 0;
    // What `ad` does with the rewarded video: wait for it to come up, then
    // tap its close button or watch it until it has played.
    enum class Video { None, Close, Watch };
    Video video_ = Video::None;
    bool video_seen_ = false;
    double video_deadline_ = 0;
    long long wait_scene_ = -1;
    std::chrono::steady_clock::time_point wait_scene_deadline_;
};

// True once the `ad` command is done; false while it waits, or has failed.
bool ScriptDriver::video(eng::Engine& e) {
    const bool on_screen = shown_named(e.scene, "AdVideo");
    const auto stop = [&](const std::string& why) {
        std::cerr << "script " << file_ << ", line " << next_ << ": " << lines_[next_ - 1]
                  << "\n  failed: " << why << "\n";
        finish(1);
        return false;
    };
    if (!video_seen_) {
        if (!on_screen) {
            if (e.time.real_time < video_deadline_) return false;
            return stop("no rewarded video is on screen");
        }
        video_seen_ = true;
        video_deadline_ = e.time.real_time + 600;
        if (video_ == Video::Close) {
            std::string why;
            eng::Button* btn = usable_control<eng::Button>(e.scene, "AdVideoClose", why);
            if (!btn) return stop(why);
            btn->click();
            video_ = Video::None;
            return true;
        }
    }
    if (on_screen) {
        if (e.time.real_time < video_deadline_) return false;
        return stop("the rewarded video did not end within 10 minutes");
    }
    video_ = Video::None;
    return true;
}

ScriptDriver::Step ScriptDriver::cmd_press(Call& c) {
    std::string a;
    eng::Scene& s = c.e.scene;
    if (!c.w.word(a, "an operation such as main_menu_handler.play") || !c.w.end()) return c.bad();
    std::vector<eng::Object*> objects;
    for (auto& r : s.roots()) all_objects(*r, objects);
    std::vector<std::string> reasons;
    for (eng::Object* o : objects) {
        eng::Button* btn = o->get<eng::Button>();
        if (!btn) continue;
        const auto names = btn->action_names();
        if (std::find(names.begin(), names.end(), a) == names.end()) continue;
        const std::string r = unusable(*btn);
        if (r.empty()) {
            ++eng::EventSystem::taps;  // a tap, as far as the focus ring knows
            btn->click();
            return Step::Done;
        }
        reasons.push_back(r);
    }
    if (reasons.empty()) return c.fail("no button runs " + a);
    return c.fail("no button that runs " + a + " can be pressed: " + reasons.front());
}

ScriptDriver::Step ScriptDriver::cmd_click(Call& c) {
    std::string a;
    eng::Scene& s = c.e.scene;
    if (!c.w.word(a, "a button's name") || !c.w.end()) return c.bad();
    eng::Button* btn = usable_control<eng::Button>(s, a, c.why);
    if (!btn) return Step::Failed;
    ++eng::EventSystem::taps;
    btn->click();
    return Step::Done;
}

ScriptDriver::Step ScriptDriver::cmd_key(Call& c) {
    std::string a;
    if (!c.w.key(a, "a key name such as escape")) return c.bad();
    c.e.input.tap(a);
    return Step::Frames;
}

ScriptDriver::Step ScriptDriver::cmd_pad(Call& c) {
    std::string a;
    // A gamepad button for one frame, named as SDL names it; Back is also
    // the back key, as in the window.
    if (!c.w.word(a, "a pad button such as a or dpdown") || !c.w.end()) return c.bad();
    if (!eng::known_pad_button("pad " + a)) return c.fail("\"" + a + "\" is no pad button");
    c.e.input.tap("pad " + a);
    if (a == "back") c.e.input.tap("escape");
    return Step::Frames;
}

ScriptDriver::Step ScriptDriver::cmd_expect_focus(Call& c) {
    std::string a;
    eng::Scene& s = c.e.scene;
    if (!c.w.word(a, "a control's name") || !c.w.end()) return c.bad();
    const eng::Object* at = c.e.focus.current(s);
    if (!at) return c.fail("nothing has the focus");
    if (!names_object(*at, a)) return c.fail("the focus is on " + at->path() + ", not " + a);
    return Step::Done;
}

ScriptDriver::Step ScriptDriver::cmd_hold(Call& c) {
    std::string a;
    // A held key stays down while the later commands run.
    if (!c.w.key(a, "a key name such as w")) return c.bad();
    if (c.cmd == "hold")
        c.e.input.press(a);
    else
        c.e.input.release(a);
    // Walking keys move the sticks' axes too, as the window's keyboard does.
    c.e.input.set_axis("Horizontal", c.e.input.key_axes().x);
    c.e.input.set_axis("Vertical", c.e.input.key_axes().y);
    return Step::Frames;
}

ScriptDriver::Step ScriptDriver::cmd_clock(Call& c) {
    std::string a;
    double hours = 0;
    if (!c.w.word(a, "+HOURS") || !c.w.end()) return c.bad();
    if (a.size() < 2 || a[0] != '+' || !to_double(a.substr(1), hours) || hours > 24 * 3660)
        return c.fail("clock takes +HOURS, such as +24 or +0.5, not \"" + a + "\"");
    c.e.clock.advance(hours * 3600);
    return Step::Done;
}

ScriptDriver::Step ScriptDriver::cmd_wait(Call& c) {
    std::string a;
    double sec = 0;
    if (!c.w.word(a, "a number of seconds") || !c.w.end()) return c.bad();
    if (!to_double(a, sec) || sec < 0 || sec > 86400)
        return c.fail("\"" + a + "\" is not a number of seconds");
    wait_until_ = c.e.time.real_time + sec;
    return Step::Frames;
}

ScriptDriver::Step ScriptDriver::cmd_autoplay(Call& c) {
    std::string a;
    double sec = 0;
    if (!c.w.word(a, "a number of seconds") || !c.w.end()) return c.bad();
    if (!to_double(a, sec) || sec <= 0 || sec > 86400)
        return c.fail("\"" + a + "\" is not a number of seconds");
    bot_ = make_autoplay_driver();
    bot_until_ = c.e.time.real_time + sec;
    return Step::Frames;
}

ScriptDriver::Step ScriptDriver::cmd_wait_scene(Call& c) {
    std::string a;
    long long n = 0;
    if (!c.w.word(a, "a build index") || !c.w.end()) return c.bad();
    if (!to_int(a, n) || !c.e.scenes.has(int(n))) return c.fail("there is no scene " + a);
    wait_scene_ = n;
    wait_scene_deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    return Step::Frames;
}

ScriptDriver::Step ScriptDriver::cmd_slider(Call& c) {
    std::string a, b;
    eng::Scene& s = c.e.scene;
    double v = 0;
    if (!c.w.word(a, "a slider's name") || !c.w.word(b, "a value") || !c.w.end()) return c.bad();
    if (!to_double(b, v)) return c.fail("\"" + b + "\" is not a number");
    eng::Slider* sl = usable_control<eng::Slider>(s, a, c.why);
    if (!sl) return Step::Failed;
    sl->drag(float(v));
    return Step::Done;
}

ScriptDriver::Step ScriptDriver::cmd_ad(Call& c) {
    std::string a;
    // The player's own ways out of a rewarded video, once it is on
    // screen: its close button, or watching it to the end.
    if (!c.w.word(a, "complete or close") || !c.w.end()) return c.bad();
    if (a != "complete" && a != "close") return c.fail("ad takes complete or close, not " + a);
    video_ = a == "close" ? Video::Close : Video::Watch;
    video_seen_ = false;
    video_deadline_ = c.e.time.real_time + 1;
    return Step::Frames;
}

ScriptDriver::Step ScriptDriver::cmd_screenshot(Call& c) {
    std::string a;
    if (!c.w.text(a) || a.empty()) return c.fail("it needs a file");
    eng::request_screenshot(a);
    return Step::Done;
}

ScriptDriver::Step ScriptDriver::cmd_dump(Call& c) {
    std::string a;
    eng::Scene& s = c.e.scene;
    if (!c.w.text(a) || a.empty()) return c.fail("it needs a file");
    std::ostringstream out;
    print_scene(s, out);
    if (std::string reason; !eng::write_file(a, out.str(), reason)) return c.fail(reason);
    return Step::Done;
}

ScriptDriver::Step ScriptDriver::cmd_expect_active(Call& c) {
    std::string a;
    eng::Scene& s = c.e.scene;
    if (!c.w.word(a, "an object's name") || !c.w.end()) return c.bad();
    const auto found = named(s, a);
    if (found.empty()) return c.fail("there is no object named " + a);
    eng::Object* shown = nullptr;
    for (eng::Object* o : found)
        if (o->active_in_hierarchy()) shown = o;
    if (c.cmd == "expect-active" && !shown) return c.fail(hidden_reason(*found.front()));
    if (c.cmd == "expect-inactive" && shown) return c.fail(shown->path() + " is active");
    return Step::Done;
}

ScriptDriver::Step ScriptDriver::cmd_expect_text(Call& c) {
    std::string a, b;
    eng::Scene& s = c.e.scene;
    if (!c.w.word(a, "a label's name") || !c.w.text(b)) return c.bad();
    eng::Text* label = nullptr;
    for (eng::Object* o : named(s, a))
        if (eng::Text* t = o->get<eng::Text>(); t && (!label || o->active_in_hierarchy())) {
            label = t;
            if (o->active_in_hierarchy()) break;
        }
    if (!label) return c.fail("there is no label named " + a);
    if (label->text != b)
        return c.fail(label->object()->path() + " reads " + json_text(label->text) + ", not " +
                      json_text(b));
    return Step::Done;
}

ScriptDriver::Step ScriptDriver::cmd_expect_setting(Call& c) {
    std::string a, b;
    if (!c.w.word(a, "a key") || !c.w.text(b)) return c.bad();
    const auto& all = c.e.settings->all();
    const auto it = all.find(a);
    long long i = 0;
    double f = 0;
    using T = eng::SettingValue::Type;
    // An absent key reads as the default of the type the value looks like.
    eng::SettingValue v;
    if (it != all.end())
        v = it->second;
    else if (to_int(b, i))
        v.type = T::Int;
    else if (to_double(b, f))
        v.type = T::Float;
    else
        v.type = T::Text;
    const std::string stored = it == all.end() ? "is not stored, so reads " : "holds ";
    switch (v.type) {
        case T::Int:
            if (!to_int(b, i)) return c.fail(a + " holds a whole number; \"" + b + "\" is none");
            if (i != v.i) return c.fail(a + " " + stored + std::to_string(v.i) + ", not " + b);
            break;
        case T::Float:
            if (!to_double(b, f)) return c.fail(a + " holds a number; \"" + b + "\" is none");
            if (float(f) != v.f)
                return c.fail(a + " " + stored + nlohmann::json(v.f).dump() + ", not " + b);
            break;
        case T::Text:
            if (b != v.s)
                return c.fail(a + " " + stored + json_text(v.s) + ", not " + json_text(b));
            break;
    }
    return Step::Done;
}

ScriptDriver::Step ScriptDriver::cmd_expect_events(Call& c) {
    std::string a;
    const eng::KeptEvents* kept = c.e.analytics->kept();
    if (!kept) return c.fail("the analytics service keeps no events to check");
    const auto events = kept->events();
    std::vector<std::string> wanted;
    while (c.w.word(a, "an event name")) wanted.push_back(a);
    if (wanted.empty() || (c.cmd == "expect-event" && wanted.size() != 1))
        return c.fail(c.cmd == "expect-event" ? "it needs one event name" : "it needs event names");
    size_t at = 0;
    for (const std::string& name : wanted) {
        const auto found = std::find(events.begin() + long(at), events.end(), name);
        if (found == events.end()) {
            const bool anywhere = std::find(events.begin(), events.end(), name) != events.end();
            return c.fail(anywhere ? name + " was logged, but not after the events before it"
                                   : name + " has not been logged");
        }
        at = size_t(found - events.begin()) + 1;
    }
    return Step::Done;
}

ScriptDriver::Step ScriptDriver::cmd_expect_scene(Call& c) {
    std::string a;
    long long n = 0;
    if (!c.w.word(a, "a build index") || !c.w.end()) return c.bad();
    if (!to_int(a, n)) return c.fail("\"" + a + "\" is not a build index");
    if (c.e.scenes.current() != n)
        return c.fail("the scene is " + std::to_string(c.e.scenes.current()) + " (" +
                      c.e.scenes.name(c.e.scenes.current()) + "), not " + a);
    return Step::Done;
}

ScriptDriver::Step ScriptDriver::cmd_expect_file(Call& c) {
    std::string a;
    if (!c.w.text(a) || a.empty()) return c.fail("it needs a file pattern");
    glob_t found{};
    const bool any = ::glob(a.c_str(), GLOB_NOSORT, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    if (!any) return c.fail("no file matches " + json_text(a));
    return Step::Done;
}

const ScriptDriver::Command ScriptDriver::kCommands[] = {
    {"press", &ScriptDriver::cmd_press},
    {"click", &ScriptDriver::cmd_click},
    {"key", &ScriptDriver::cmd_key},
    {"pad", &ScriptDriver::cmd_pad},
    {"expect-focus", &ScriptDriver::cmd_expect_focus},
    {"hold", &ScriptDriver::cmd_hold},
    {"release", &ScriptDriver::cmd_hold},
    {"clock", &ScriptDriver::cmd_clock},
    {"wait", &ScriptDriver::cmd_wait},
    {"autoplay", &ScriptDriver::cmd_autoplay},
    {"wait-scene", &ScriptDriver::cmd_wait_scene},
    {"slider", &ScriptDriver::cmd_slider},
    {"ad", &ScriptDriver::cmd_ad},
    {"screenshot", &ScriptDriver::cmd_screenshot},
    {"dump", &ScriptDriver::cmd_dump},
    {"expect-active", &ScriptDriver::cmd_expect_active},
    {"expect-inactive", &ScriptDriver::cmd_expect_active},
    {"expect-text", &ScriptDriver::cmd_expect_text},
    {"expect-setting", &ScriptDriver::cmd_expect_setting},
    {"expect-event", &ScriptDriver::cmd_expect_events},
    {"expect-events", &ScriptDriver::cmd_expect_events},
    {"expect-scene", &ScriptDriver::cmd_expect_scene},
    {"expect-file", &ScriptDriver::cmd_expect_file},
};

ScriptDriver::Step ScriptDriver::run(eng::Engine& e, std::string_view line, std::string& why) {
    Call c{e, Words{line, {}}, {}, why};
    c.w.word(c.cmd, "a command");
    for (const Command& k : kCommands)
        if (c.cmd == k.name) return (this->*k.run)(c);
    return c.fail("unknown command \"" + c.cmd + "\"");
}

}  // namespace

std::unique_ptr<Driver> make_script_driver(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the script " + file;
        return nullptr;
    }
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return std::make_unique<ScriptDriver>(file, std::move(lines));
}
