// The scene tree as JSON lines: what controls and labels add to their line.
#include "app/scene_dump.h"

#include <gmock/gmock.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "support/test_support.h"

namespace {

using nlohmann::ordered_json;

class SceneDumpTest : public EngineTest {
  protected:
    ordered_json line(const std::string& path) {
        for (auto& l : dump_scene(scene()))
            if (l["path"] == path) return l;
        return {};
    }
};

TEST_F(SceneDumpTest, ButtonsListTheirActionsAndLabelsTheirText) {
    eng::Object* panel = scene().create("Panel");
    eng::Object* play = scene().create("Play", panel);
    play->add<eng::Text>()->text = "Play";
    auto* b = play->add<eng::Button>();
    b->add_action("main_menu_handler.play", [] {});
    b->on_click->push_back(eng::deactivate_action(panel));
    panel->set_active(false);
    const ordered_json l = line("Panel/Play");
    EXPECT_EQ(l["actions"], ordered_json::array({"main_menu_handler.play", "deactivate(Panel)"}));
    EXPECT_EQ(l["text"], "Play");
    EXPECT_EQ(l["active"], true);  // its own flag; its panel is the one hidden
    EXPECT_EQ(line("Panel")["active"], false);
    EXPECT_FALSE(line("Panel").contains("actions"));
}

TEST_F(SceneDumpTest, ImagesGiveTheirFill) {
    eng::Object* bar = scene().create("Bar");
    auto* fill = scene().create("Fill", bar)->add<eng::Image>();
    fill->set_fill_amount(0.25f);
    EXPECT_FLOAT_EQ(line("Bar/Fill")["fill"].get<float>(), 0.25f);
    fill->set_fill_amount(1);
    EXPECT_FLOAT_EQ(line("Bar/Fill")["fill"].get<float>(), 1.0f);
    EXPECT_FALSE(line("Bar").contains("fill"));
}

TEST_F(SceneDumpTest, SlidersGiveTheirValueAndChangeBindings) {
    auto* s = scene().create("Volume")->add<eng::Slider>();
    s->add_action("settingMenuHandler.ChangeSound", [](float) {});
    s->set_value(0.25f);
    const ordered_json l = line("Volume");
    EXPECT_FLOAT_EQ(l["value"].get<float>(), 0.25f);
    EXPECT_EQ(l["on_change"], ordered_json::array({"settingMenuHandler.ChangeSound"}));
    EXPECT_FALSE(l.contains("actions"));
}

}  // namespace
