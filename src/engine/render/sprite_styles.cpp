/*
 * Keeps a process-wide table of looks by name; setting a name again replaces its look in place,
 * and a returned pointer lasts until the table is cleared.
 */
#include "engine/render/sprite_styles.h"

#include <map>

namespace eng {

static std::map<std::string, SpriteStyle>& styles() {
    static std::map<std::string, SpriteStyle> s;
    return s;
}

void set_sprite_style(const std::string& name, const SpriteStyle& style) { styles()[name] = style; }

const SpriteStyle* sprite_style(const std::string& name) {
    auto it = styles().find(name);
    return it == styles().end() ? nullptr : &it->second;
}

void clear_sprite_styles() { styles().clear(); }

}  // namespace eng
