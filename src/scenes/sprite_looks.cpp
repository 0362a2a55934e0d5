#include "scenes/sprite_looks.h"

#include <cstdio>

#include "engine/log.h"
#include "engine/render/sprite_styles.h"
#include "scenes/assets.h"

namespace {

// "#rrggbb" or "#rrggbbaa".
eng::Vec4 colour(const DataReader& r, const nlohmann::json& j, const char* field, eng::Vec4 def) {
    if (!j.contains(field)) return def;
    const std::string s = r.get_text(j, field, "");
    unsigned v = 0;
    int used = 0;
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        std::sscanf(s.c_str() + 1, "%x%n", &v, &used) != 1 || used != int(s.size() - 1))
        r.fail(field, "must be a colour such as \"#ff8800\" or \"#ff880080\"");
    if (s.size() == 7) v = (v << 8) | 0xff;
    return {float((v >> 24) & 0xff) / 255, float((v >> 16) & 0xff) / 255,
            float((v >> 8) & 0xff) / 255, float(v & 0xff) / 255};
}

}  // namespace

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
            st.top = colour(r, look, "top", st.top);
            st.bottom = colour(r, look, "bottom", st.top);
            st.border = colour(r, look, "border", st.border);
            st.border_width = r.get_float(look, "border_width", 0);
            st.rounding = r.get_float(look, "rounding", st.rounding);
            st.circle = r.get_bool(look, "circle", false);
            eng::set_sprite_style(name, st);
        } catch (const DataError& e) {
            eng::log(std::string("sprite looks: ") + e.what() + "; that sprite is left plain");
        }
    }
}
