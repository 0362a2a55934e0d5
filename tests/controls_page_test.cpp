// The Controls page and card: one row per action in the bindings table, in
// its order, built from the layout's repeat.
#include "scenes/controls_page.h"

#include <gtest/gtest.h>

#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "progress/bindings.h"
#include "support/test_support.h"

namespace {

// Holds two screens to the same kActions table: the settings page, where the key and pad cells are
// buttons, and the pause card, where they are not. Each case loads its scene, finds the page's box
// and walks the table, looking up objects by the action's id plus "Label", "Key" or "Pad". The
// order on screen is read from the y positions.
struct Screen {
    const char* what;
    int scene;
    const char* page;
    bool cells_are_buttons;
};

class ControlsRows : public ::testing::TestWithParam<Screen> {};

TEST_P(ControlsRows, OneRowPerActionInTheTablesOrder) {
    auto e = make_game_test_engine({{"MainMenuFTUCompleted", int_value(1)}});
    ASSERT_TRUE(e->scenes.load_now(e->scene, GetParam().scene));
    run_frames(*e, 1);
    eng::Object* page = any_object(e->scene, GetParam().page);
    ASSERT_TRUE(page);
    eng::Object* box = page->find("Box");
    ASSERT_TRUE(box);
    // Below zero, so a first row placed at 0 still passes.
    float last_y = -1;
    for (const Action& a : kActions) {
        const std::string id = a.id;
        eng::Object* label = box->find(id + "Label");
        ASSERT_TRUE(label) << id;
        EXPECT_EQ(label->find("Label")->get<eng::Text>()->text, a.label);
        const float y = label->get<eng::UiRect>()->position.y;
        // Strictly greater, so two rows at the same height fail too.
        EXPECT_GT(y, last_y) << id << " sits below the row before it";
        last_y = y;
        for (const char* cell : {"Key", "Pad"}) {
            eng::Object* c = box->find(id + cell);
            ASSERT_TRUE(c) << id << cell;
            EXPECT_EQ(c->get<eng::UiRect>()->position.y, y) << id << cell;
            // Checked both ways: a missing button fails on the settings page, and a stray one
            // fails on the pause card.
            EXPECT_EQ(c->get<eng::Button>() != nullptr, GetParam().cells_are_buttons) << id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ControlsRows,
                         ::testing::Values(Screen{"SettingsPage", 1, "ControlsPage", true},
                                           Screen{"PauseCard", 2, "ControlsCard", false}),
                         [](const auto& i) { return std::string(i.param.what); });

}  // namespace
