/*
 * Turns a JSON description of a screen into scene objects, and later connects their controls to
 * code. Building walks the element tree depth first: each element is checked as a whole, then
 * created, then its children follow, while a repeat is expanded into ordinary elements by the same
 * walk. On the way the layout gathers an index of objects by name and a list of controls whose
 * actions are still only text. Binding comes after building, since it resolves names through that
 * finished index and then empties the list. Failures are thrown as DataError and caught at the
 * nearest element, repeat or canvas, so its siblings still get built.
 */
#include "scenes/ui_layout.h"

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "scenes/assets.h"
#include "scenes/colour_field.h"

using nlohmann::json;

// Without a bracket the whole name is the operation and the argument is empty. With one, the name
// must have something before it, end in ")" and hold no other bracket: "activate(ModePanel)" gives
// "activate" and "ModePanel", "play()" gives an empty argument, while "(x)", "a(b)c" and "a(b))"
// are refused. The outputs may already be written when it returns false, so use them only after
// true.
bool split_action(const std::string& name, std::string& op, std::string& arg) {
    const size_t open = name.find('(');
    if (open == std::string::npos) {
        op = name;
        arg.clear();
        return !name.empty() && name.find(')') == std::string::npos;
    }
    if (open == 0 || name.back() != ')' || name.find('(', open + 1) != std::string::npos)
        return false;
    op = name.substr(0, open);
    arg = name.substr(open + 1, name.size() - open - 2);
    return arg.find(')') == std::string::npos;
}

// Does the building for one UiLayout and writes straight into its private index and pending list.
// It holds references to the scene and the layout, so it must not outlive the call that made it.
struct LayoutReader {
    eng::Scene& s;
    UiLayout& out;
    DataReader r;

    // Reads one element's fields; its failures name the element's place.
    DataReader at(const std::string& where) const { return {r.file + ", " + where}; }

    // A missing field gives `def`; a field that is present but has the wrong shape fails instead
    // of falling back.
    static eng::Vec2 vec2(const DataReader& r, const json& j, const char* field, eng::Vec2 def) {
        if (!j.contains(field)) return def;
        const json& v = j[field];
        const char* shape = "two numbers [x, y]";
        if (!v.is_array() || v.size() != 2) r.fail(field, std::string("must be ") + shape);
        return {r.number(v[0], field, shape), r.number(v[1], field, shape)};
    }

    // The list is always read from "actions" in `j`; `field` only names the place in a failure.
    // That is why a slider passes its own object together with "slider.actions". Every name is
    // split here once to prove it well formed, which lets bind() split it again without testing
    // the result.
    static std::vector<std::string> names(const DataReader& r, const json& j, const char* field) {
        std::vector<std::string> list;
        if (!j.contains("actions")) return list;
        if (!j["actions"].is_array()) r.fail(field, "must be a list of texts");
        for (auto& a : j["actions"]) {
            std::string op, arg;
            if (!a.is_string() || !split_action(a.get<std::string>(), op, arg))
                r.fail(field, "must be texts such as \"Class.op\" or \"op(arg)\"");
            list.push_back(a.get<std::string>());
        }
        return list;
    }

    static void numbers(const DataReader& r, const json& v, const char* field, size_t n,
                        const char* shape) {
        if (!v.is_array() || v.size() != n) r.fail(field, std::string("must be ") + shape);
        for (auto& x : v) r.number(x, field, shape);
    }

    // [r, g, b, a] or "#rrggbb(aa)".
    static eng::Vec4 colour(const DataReader& r, const json& j, const char* field) {
        // The field must exist, as a const json may not be indexed by a missing key; callers test
        // contains() first. The white default is therefore not what a missing colour gets.
        if (j[field].is_string()) return get_colour(r, j, field, eng::Vec4(1));
        numbers(r, j[field], field, 4, "four numbers [r, g, b, a] or a colour such as \"#ff8800\"");
        eng::Vec4 c;
        for (int i = 0; i < 4; ++i) c[i] = j[field][size_t(i)].get<float>();
        return c;
    }

    // Checks the whole element first, so a bad one leaves nothing half made.
    static void check(const DataReader& r, const json& e) {
        if (!e.is_object()) r.fail("(element)", "must be an object");
        if (!e.contains("name") || !e["name"].is_string() || e["name"].get<std::string>().empty())
            r.fail("name", "must be a non-empty text");
        if (e.contains("rect")) numbers(r, e["rect"], "rect", 4, "four numbers [x, y, w, h]");
        // The values read here and below are thrown away: the calls are made only for the failure
        // they raise on a wrong type.
        vec2(r, e, "anchor", {});
        vec2(r, e, "pivot", {});
        vec2(r, e, "room", {});
        r.get_bool(e, "active", true);
        r.get_bool(e, "fill", false);
        r.get_text(e, "text", "");
        r.get_float(e, "font_size", 24);
        if (e.contains("text_color")) colour(r, e, "text_color");
        r.get_bool(e, "interactable", true);
        names(r, e, "actions");
        if (e.contains("image") && !e["image"].is_string()) {
            const json& im = e["image"];
            if (!im.is_object()) r.fail("image", "must be a sprite name or an object");
            r.get_text(im, "sprite", "");
            r.get_float(im, "fill", 1);
            r.get_bool(im, "raycast", true);
            if (im.contains("color")) colour(r, im, "color");
        }
        if (e.contains("slider")) {
            const json& sl = e["slider"];
            if (!sl.is_object()) r.fail("slider", "must be an object");
            r.get_float(sl, "min", 0);
            r.get_float(sl, "max", 1);
            r.get_float(sl, "value", 0);
            names(r, sl, "slider.actions");
        }
        if (e.contains("children") && !e["children"].is_array())
            r.fail("children", "must be a list of elements");
    }

    // A copy of `j` with "{field}" in its texts given the row's field.
    static json filled(const json& j, const UiLayout::Row& row) {
        // Only values are filled, never keys, and the walk goes down through lists and objects
        // alike. With id "jump", "{id}Label" becomes "jumpLabel". The search goes on after the
        // inserted value, so a value that contains its own "{id}" can't loop forever. Fields are
        // applied in name order, so a value may still bring in a placeholder of a later field.
        if (j.is_string()) {
            std::string t = j.get<std::string>();
            for (const auto& [field, value] : row)
                for (size_t at = 0; (at = t.find("{" + field + "}", at)) != std::string::npos;
                     at += value.size())
                    t.replace(at, field.size() + 2, value);
            return t;
        }
        if (!j.is_structured()) return j;
        json out = j;
        for (auto& [key, v] : out.items()) v = filled(v, row);
        return out;
    }

    // Expands a repeat into elements under the same parent; the repeat makes no object of its own.
    // The row name, step and list are all settled before the first element is made, so a bad
    // repeat leaves nothing behind.
    void repeat(const json& e, eng::Object* parent, const std::string& where) {
        const DataReader er = at(where);
        const std::vector<UiLayout::Row>* rows = nullptr;
        eng::Vec2 step;
        try {
            const std::string name = er.get_text(e, "repeat", "");
            auto it = out.rows_.find(name);
            if (it == out.rows_.end())
                er.fail("repeat", "names no rows this screen has: \"" + name + "\"");
            rows = &it->second;
            step = vec2(er, e, "step", {0, 0});
            if (!e.contains("elements") || !e["elements"].is_array())
                er.fail("elements", "must be a list of elements");
        } catch (const DataError& err) {
            eng::log(std::string("ui layout: ") + err.what() + "; that repeat is left out");
            return;
        }
        const json& kids = e["elements"];
        for (size_t n = 0; n < rows->size(); ++n)
            for (size_t i = 0; i < kids.size(); ++i) {
                json k = filled(kids[i], (*rows)[n]);
                // Row n moves by n steps: with step [0, 60] a rect at y 150 lands at 150, 210 and
                // 270 for rows 0, 1 and 2. Only the repeat's direct elements move; their children
                // keep the rects they were given. A malformed rect passes through untouched, so
                // that check() reports it in element().
                if (k.is_object() && k.contains("rect") && k["rect"].is_array() &&
                    k["rect"].size() == 4 && k["rect"][0].is_number() && k["rect"][1].is_number())
                    for (size_t axis = 0; axis < 2; ++axis)
                        k["rect"][axis] =
                            k["rect"][axis].get<double>() + double(n) * step[int(axis)];
                element(k, parent,
                        where + ".elements[" + std::to_string(i) + "], row " + std::to_string(n));
            }
    }

    // A repeat is sent off before the check, because it needs no name and would be refused as an
    // element. Everything after the check runs outside the try, so a field newly read below needs
    // its test in check() as well; otherwise its failure would escape with the object half made.
    void element(const json& e, eng::Object* parent, const std::string& where) {
        if (e.is_object() && e.contains("repeat")) return repeat(e, parent, where);
        const DataReader er = at(where);
        try {
            check(er, e);
        } catch (const DataError& err) {
            eng::log(std::string("ui layout: ") + err.what() + "; that element is left out");
            return;
        }
        const std::string name = e["name"].get<std::string>();
        eng::Object* o = s.create(name, parent);
        // Duplicate names are kept side by side rather than refused; they matter only when find()
        // is asked for one.
        out.by_name_[name].push_back(o);
        if (e.contains("rect")) {
            const json& v = e["rect"];
            auto* rect = o->add<eng::UiRect>();
            rect->position = {v[0].get<float>(), v[1].get<float>()};
            rect->size = {v[2].get<float>(), v[3].get<float>()};
            rect->anchor = vec2(er, e, "anchor", {0, 0});
            rect->pivot = vec2(er, e, "pivot", {0, 0});
            rect->fill = er.get_bool(e, "fill", false);
            rect->room = vec2(er, e, "room", {0, 0});
        }
        if (e.contains("image")) {
            auto* im = o->add<eng::Image>();
            if (e["image"].is_string()) {
                im->sprite = e["image"].get<std::string>();
            } else {
                const json& j = e["image"];
                im->sprite = er.get_text(j, "sprite", "");
                im->set_fill_amount(er.get_float(j, "fill", 1));
                im->raycast_target = er.get_bool(j, "raycast", true);
                if (j.contains("color")) im->color = colour(er, j, "color");
            }
        }
        if (e.contains("text")) {
            auto* t = o->add<eng::Text>();
            t->text = e["text"].get<std::string>();
            t->font_size = float(
                er.within(er.get_float(e, "font_size", 24), "font_size", limits::font_size, 24));
            if (e.contains("text_color")) t->color = colour(er, e, "text_color");
        }
        if (e.contains("actions")) {
            auto* b = o->add<eng::Button>();
            b->interactable = er.get_bool(e, "interactable", true);
            // The actions wait as text until bind(), since a button may name an element further on
            // in the file. The last member tells bind() which control to look for: false for the
            // button, true for the slider. An element with both gets two entries.
            out.pending_.push_back({o, names(er, e, "actions"), false});
        }
        if (e.contains("slider")) {
            const json& sl = e["slider"];
            auto* slider = o->add<eng::Slider>();
            // The minimum is set first because it is also the starting value when "value" is
            // absent.
            slider->min_value = er.get_float(sl, "min", 0);
            slider->max_value = er.get_float(sl, "max", 1);
            slider->interactable = er.get_bool(e, "interactable", true);
            // The starting value is set before any binding exists: it runs nothing.
            slider->set_value(er.get_float(sl, "value", slider->min_value));
            out.pending_.push_back({o, names(er, sl, "slider.actions"), true});
        }
        if (!er.get_bool(e, "active", true)) o->set_active(false);
        if (e.contains("children")) {
            const json& kids = e["children"];
            for (size_t i = 0; i < kids.size(); ++i)
                element(kids[i], o, where + ".children[" + std::to_string(i) + "]");
        }
    }
};

// Catches only a failure to load the file; the overload it calls reports bad contents itself.
// Either way the caller gets a layout without a canvas, for which ok() is false.
UiLayout UiLayout::build(eng::Scene& s, const std::string& file, const Rows& rows) {
    try {
        return build(s, load_json(file), asset_path(file), rows);
    } catch (const DataError& e) {
        eng::log(std::string("ui layout: ") + e.what() + "; nothing of it is shown");
        return under(s, asset_path(file), rows);
    }
}

// Keeps a pointer to the scene for later add() calls, so the scene must outlive them. The rows are
// copied and need not.
UiLayout UiLayout::under(eng::Scene& s, const std::string& source, const Rows& rows) {
    UiLayout out;
    out.file_ = source;
    out.scene_ = &s;
    out.rows_ = rows;
    return out;
}

// May be called several times: names and pending actions pile up in this layout, so bind() should
// follow the last call whose controls it is to connect. True means only that the list was there;
// single elements may still have been left out.
bool UiLayout::add(eng::Object* parent, const json& j) {
    LayoutReader reader{*scene_, *this, DataReader{file_}};
    if (!j.is_object() || !j.contains("elements") || !j["elements"].is_array()) {
        eng::log("ui layout: " + file_ + ": field \"elements\" must be a list of elements" +
                 "; nothing of it is shown");
        return false;
    }
    const json& elements = j["elements"];
    for (size_t i = 0; i < elements.size(); ++i)
        reader.element(elements[i], parent, "elements[" + std::to_string(i) + "]");
    return true;
}

// Everything that can fail is read before the canvas object is created, so a bad top level leaves
// the scene untouched and ok() false.
UiLayout UiLayout::build(eng::Scene& s, const json& j, const std::string& source,
                         const Rows& rows) {
    UiLayout out = under(s, source, rows);
    LayoutReader reader{s, out, DataReader{source}};
    try {
        if (!j.is_object()) reader.r.fail("(top level)", "must be an object");
        if (!j.contains("elements") || !j["elements"].is_array())
            reader.r.fail("elements", "must be a list of elements");
        if (j.contains("canvas") && !j["canvas"].is_object())
            reader.r.fail("canvas", "must be an object");
        const json canvas = j.value("canvas", json::object());
        const std::string name = reader.r.get_text(canvas, "name", "Canvas");
        const DataReader at = reader.at("canvas");
        const eng::Vec2 standard{1920, 1080};
        eng::Vec2 size = LayoutReader::vec2(at, canvas, "size", standard);
        for (int i = 0; i < 2; ++i)
            size[i] = float(at.within(size[i], "size", limits::canvas_side, standard[i]));
        const int sort = reader.r.get_int(canvas, "sort_order", 0);
        out.canvas_ = s.create(name.empty() ? "Canvas" : name);
        auto* c = out.canvas_->add<eng::Canvas>();
        c->reference_size = size;
        c->sort_order = sort;
        // The canvas joins the index like an element, so find() and "deactivate(...)" can reach it
        // by name. An element of the same name would make both lookups fail as ambiguous.
        out.by_name_[out.canvas_->name].push_back(out.canvas_);
    } catch (const DataError& e) {
        eng::log(std::string("ui layout: ") + e.what() + "; nothing of it is shown");
        return out;
    }
    out.add(out.canvas_, j);
    return out;
}

eng::Object* UiLayout::find(const std::string& name) const {
    auto it = by_name_.find(name);
    if (it == by_name_.end() || it->second.size() != 1) {
        eng::log("ui layout: " + file_ + ": " +
                 (it == by_name_.end() ? "there is no element named \""
                                       : "more than one element is named \"") +
                 name + "\"");
        return nullptr;
    }
    return it->second.front();
}

// Each control's names are resolved one by one, and a refused one is logged without stopping the
// rest.
void UiLayout::bind(const ClickBinder& click, const ValueBinder& value) {
    for (Pending& p : pending_) {
        for (const std::string& name : p.names) {
            std::string op, arg;
            split_action(name, op, arg);
            auto refuse = [&](const std::string& why) {
                eng::log("ui layout: " + file_ + ": " + p.control->path() + ": \"" + name + "\" " +
                         why + "; left out");
            };
            if (p.slider) {
                // Sliders have no built-in operations: "activate" goes to the value binder like
                // any other name, and without a binder every slider action is refused.
                auto fn = value ? value(op, arg, p.control) : nullptr;
                if (!fn) {
                    refuse("is not an operation a slider can run");
                    continue;
                }
                p.control->get<eng::Slider>()->add_action(name, std::move(fn));
                continue;
            }
            auto* b = p.control->get<eng::Button>();
            if (op == "activate" || op == "deactivate") {
                // The target is looked up now, with the whole tree built, so its place in the file
                // doesn't matter. A failed lookup gives two log lines: find() tells what is wrong
                // with the name, refuse() which control asked for it.
                eng::Object* target = find(arg);
                if (!target) {
                    refuse("names no single element");
                    continue;
                }
                b->on_click->push_back(op == "activate" ? eng::activate_action(target)
                                                        : eng::deactivate_action(target));
                continue;
            }
            auto fn = click ? click(op, arg, p.control) : nullptr;
            if (!fn) {
                refuse("is not an operation of this scene");
                continue;
            }
            b->add_action(name, std::move(fn));
        }
    }
    // Emptied so that a second bind() can't attach the same actions twice; it would handle only
    // controls added since.
    pending_.clear();
}
