/*
 * Loads sprite looks from JSON and checks what ends up in the engine's style registry and log.
 * Both are global, so the fixture empties them before each test, and a test that loads repeatedly
 * must clear them between rounds. A load is given parsed JSON plus a source name, or no arguments
 * for the game's own looks. Results are then looked up by sprite name, where a null style means
 * the entry was not registered, and problems are searched for in the log lines.
 */
#include "scenes/sprite_looks.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/render/sprite_styles.h"

namespace {

class SpriteLooks : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::set_log_quiet(true);
        eng::clear_log_lines();
        eng::clear_sprite_styles();
    }
    void TearDown() override { eng::clear_sprite_styles(); }
    // Matches part of a line, so tests depend on the key or source name in a message and not on
    // its full wording.
    bool logged(const std::string& part) {
        for (auto& l : eng::log_lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(SpriteLooks, EverySpriteTheLayoutsNameHasALook) {
    load_sprite_looks();
    for (const char* name : {"button", "panel", "coin", "coin_bar", "menu_background",
                             "level_button", "lock_overlay", "dialog", "bar_fill", "bar_back"})
        EXPECT_TRUE(eng::sprite_style(name)) << name;
    EXPECT_TRUE(eng::sprite_style("coin")->circle);
    // The boost glow lies over the whole screen: only its edges are painted.
    ASSERT_TRUE(eng::sprite_style("boost_glow"));
    EXPECT_GT(eng::sprite_style("boost_glow")->edge, 0);
    // The game's own looks must load without a single complaint, so an entry that is merely
    // corrected with a log line fails here too.
    EXPECT_FALSE(logged("sprite looks"));
}

TEST_F(SpriteLooks, AnEdgeGlowIsKeptWithinHalfTheBox) {
    // The edge is kept as text because it is spliced into the JSON below. Out-of-range values are
    // clamped and logged: -2 becomes 0 and 0.9 becomes 0.5, while 0 itself is accepted silently.
    struct Case {
        const char* edge;
        float want;
        bool logged;
    };
    for (const Case& c : {Case{"0.1", 0.1f, false}, Case{"0", 0, false}, Case{"-2", 0, true},
                          Case{"0.9", 0.5f, true}}) {
        // Cleared in every round, otherwise the message logged for -2 would still be there when
        // 0.9 is checked and could hide a missing one.
        eng::clear_sprite_styles();
        eng::clear_log_lines();
        load_sprite_looks(
            nlohmann::json::parse(std::string(R"({"sprites": {"g": {"edge": )") + c.edge + "}}}"),
            "test");
        ASSERT_TRUE(eng::sprite_style("g")) << c.edge;
        EXPECT_FLOAT_EQ(eng::sprite_style("g")->edge, c.want) << c.edge;
        EXPECT_EQ(logged("sprites.g: \"edge\""), c.logged) << c.edge;
    }
}

TEST_F(SpriteLooks, ColoursReadWithAndWithoutAlpha) {
    load_sprite_looks(nlohmann::json::parse(R"({"sprites": {
        "a": {"top": "#ff8000", "bottom": "#00000080", "border": "#ffffff", "border_width": 2,
              "rounding": 0.5},
        "b": {"top": "#102030"}}})"),
                      "test");
    const eng::SpriteStyle* a = eng::sprite_style("a");
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->top.r, 1);
    // Hex 80 is 128, so the channel is 128 / 255, about 0.502. Six digits give full alpha; the
    // last two of eight set it.
    EXPECT_NEAR(a->top.g, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(a->top.a, 1);
    EXPECT_NEAR(a->bottom.a, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(a->border_width, 2);
    EXPECT_FLOAT_EQ(a->rounding, 0.5f);
    // No bottom: a flat look in the top colour.
    EXPECT_EQ(eng::sprite_style("b")->bottom, eng::sprite_style("b")->top);
}

TEST_F(SpriteLooks, BadEntriesAreLoggedAndLeftOutTheRestStays) {
    // One unreadable field drops the whole entry, unlike an out-of-range edge, which is clamped.
    // "short" shows that three-digit colours are not accepted.
    load_sprite_looks(nlohmann::json::parse(R"({"sprites": {
        "good": {"top": "#ffffff"},
        "short": {"top": "#fff"},
        "word": {"top": "red"},
        "junk": {"top": "#12345z"},
        "width": {"border_width": "wide"},
        "list": [1, 2]}})"),
                      "test");
    EXPECT_TRUE(eng::sprite_style("good"));
    for (const char* bad : {"short", "word", "junk", "width", "list"}) {
        EXPECT_FALSE(eng::sprite_style(bad)) << bad;
        EXPECT_TRUE(logged(std::string("sprites.") + bad)) << bad;
    }
}

TEST_F(SpriteLooks, AFileWithoutSpritesIsLoggedOnce) {
    load_sprite_looks(nlohmann::json::parse(R"({"looks": {}})"), "odd.json");
    // The source name passed to the load appears in the message, which tells a reader of the log
    // which file is at fault.
    EXPECT_TRUE(logged("odd.json"));
    // No built-in look steps in when the "sprites" key is absent.
    EXPECT_FALSE(eng::sprite_style("button"));
}

}  // namespace
