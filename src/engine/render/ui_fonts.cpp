#include "engine/render/ui_fonts.h"

#include <imgui.h>

#include <filesystem>

#include "engine/log.h"

namespace eng {
namespace {

constexpr float kBake = 48;  // the pixel size the face is baked at; drawn scaled
// The icons are drawn a little smaller than the letters and lowered onto
// their baseline.
constexpr float kIconSize = 42, kIconDrop = 3;

// The icons the game's text uses, as ImGui's glyph ranges (each icon a range
// of one, then a 0). Only these are baked: all of the icon font's would fill
// three quarters of the atlas. tests/ui_fonts_test.cpp finds every icon
// written in the sources and the data files among them.
// clang-format off
constexpr ImWchar kIconRanges[] = {
    0xf005, 0xf006,  // star, star outline
    0xf00c, 0xf00c,  // tick
    0xf00d, 0xf00d,  // cross
    0xf013, 0xf013,  // cog
    0xf015, 0xf015,  // home
    0xf01e, 0xf01e,  // replay
    0xf023, 0xf023,  // lock
    0xf02d, 0xf02d,  // book
    0xf030, 0xf030,  // camera
    0xf03d, 0xf03d,  // video
    0xf04b, 0xf04b,  // play
    0xf04c, 0xf04c,  // pause
    0xf051, 0xf051,  // skip
    0xf062, 0xf062,  // arrow up
    0xf06b, 0xf06b,  // gift
    0xf06c, 0xf06c,  // leaf
    0xf072, 0xf072,  // plane
    0xf0a1, 0xf0a1,  // bullhorn
    0xf0c3, 0xf0c3,  // flask
    0xf0e7, 0xf0e7,  // bolt
    0xf111, 0xf111,  // circle
    0xf145, 0xf145,  // ticket
    0xf186, 0xf186,  // moon
    0xf187, 0xf187,  // archive
    0xf1b0, 0xf1b0,  // paw
    0xf1b2, 0xf1b2,  // cube
    0xf1c0, 0xf1c0,  // database
    0xf219, 0xf219,  // diamond
    0xf255, 0xf255,  // closed hand
    0};
// clang-format on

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
    if (!atlas.AddFontFromFileTTF(files.icons.c_str(), kIconSize, &merge, kIconRanges))
        log("ui: icon font " + files.icons + " could not be read; icons show as blanks");
    return font;
}

}  // namespace eng
