#include "scenes/controls_page.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/platform/desktop_input.h"
#include "engine/ui/button.h"
#include "engine/ui/focus.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "progress/bindings.h"
#include "progress/display.h"
#include "progress/keys.h"
#include "scenes/assets.h"
#include "scenes/common.h"

namespace {

using json = nlohmann::json;

json layout() {
    try {
        return load_json("ui/controls_page.json");
    } catch (const DataError& e) {
        eng::log(std::string("controls: ") + e.what() + "; the page keeps its own layout");
        return json::object();
    }
}

// [x, y, w, h] or [x, w] (a column: the row gives y and h) from the layout.
eng::Vec4 numbers(const json& j, const char* group, const char* name, eng::Vec4 def) {
    const json& g = j.value(group, json::object());
    const json& v = g.is_object() ? g.value(name, json()) : json();
    if (!v.is_array() || (v.size() != 2 && v.size() != 4)) return def;
    for (const json& x : v)
        if (!x.is_number()) return def;
    if (v.size() == 2) return {v[0].get<float>(), 0, v[1].get<float>(), 0};
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

float number(const json& j, const char* group, const char* name, float def) {
    const json& g = j.value(group, json::object());
    return g.is_object() && g.value(name, json()).is_number() ? g[name].get<float>() : def;
}

eng::Object* place(eng::Scene& s, eng::Object* parent, const std::string& name, eng::Vec4 r,
                   eng::Vec2 anchor = {0, 0}) {
    eng::Object* o = s.create(name, parent);
    auto* rect = o->add<eng::UiRect>();
    rect->position = {r.x, r.y};
    rect->size = {r.z, r.w};
    rect->anchor = anchor;
    return o;
}

eng::Text* text(eng::Scene& s, eng::Object* parent, const std::string& name, eng::Vec4 r,
                const std::string& words, float size) {
    eng::Text* t = make_label(s, place(s, parent, name, r), "Label", words);
    t->font_size = size;
    return t;
}

eng::Button* button(eng::Scene& s, eng::Object* parent, const std::string& name, eng::Vec4 r,
                    float size) {
    eng::Object* o = place(s, parent, name, r);
    auto* img = o->add<eng::Image>();
    img->sprite = "button";
    img->color = {0.85f, 0.87f, 0.95f, 1};
    make_label(s, o, "Label", "")->font_size = size;
    return o->add<eng::Button>();
}

eng::Text* label_of(eng::Button* b) { return b->object()->find("Label")->get<eng::Text>(); }

// One display setting: its stored key and the values a tap steps through.
struct Choice {
    const char* name;
    const char* label;
    const keys::IntKey& key;
    std::vector<int> values;
    std::vector<const char*> words;  // empty: the value shown as a percentage
};

const Choice kChoices[] = {
    {"Shadows", "Shadows", keys::GraphicsShadows, {0, 1, 2}, {"Auto", "On", "Off"}},
    {"FullScreen", "Full screen", keys::FullScreen, {0, 1}, {"Off", "On"}},
    {"UiScale", "UI scale", keys::UiScale, {100, 125, 150}, {}},
    {"CameraSpeed", "Camera speed", keys::CameraSensitivity, {50, 75, 100, 150, 200}, {}},
    {"InvertCamera", "Invert camera", keys::InvertCamera, {0, 1}, {"Off", "On"}},
    {"CameraAutoTurn", "Camera auto-turn", keys::CameraAutoTurn, {1, 0}, {"On", "Off"}},
    {"RunToggle", "Run key", keys::RunToggle, {0, 1}, {"Hold", "Toggle"}},
    {"Captions", "Captions", keys::Captions, {0, 1}, {"Off", "On"}},
    {"HighContrast", "High contrast", keys::HighContrast, {0, 1}, {"Off", "On"}},
};

// The page (and the card): keeps the rows' labels in step with the store.
class ControlsPage : public eng::ComponentOf<ControlsPage> {
  public:
    std::vector<eng::Ref<eng::Text>> keys, pads, choices;
    eng::Ref<eng::Text> note;

    void on_enable() override { refresh(); }
    void on_disable() override { stop_listening(); }
    bool listening() const { return listening_ >= 0; }
    void on_update() override {
        if (listening_ < 0) return;
        const eng::Input::Names& down = eng::input().taken_keys_down();
        if (down.count("escape") || down.count("pad b")) return cancel();
        for (const std::string& name : down)
            if (pad_ ? eng::known_pad_button(name) : !eng::known_pad_button(name)) {
                take(name);
                return;
            }
    }
    void listen(int action, bool pad) {
        listening_ = action;
        pad_ = pad;
        eng::input().take_keys();
        say(std::string(pad ? "Press a gamepad button for " : "Press a key for ") +
            kActions[action].label);
    }
    void reset() {
        reset_bindings();
        apply_bindings(eng::input());
        stop_listening();
        say("Controls reset to defaults");
        refresh();
    }
    // A tap steps on and comes round; left and right (`by` -1 or 1) stop at the ends.
    void step(int c, int by = 1, bool round = true) {
        const Choice& ch = kChoices[c];
        const int now = progress::read(ch.key), n = int(ch.values.size());
        int i = 0;
        while (i < n && ch.values[size_t(i)] != now) ++i;
        if (i == n) i = 0;  // a value of no step (a bad one reads as the default) starts over
        const int next = round ? ((i + by) % n + n) % n : std::clamp(i + by, 0, n - 1);
        progress::write(ch.key, ch.values[size_t(next)]);
        eng::set_ui_scale(read_display().ui_scale);  // the window applies the rest
        refresh();
    }
    void refresh() {
        const std::vector<Binding> b = read_bindings();
        for (size_t a = 0; a < keys.size(); ++a) {
            if (keys[a]) keys[a]->text = shown_key(b[a].key);
            if (pads[a]) pads[a]->text = shown_key(b[a].pad);
        }
        for (size_t c = 0; c < choices.size(); ++c) {
            const Choice& ch = kChoices[c];
            const int v = progress::read(ch.key);
            std::string shown = std::to_string(v) + "%";
            for (size_t i = 0; i < ch.words.size(); ++i)
                if (ch.values[i] == v) shown = ch.words[i];
            if (choices[c]) choices[c]->text = shown;
        }
    }

  private:
    void stop_listening() {
        if (listening_ >= 0) eng::input().let_go_keys();
        listening_ = -1;
    }
    // Escape, or the pad's B, leaves the binding as it was.
    void cancel() {
        const Binding b = read_bindings()[listening_];
        const std::string line = std::string(kActions[listening_].label) + " stays on " +
                                 shown_key(pad_ ? b.pad : b.key);
        stop_listening();
        say(line);
    }
    void take(const std::string& name) {
        const int a = listening_;
        stop_listening();
        const std::string old = pad_ ? read_bindings()[a].pad : read_bindings()[a].key;
        const int clash = rebind(a, pad_, name);
        apply_bindings(eng::input());
        std::string line = std::string(kActions[a].label) + " is now on " + shown_key(name);
        if (clash >= 0)
            line += "; " + std::string(kActions[clash].label) + " moves to " + shown_key(old);
        say(line);
        refresh();
    }
    void say(const std::string& line) {
        if (note) note->text = line;
        eng::log("controls: " + line);
    }
    int listening_ = -1;
    bool pad_ = false;
};

// The page's box with its title and the binding rows; `live` makes the
// key and button cells taps that rebind.
ControlsPage* build(eng::Scene& s, eng::Object* panel, eng::Object* opener, eng::Vec2 anchor,
                    const char* name, bool live) {
    const json j = layout();
    const float font = number(j, "page", "font_size", 32);
    // The opener comes first, so that the page, once open, is drawn over it.
    eng::Button* open = nullptr;
    if (opener) {
        open = button(s, opener, "ControlsButton", numbers(j, "openers", name, {0, 0, 240, 100}),
                      font);
        open->object()->get<eng::UiRect>()->anchor = anchor;
        label_of(open)->text = "Controls";
    }
    eng::Object* page = place(s, panel, name, {0, 0, 0, 0});
    page->get<eng::UiRect>()->fill = true;
    auto* dim = page->add<eng::Image>();
    dim->sprite = "dim";
    dim->color = {0, 0, 0, 0.85f};  // the panel under it must not show through
    const char* group = live ? "page" : "card";
    eng::Object* box =
        place(s, page, "Box",
              numbers(j, group, "rect",
                      live ? eng::Vec4{-850, -490, 1700, 980} : eng::Vec4{-530, -470, 1060, 940}),
              {0.5f, 0.5f});
    auto* img = box->add<eng::Image>();
    img->sprite = "panel";
    img->color = {0.95f, 0.95f, 0.98f, 1};
    const float width = box->get<eng::UiRect>()->size.x;
    text(s, box, "Title", {0, 10, width, number(j, "page", "title_height", 110)}, "Controls",
         number(j, "page", "title_size", 56));

    auto* c = page->add<ControlsPage>();
    const float top = number(j, "rows", "top", 130), h = number(j, "rows", "height", 60),
                gap = number(j, "rows", "gap", 8);
    const eng::Vec4 label = numbers(j, "bindings", "label", {40, 0, 330, 0}),
                    key = numbers(j, "bindings", "key", {390, 0, 290, 0}),
                    pad = numbers(j, "bindings", "pad", {700, 0, 290, 0});
    auto row = [&](eng::Vec4 col, int i) { return eng::Vec4{col.x, top + i * h, col.z, h - gap}; };
    text(s, box, "KeyHeader", row(key, -1), "Keyboard", number(j, "headers", "font_size", 28));
    text(s, box, "PadHeader", row(pad, -1), "Gamepad", number(j, "headers", "font_size", 28));
    eng::Ref<ControlsPage> ref = c;
    // The key it waits for is its own, not the menu focus's.
    page->add<eng::KeyCapture>()->capturing = [ref] { return ref && ref->listening(); };
    for (int a = 0; a < kActionCount; ++a) {
        const std::string id = kActions[a].id;
        text(s, box, id + "Label", row(label, a), kActions[a].label, font);
        for (bool on_pad : {false, true}) {
            const std::string cell = id + (on_pad ? "Pad" : "Key");
            eng::Text* t = nullptr;
            if (live) {
                eng::Button* b = button(s, box, cell, row(on_pad ? pad : key, a), font);
                b->add_action("ControlsPage.listen(" + cell + ")", [ref, a, on_pad] {
                    if (ControlsPage* p = ref.get()) p->listen(a, on_pad);
                });
                t = label_of(b);
            } else {
                t = text(s, box, cell, row(on_pad ? pad : key, a), "", font);
            }
            (on_pad ? c->pads : c->keys).emplace_back(t);
        }
    }
    if (live) {
        const eng::Vec4 dl = numbers(j, "display", "label", {1060, 0, 330, 0}),
                        dv = numbers(j, "display", "value", {1400, 0, 260, 0});
        for (int i = 0; i < int(std::size(kChoices)); ++i) {
            text(s, box, std::string(kChoices[i].name) + "Label", row(dl, i), kChoices[i].label,
                 font);
            eng::Button* b =
                button(s, box, std::string(kChoices[i].name) + "Button", row(dv, i), font);
            b->add_action("ControlsPage.step(" + std::string(kChoices[i].name) + ")", [ref, i] {
                if (ControlsPage* p = ref.get()) p->step(i);
            });
            b->object()->add<eng::FocusMark>()->sideways = [ref, i](int by) {
                if (ControlsPage* p = ref.get()) p->step(i, by, false);
            };
            c->choices.emplace_back(label_of(b));
        }
        c->note = text(s, box, "ControlsNote", numbers(j, "bottom", "note", {40, 880, 980, 70}),
                       "Tap a key or button, then press the new one", font);
        eng::Button* reset = button(s, box, "ResetControls",
                                    numbers(j, "bottom", "reset", {1060, 870, 300, 90}), font);
        label_of(reset)->text = "Reset to defaults";
        reset->add_action("ControlsPage.reset", [ref] {
            if (ControlsPage* p = ref.get()) p->reset();
        });
    }
    eng::Button* close = button(s, box, "ControlsClose",
                                live ? numbers(j, "bottom", "close", {1380, 870, 280, 90})
                                     : numbers(j, "card", "close", {390, 840, 280, 80}),
                                font);
    label_of(close)->text = "Close";
    close->on_click->push_back(eng::deactivate_action(page));
    if (open) open->on_click->push_back(eng::activate_action(page));
    page->set_active(false);

    return c;
}

}  // namespace

eng::Object* build_controls_page(eng::Scene& s, eng::Object* panel, eng::Object* opener) {
    return build(s, panel, opener, {0, 0}, "ControlsPage", true)->object();
}

eng::Object* build_controls_card(eng::Scene& s, eng::Object* panel, eng::Object* opener) {
    return build(s, panel, opener, {0.5f, 0.5f}, "ControlsCard", false)->object();
}
