/*
 * Loads the UI font into an ImGui atlas and asks the resulting font which glyphs it really holds.
 * A test that looks up glyphs first loads into its own atlas and then builds it, because the
 * lookup tables are filled by the build. Lookups go through FindGlyphNoFallback, which gives null
 * for an absent glyph where the plain lookup would hand back a substitute. The log is the second
 * witness: it is emptied before each test, and the loader must name there what it could not find.
 */
#include "engine/render/ui_fonts.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>

#include "engine/log.h"
#include "scenes/assets.h"
#include "scenes/hud_icons.h"
#include "scenes/objective_looks.h"

namespace {

class UiFonts : public ::testing::Test {
  protected:
    ImFontAtlas atlas;
    void SetUp() override { eng::clear_log_lines(); }
    bool logged(const std::string& part) {
        for (auto& l : eng::log_lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Decodes the first UTF-8 character of an icon text; the null end pointer means the text is
    // zero-terminated. For example the bytes EF 84 91 give 0xf000 + (4 << 6) + 0x11 = 0xf111.
    static ImWchar first_char(const char* utf8) {
        unsigned int c = 0;
        ImTextCharFromUtf8(&c, utf8, nullptr);
        return ImWchar(c);
    }
};

TEST_F(UiFonts, EveryIconTheHudUsesIsAGlyphOfTheFont) {
    ImFont* font = eng::load_ui_font(atlas);
    ASSERT_TRUE(font);
    ASSERT_TRUE(atlas.Build());
    EXPECT_FALSE(logged("missing"));
    // The HUD's icons are written in its layout's texts.
    std::set<ImWchar> icons;
    // Iterating a json object yields its values, so keys are not searched for icons. The lambda
    // calls itself, which is why it is held in a std::function captured by reference.
    const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_structured())
            for (const auto& v : j) walk(v);
        if (!j.is_string()) return;
        const std::string t = j.get<std::string>();
        // Steps by the byte count the decoder returns, so a multi-byte character is read once and
        // the loop ends at the terminating zero.
        for (const char* at = t.c_str(); *at;) {
            unsigned int c = 0;
            at += ImTextCharFromUtf8(&c, at, nullptr);
            if (c >= 0xf000 && c <= 0xf8ff) icons.insert(ImWchar(c));
        }
    };
    walk(load_json("ui/level_hud.json"));
    EXPECT_GE(icons.size(), 12u) << "the HUD's layout has fewer icons than its controls";
    for (ImWchar g : icons) EXPECT_TRUE(font->FindGlyphNoFallback(g)) << std::hex << g;
    for (const char* prefix :
         {"Plant ", "GiftBox ", "Pumpkin ", "WaterMelon ", "Barrel ", "Vassel ", "WoodenBox ",
          "RubikCube ", "Helicopter ", "DeerToy ", "Crystal "})
        EXPECT_TRUE(font->FindGlyphNoFallback(first_char(objective_look(prefix)->icon))) << prefix;
    // The letters come from the rounded face.
    EXPECT_NE(std::string(font->GetDebugName()).find("Quicksand"), std::string::npos);
}

TEST_F(UiFonts, AMissingFaceFallsBackToDejaVuAndSaysSo) {
    eng::UiFontFiles files = eng::default_ui_fonts();
    // The front entry alone is replaced, so the other default faces and the icon font stay as they
    // were.
    files.faces.front() = "/nowhere/Quicksand-Bold.ttf";
    ImFont* font = eng::load_ui_font(atlas, files);
    ASSERT_TRUE(font);
    ASSERT_TRUE(atlas.Build());
    EXPECT_TRUE(logged("ui: font /nowhere/Quicksand-Bold.ttf is missing"));
    EXPECT_NE(std::string(font->GetDebugName()).find("DejaVu"), std::string::npos);
}

TEST_F(UiFonts, WithNoFontAtAllTheBuiltInOneIsUsed) {
    // A null result tells the caller that no face could be loaded.
    EXPECT_FALSE(eng::load_ui_font(atlas, {{"/nowhere/a.ttf"}, "/nowhere/icons.ttf"}));
    EXPECT_TRUE(logged("no UI font found"));
}

TEST_F(UiFonts, AMissingIconFontLeavesTheLettersAndSaysSo) {
    eng::UiFontFiles files = eng::default_ui_fonts();
    files.icons = "/nowhere/fontawesome.ttf";
    ImFont* font = eng::load_ui_font(atlas, files);
    ASSERT_TRUE(font);
    ASSERT_TRUE(atlas.Build());
    EXPECT_TRUE(logged("icon font /nowhere/fontawesome.ttf is missing (fonts-font-awesome)"));
    EXPECT_TRUE(font->FindGlyphNoFallback('A'));
    // Letters and icons come from separate files merged into one font, so losing the icon file
    // must cost the icons and leave 'A' in place.
    EXPECT_FALSE(font->FindGlyphNoFallback(first_char(icon::record)));
}

// The icon font bakes only the icons the game writes, so every icon written
// anywhere (as \uf0xx in the sources, the data files or the scripts, or as
// its UTF-8 bytes) must be one of them: a new one shows blank until it is
// added to the list in ui_fonts.cpp.
TEST_F(UiFonts, EveryIconWrittenInTheSourcesAndDataIsBaked) {
    ImFont* font = eng::load_ui_font(atlas);
    ASSERT_TRUE(font);
    ASSERT_TRUE(atlas.Build());
    const std::filesystem::path root = std::filesystem::path(PAWMONT_TESTS_DIR).parent_path();
    // Both spellings of an icon end up here as the same code point: the bytes EF 81 8B give 0xf000
    // + (1 << 6) + 0x0b = 0xf04b, just as the escape for f04b does.
    std::set<unsigned> written;
    // Matches escapes from f000 to f2ff, the same range as the byte search below. The group leaves
    // out the backslash and the u, so it can be parsed directly as hex.
    const std::regex escaped(R"(\\u([fF][0-2][0-9a-fA-F]{2}))");
    for (const char* dir : {"src", "assets", "tests"})
        for (const auto& e : std::filesystem::recursive_directory_iterator(root / dir)) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            for (std::sregex_iterator m(text.begin(), text.end(), escaped), end; m != end; ++m)
                written.insert(unsigned(std::stoul((*m)[1].str(), nullptr, 16)));
            // U+F000 to U+F2FF as UTF-8: EF 80..8B, then one more byte.
            for (size_t i = 0; i + 2 < text.size(); ++i)
                if (uint8_t(text[i]) == 0xef && uint8_t(text[i + 1]) >= 0x80 &&
                    uint8_t(text[i + 1]) <= 0x8b)
                    written.insert(0xf000u + ((uint8_t(text[i + 1]) & 0x3fu) << 6) +
                                   (uint8_t(text[i + 2]) & 0x3fu));
        }
    EXPECT_GE(written.size(), 20u) << "the search found too few icons to be looking right";
    for (unsigned c : written)
        EXPECT_TRUE(font->FindGlyphNoFallback(ImWchar(c))) << "U+" << std::hex << c;
}

}  // namespace
