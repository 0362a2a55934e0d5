#include "scenes/controls_page.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/platform/desktop_input.h"
#include "engine/ui/focus.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "progress/bindings.h"
#include "progress/display.h"
#include "progress/keys.h"
#include "scenes/assets.h"
#include "scenes/ui_layout.h"

namespace {

using json = nlohmann::json;

const char* kControlsFile = "ui/controls_page.json";

eng::Text* label_of(const UiLayout& ui, const std::string& cell) {
    eng::Object* o = ui.find(cell);
    eng::Object* label = o ? o->find("Label") : nullptr;
    return label ? label->get<eng::Text>() : nullptr;
}

// One display setting: its stored key and the values a tap steps through.
struct Choice {
    const char* name;
    const char* label;
    // A reference, so the key object has to outlive this table.
    const keys::IntKey& key;
    // When words is not empty it pairs with values by index, so the two need the same length.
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
    // Entry a of keys and of pads belongs to kActions[a], and entry c of choices to kChoices[c].
    // The card leaves choices empty, so refresh() then skips the settings.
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

// The rows the layout repeats: one per action, one per display setting.
UiLayout::Rows rows() {
    UiLayout::Rows r;
    for (const Action& a : kActions) r["bindings"].push_back({{"id", a.id}, {"label", a.label}});
    for (const Choice& c : kChoices) r["choices"].push_back({{"name", c.name}, {"label", c.label}});
    return r;
}

// The index of the row whose `field` plus `suffix` is `cell`; -1 when none.
template <class T, size_t N>
int row_of(const T (&table)[N], const char* T::*field, const std::string& cell,
           const char* suffix) {
    for (size_t i = 0; i < N; ++i)
        if (std::string(table[i].*field) + suffix == cell) return int(i);
    return -1;
}

// Builds the page (or the card) named `name` from the layout, with its
// opener on `opener`, and binds its taps; `live` when it has the display
// settings and the note too.
ControlsPage* build(eng::Scene& s, eng::Object* panel, eng::Object* opener, const char* name,
                    bool live) {
    const std::optional<json> j =
        load_json_or_log(kControlsFile, "controls", std::string("there is no ") + name);
    if (!j) return nullptr;
    const json part = j->value(name, json::object());
    UiLayout ui = UiLayout::under(s, asset_path(kControlsFile), rows());
    // The opener comes first, so that the page, once open, is drawn over it.
    if (opener) ui.add(opener, json{{"elements", part.value("opener", json::array())}});
    ui.add(panel, part);
    eng::Object* page = ui.find(name);
    if (!page) return nullptr;
    auto* c = page->add<ControlsPage>();
    eng::Ref<ControlsPage> ref = c;
    // The key it waits for is its own, not the menu focus's.
    page->add<eng::KeyCapture>()->capturing = [ref] { return ref && ref->listening(); };
    for (const Action& a : kActions) {
        c->keys.emplace_back(label_of(ui, std::string(a.id) + "Key"));
        c->pads.emplace_back(label_of(ui, std::string(a.id) + "Pad"));
    }
    if (live) {
        for (int i = 0; i < int(std::size(kChoices)); ++i) {
            const std::string cell = std::string(kChoices[i].name) + "Button";
            c->choices.emplace_back(label_of(ui, cell));
            // Left and right step the choice under the focus, stopping at the ends.
            if (eng::Object* b = ui.find(cell))
                b->add<eng::FocusMark>()->sideways = [ref, i](int by) {
                    if (ControlsPage* p = ref.get()) p->step(i, by, false);
                };
        }
        c->note = label_of(ui, "ControlsNote");
    }
    ui.bind([ref](const std::string& op, const std::string& arg,
                  eng::Object*) -> std::function<void()> {
        if (op == "ControlsPage.reset")
            return [ref] {
                if (ControlsPage* p = ref.get()) p->reset();
            };
        if (op == "ControlsPage.step")
            if (const int i = row_of(kChoices, &Choice::name, arg, ""); i >= 0)
                return [ref, i] {
                    if (ControlsPage* p = ref.get()) p->step(i);
                };
        if (op != "ControlsPage.listen") return {};
        for (bool pad : {false, true})
            if (const int a = row_of(kActions, &Action::id, arg, pad ? "Pad" : "Key"); a >= 0)
                return [ref, a, pad] {
                    if (ControlsPage* p = ref.get()) p->listen(a, pad);
                };
        return {};
    });
    return c;
}

}  // namespace

eng::Object* build_controls_page(eng::Scene& s, eng::Object* panel, eng::Object* opener) {
    ControlsPage* c = build(s, panel, opener, "ControlsPage", true);
    return c ? c->object() : nullptr;
}

eng::Object* build_controls_card(eng::Scene& s, eng::Object* panel, eng::Object* opener) {
    ControlsPage* c = build(s, panel, opener, "ControlsCard", false);
    return c ? c->object() : nullptr;
}
