/*
 * Turns the JSON sprite table into styles registered by sprite name. The overload without
 * arguments reads the file and passes it on; the other checks the table and handles each sprite in
 * its own try block, so one bad entry does not stop the rest.
 */
#include "scenes/sprite_looks.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/render/sprite_styles.h"
#include "scenes/assets.h"
#include "scenes/colour_field.h"

namespace {}  // namespace

void load_sprite_looks() {
    const std::string file = "ui/sprites.json";
    try {
        load_sprite_looks(load_json(file), asset_path(file));
    } catch (const DataError& e) {
        eng::log(std::string("sprite looks: ") + e.what() + "; images keep their plain colours");
    }
}

void load_sprite_looks(const nlohmann::json& j, const std::string& source) {
    if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object()) {
        eng::log(
            "sprite looks: " + source +
            ": \"sprites\" must be an object of sprite looks; images keep their plain colours");
        return;
    }
    for (auto& [name, look] : j["sprites"].items()) {
        const DataReader r{source + ": sprites." + name};
        try {
            if (!look.is_object()) r.fail("", "must be an object");
            eng::SpriteStyle st;
            st.top = get_colour(r, look, "top", st.top);
            // Falls back to the top colour just read, so a look with only "top" is a flat fill.
            // This has to follow the line above.
            st.bottom = get_colour(r, look, "bottom", st.top);
            st.border = get_colour(r, look, "border", st.border);
            st.border_width = r.get_float(look, "border_width", 0);
            st.rounding = r.get_float(look, "rounding", st.rounding);
            st.circle = r.get_bool(look, "circle", false);
            const float edge = r.get_float(look, "edge", 0);
            // Out of range is corrected, not refused: 0.8 becomes 0.5 and is logged, and the
            // sprite still gets its style.
            st.edge = std::clamp(edge, 0.0f, 0.5f);
            if (st.edge != edge)
                eng::log("sprite looks: " + r.file + ": \"edge\" must be from 0 to 0.5; " +
                         std::to_string(edge) + " is taken as " + std::to_string(st.edge));
            // Reached only when every field has been read, so a failing look registers nothing.
            eng::set_sprite_style(name, st);
        } catch (const DataError& e) {
            eng::log(std::string("sprite looks: ") + e.what() + "; that sprite is left plain");
        }
    }
}
