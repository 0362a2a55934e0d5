// A screen's UI read from a data file under assets/: a canvas and a tree of
// elements, each with an optional box, image, label, button or slider.
//
//   {"canvas": {"name": "MenuCanvas", "size": [1920, 1080], "sort_order": 0},
//    "elements": [{"name": "Play", "rect": [x, y, w, h], "text": "Play",
//                  "image": "button", "actions": ["main_menu_handler.play",
//                  "deactivate(MainMenu)", "activate(ModePanel)"],
//                  "active": true, "children": [...]}]}
//
// Optional element fields: "anchor" and "pivot" ([x, y], 0 to 1), "room"
// ([w, h], what the element needs kept on screen at any UI scale), "image"
// (a sprite name, or {"sprite", "color", "fill", "raycast"}), "text",
// "font_size", "text_color" ([r, g, b, a] or "#rrggbb(aa)", as is an image's
// "color"), "actions", "interactable", and "slider" ({"min", "max",
// "value", "actions"}). Controls name their actions as the scene dump prints
// them; bind() turns the names into calls once the scene's components exist.
// "activate(NAME)" and "deactivate(NAME)" are bound here, to the element with
// that name.
//
// Rows the builder lists in code (one per binding, say) come from a repeat:
//   {"repeat": "bindings", "step": [0, 60], "elements": [
//     {"name": "{id}Label", "rect": [40, 150, 330, 52], "text": "{label}"}]}
// builds its elements once per row the builder gives under that name, the
// row's fields filling "{field}" in every text, each row `step` further on.
//
// Bad data never stops the scene: a malformed element is logged (file and
// field) and left out with its children; an action that cannot be bound is
// logged and left out of its list.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene.h"

class UiLayout {
  public:
    // The rows of each repeat, by its name: each row's fields by name.
    using Row = std::map<std::string, std::string>;
    using Rows = std::map<std::string, std::vector<Row>>;

    // Builds the layout of `file` (relative to assets/) into `s`.
    static UiLayout build(eng::Scene& s, const std::string& file, const Rows& rows = {});
    // The same from a layout already read; `source` names it in log lines.
    static UiLayout build(eng::Scene& s, const nlohmann::json& layout, const std::string& source,
                          const Rows& rows = {});
    // A layout with no canvas of its own, whose elements add() puts under
    // objects that are there already.
    static UiLayout under(eng::Scene& s, const std::string& source, const Rows& rows = {});
    // Builds `layout`'s "elements" under `parent`; false (logged) when it
    // has no list of elements.
    bool add(eng::Object* parent, const nlohmann::json& layout);

    // False when the file could not be used at all (nothing was built).
    bool ok() const { return canvas_ != nullptr; }
    eng::Object* canvas() const { return canvas_; }
    const std::string& file() const { return file_; }

    // The element with this name: null, with a log line, when there is none
    // or more than one.
    eng::Object* find(const std::string& name) const;
    template <class T>
    T* get(const std::string& name) const {
        eng::Object* o = find(name);
        return o ? o->get<T>() : nullptr;
    }

    // Makes the call for an operation such as "main_menu_handler.play" with
    // its argument ("" when none; "3" for "...SelectLevelowner(3)") for the
    // control `at`. Returns an empty function for an operation it does not know.
    using ClickBinder = std::function<std::function<void()>(
        const std::string& op, const std::string& arg, eng::Object* at)>;
    using ValueBinder = std::function<std::function<void(float)>(
        const std::string& op, const std::string& arg, eng::Object* at)>;
    // Binds every control's actions, in their listed order.
    void bind(const ClickBinder& click, const ValueBinder& value = {});

  private:
    struct Pending {
        eng::Object* control;
        std::vector<std::string> names;
        bool slider;
    };
    std::string file_;
    eng::Scene* scene_ = nullptr;
    Rows rows_;
    eng::Object* canvas_ = nullptr;
    std::map<std::string, std::vector<eng::Object*>> by_name_;
    std::vector<Pending> pending_;
    friend struct LayoutReader;
};

// Splits "Class.op(arg)" into "Class.op" and "arg"; false when malformed.
bool split_action(const std::string& name, std::string& op, std::string& arg);
