// The UI's typeface: a rounded, friendly face first and DejaVu when it is
// missing, with an icon font merged in so that any label can carry icons
// (Font Awesome's code points, U+F000 up, written as UTF-8 in its text).
#pragma once

#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace eng {

struct UiFontFiles {
    std::vector<std::string> faces;  // tried in order, the first that loads is used
    std::string icons;               // merged into the face; empty for none
};

const UiFontFiles& default_ui_fonts();

// Adds the face (with the icons merged in) to `atlas`. A missing file gets a
// log line naming its package and the next one is tried; with none at all
// ImGui's built-in font is used. Null only in that last case.
ImFont* load_ui_font(ImFontAtlas& atlas, const UiFontFiles& files = default_ui_fonts());

}  // namespace eng
