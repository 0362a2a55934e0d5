/*
 * Places UI elements from JSON, with each entry standing or falling by itself. The overload that
 * takes a file name loads it and hands the result to the one that takes JSON, which sets up the
 * root's canvas, then looks up each listed path below the root and passes what it finds to apply.
 * Malformed values travel as DataError: one in the canvas part ends the layout, while one in an
 * element is logged and the loop moves on.
 */
#include "scenes/hud_layout.h"

#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "scenes/assets.h"
#include "scenes/colour_field.h"

namespace {

// A missing field gives def, but one that is present must be a two-item array: a bad value throws
// rather than falling back, so the caller can drop the entry.
eng::Vec2 pair(const DataReader& r, const nlohmann::json& j, const char* field, eng::Vec2 def) {
    if (!j.contains(field)) return def;
    const auto& v = j[field];
    if (!v.is_array() || v.size() != 2) r.fail(field, "must be [x, y]");
    return {r.number(v[0], field, "[x, y]"), r.number(v[1], field, "[x, y]")};
}

// Reads the whole entry before touching the element, so a bad one changes nothing.
void apply(eng::Object& o, const DataReader& r, const nlohmann::json& e) {
    if (!e.is_object()) r.fail("", "must be an object");
    eng::Vec4 rect{0};
    const bool has_rect = e.contains("rect");
    if (has_rect) {
        const auto& v = e["rect"];
        if (!v.is_array() || v.size() != 4) r.fail("rect", "must be [x, y, width, height]");
        for (int i = 0; i < 4; ++i) rect[i] = r.number(v[i], "rect", "[x, y, width, height]");
        if (rect[2] < 0 || rect[3] < 0) r.fail("rect", "must not have a negative size");
    }
    // Anchor and pivot are checked even without a rect, but they take effect only beside one.
    const eng::Vec2 anchor = pair(r, e, "anchor", {0, 0}), pivot = pair(r, e, "pivot", {0, 0});
    const bool has_room = e.contains("room");
    const eng::Vec2 room = pair(r, e, "room", {0, 0});
    const bool fill = r.get_bool(e, "fill", false);
    const std::string sprite = r.get_text(e, "image", "");
    const bool has_colour = e.contains("color");
    const eng::Vec4 tint = has_colour ? get_colour(r, e, "color", eng::Vec4(1)) : eng::Vec4(1);
    const bool has_raycast = e.contains("raycast");
    const bool raycast = r.get_bool(e, "raycast", true);
    const float font_asked = r.get_float(e, "font_size", 0);
    if (font_asked < 0) r.fail("font_size", "must not be negative");
    // 0 leaves the element's own size.
    const float font =
        font_asked > 0 ? float(r.within(font_asked, "font_size", limits::font_size, 0)) : 0;

    // A rect resets its companions too: with no anchor, pivot or fill in the entry, they go back
    // to (0, 0), (0, 0) and false.
    if (has_rect) {
        eng::UiRect* ur = o.get<eng::UiRect>();
        if (!ur) ur = o.add<eng::UiRect>();
        ur->position = {rect.x, rect.y};
        ur->size = {rect.z, rect.w};
        ur->anchor = anchor;
        ur->pivot = pivot;
        ur->fill = fill;
    }
    // Comes after the rect, so that an element given its first UiRect above gets its room too.
    if (has_room)
        if (eng::UiRect* ur = o.get<eng::UiRect>()) ur->room = room;
    if (eng::Image* im = o.get<eng::Image>()) {
        if (!sprite.empty()) im->sprite = sprite;
        if (has_colour) im->color = tint;
        if (has_raycast) im->raycast_target = raycast;
    }
    if (eng::Text* t = o.get<eng::Text>()) {
        if (font > 0) t->font_size = font;
        // A label with no image of its own takes the colour itself.
        if (has_colour && !o.get<eng::Image>()) t->color = tint;
    }
}

}  // namespace

// The catch here is for a file that fails to load; the overload it calls handles the layout's own
// DataErrors.
void apply_ui_layout(eng::Object* root, const std::string& file) {
    try {
        apply_ui_layout(root, load_json(file), asset_path(file));
    } catch (const DataError& e) {
        eng::log(std::string("ui layout: ") + e.what() + "; the elements keep their places");
    }
}

void apply_ui_layout(eng::Object* root, const nlohmann::json& j, const std::string& source) {
    if (!root) return;
    const DataReader top{source};
    try {
        if (j.contains("canvas")) {
            const auto& c = j["canvas"];
            if (!c.is_object()) top.fail("canvas", "must be an object");
            eng::Canvas* canvas = root->get<eng::Canvas>();
            if (!canvas) canvas = root->add<eng::Canvas>();
            // The current values are the defaults, so an entry may give size or sort_order alone
            // and keep the other.
            canvas->reference_size = pair(top, c, "size", canvas->reference_size);
            canvas->sort_order = top.get_int(c, "sort_order", canvas->sort_order);
        }
        if (!j.contains("elements")) return;
        if (!j["elements"].is_object()) top.fail("elements", "must be an object of element paths");
    } catch (const DataError& e) {
        eng::log(std::string("ui layout: ") + e.what());
        return;
    }
    for (auto& [path, entry] : j["elements"].items()) {
        // The path becomes part of the reader's source, so that a message can name the entry it is
        // about.
        const DataReader r{source + ": elements." + path};
        eng::Object* o = root->find(path);
        if (!o) {
            eng::log("ui layout: " + source + ": no element \"" + path + "\" under " + root->name);
            continue;
        }
        try {
            apply(*o, r, entry);
        } catch (const DataError& e) {
            eng::log(std::string("ui layout: ") + e.what() + "; that element keeps its place");
        }
    }
}
