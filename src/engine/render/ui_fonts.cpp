#include "engine/render/ui_fonts.h"

#include <imgui.h>

#include <filesystem>

#include "engine/log.h"

namespace eng {
namespace {

constexpr float kBake = 48;  // the pixel size the face is baked at; drawn scaled
// The icon font's range; the icons are drawn a little smaller than the
// letters and lowered onto their baseline.
constexpr ImWchar kIconRange[] = {0xf000, 0xf2e0, 0};
constexpr float kIconSize = 42, kIconDrop = 3;

}  // namespace

const UiFontFiles& default_ui_fonts() {
    static const UiFontFiles files{
        {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
         "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
         "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
        "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"};
    return files;
}

ImFont* load_ui_font(ImFontAtlas& atlas, const UiFontFiles& files) {
    ImFont* font = nullptr;
    for (const std::string& f : files.faces) {
        if (!std::filesystem::exists(f)) {
            log("ui: font " + f + " is missing; trying the next one");
            continue;
        }
        font = atlas.AddFontFromFileTTF(f.c_str(), kBake);
        if (font) break;
        log("ui: font " + f + " could not be read; trying the next one");
    }
    if (!font) {
        log("ui: no UI font found (fonts-quicksand, fonts-dejavu-core); using the built-in one");
        return nullptr;
    }
    if (files.icons.empty()) return font;
    if (!std::filesystem::exists(files.icons)) {
        log("ui: icon font " + files.icons +
            " is missing (fonts-font-awesome); icons show as blanks");
        return font;
    }
    ImFontConfig merge;
    merge.MergeMode = true;
    merge.PixelSnapH = true;
    merge.GlyphOffset.y = kIconDrop;
    if (!atlas.AddFontFromFileTTF(files.icons.c_str(), kIconSize, &merge, kIconRange))
        log("ui: icon font " + files.icons + " could not be read; icons show as blanks");
    return font;
}

}  // namespace eng
