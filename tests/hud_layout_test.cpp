/*
 * Applies UI layouts to a small HUD built by hand, then loads a level that has its own, and reads
 * the results back from the components. In the hand-built tests, inline JSON goes through
 * apply_ui_layout onto root, whose children are named by slash-separated paths relative to it.
 * Rejected entries show up as log lines and not as exceptions, so the log is the second thing the
 * tests read. The log lives outside the fixture and has to be emptied before each test.
 */
#include "scenes/hud_layout.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "support/test_support.h"

namespace {

class HudLayout : public EngineTest {
  protected:
    eng::Object* root = nullptr;
    eng::Object* bar = nullptr;
    eng::Object* label = nullptr;
    void SetUp() override {
        // Lines left by an earlier test in the same process would otherwise satisfy logged(), or
        // break the check that nothing was logged.
        eng::clear_log_lines();
        root = scene().create("HUD");
        bar = scene().create("Bar", root);
        bar->add<eng::Image>()->color = {0.2f, 0.9f, 0.3f, 1};
        eng::Object* panel = scene().create("Panel", root);
        label = scene().create("Title", panel);
        label->add<eng::Text>()->text = "Paused";
    }
    // Matches a substring in any line since the last clear, so callers pass only the part that
    // identifies an entry.
    bool logged(const std::string& part) {
        for (auto& l : eng::log_lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(HudLayout, PlacesElementsByPathAndGivesTheRootACanvas) {
    apply_ui_layout(root, nlohmann::json::parse(R"({
        "canvas": {"size": [1280, 720], "sort_order": 3},
        "elements": {
            "Bar": {"rect": [10, 20, 300, 40], "image": "health_fill", "raycast": false},
            "Panel": {"rect": [100, 100, 400, 300]},
            "Panel/Title": {"rect": [0, 10, 400, 60], "font_size": 48}}})"),
                    "test");
    auto* canvas = root->get<eng::Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->reference_size, eng::Vec2(1280, 720));
    EXPECT_EQ(canvas->sort_order, 3);
    // A rect is x, y, width, height, while the box holds corners: 10 + 300 = 310 and 20 + 40 = 60.
    // For the nested label, Panel's 100 plus its own 10 gives the 110 checked below.
    const eng::Box b = eng::ui_box(*bar);
    EXPECT_EQ(b.min, eng::Vec2(10, 20));
    EXPECT_EQ(b.max, eng::Vec2(310, 60));
    EXPECT_EQ(bar->get<eng::Image>()->sprite, "health_fill");
    EXPECT_FALSE(bar->get<eng::Image>()->raycast_target);
    // The game's own colour stays unless the layout names one.
    EXPECT_EQ(bar->get<eng::Image>()->color, eng::Vec4(0.2f, 0.9f, 0.3f, 1));
    // Children sit in their parent's box.
    EXPECT_EQ(eng::ui_box(*label).min, eng::Vec2(100, 110));
    EXPECT_FLOAT_EQ(label->get<eng::Text>()->font_size, 48);
    EXPECT_EQ(label->get<eng::Text>()->text, "Paused");
}

TEST_F(HudLayout, AColourTintsTheImageOrColoursALabelThatHasNone) {
    // Bar now carries both an image and a text, so the test can show that the image takes the
    // colour and the text stays white. Title has only a text.
    bar->add<eng::Text>()->color = {1, 1, 1, 1};
    apply_ui_layout(root, nlohmann::json::parse(R"({"elements": {
            "Bar": {"color": "#ff0000"}, "Panel/Title": {"color": "#00ff00"}}})"),
                    "test");
    EXPECT_EQ(bar->get<eng::Image>()->color, eng::Vec4(1, 0, 0, 1));
    EXPECT_EQ(bar->get<eng::Text>()->color, eng::Vec4(1, 1, 1, 1));
    EXPECT_EQ(label->get<eng::Text>()->color, eng::Vec4(0, 1, 0, 1));
}

TEST_F(HudLayout, BadEntriesAndUnknownPathsAreLoggedAndChangeNothing) {
    // Bar pairs a three-number rect with a usable image name, so a partly applied entry would show
    // up as a changed sprite.
    apply_ui_layout(root, nlohmann::json::parse(R"({"elements": {
            "Bar": {"rect": [1, 2, 3], "image": "x"},
            "Panel/Title": {"font_size": "big"},
            "Nowhere": {"rect": [0, 0, 1, 1]},
            "Panel": {"color": "blue"}}})"),
                    "test.json");
    EXPECT_FALSE(bar->get<eng::UiRect>());
    EXPECT_EQ(bar->get<eng::Image>()->sprite, "");  // the whole entry was refused
    // SetUp never sets a font size, so 24 is what a fresh Text starts with.
    EXPECT_FLOAT_EQ(label->get<eng::Text>()->font_size, 24);
    EXPECT_TRUE(logged("elements.Bar"));
    EXPECT_TRUE(logged("elements.Panel/Title"));
    EXPECT_TRUE(logged("\"Nowhere\""));
    EXPECT_TRUE(logged("elements.Panel"));
}

TEST_F(HudLayout, TheLevelLayoutNamesOnlyWhatTheLevelHas) {
    auto e = make_game_test_engine();
    e->scenes.load_now(e->scene, 2);
    run_frames(*e, 1);
    eng::Object* hud = e->scene.find("HUD");
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->get<eng::Canvas>());
    // SetUp cleared the log before this engine was made, so the check covers the scene load as
    // well as the frame after it.
    EXPECT_FALSE(logged("ui layout"));
    // Every control the player taps has a place of its own on the screen.
    for (const char* name : {"Controls/JumpButton", "Controls/Joystick", "PauseButton",
                             "LevelCompletePanel/HomeButton"})
        EXPECT_TRUE(hud->find(name)->get<eng::UiRect>()) << name;
}

}  // namespace
