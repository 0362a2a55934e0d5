// The cross-promotion panel as a player opens it from the main menu, in a
// window of each shape and at each UI scale: a picture on every card, all of
// it inside the window, its title clear of the game's own and its Close
// clear of the coin pill.
#include "menu/ingame_app.h"

#include <gmock/gmock.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "support/test_support.h"

namespace {

using Window = UiWindow;

class CrossPromoLayout : public ::testing::TestWithParam<Window> {
  protected:
    void TearDown() override {
        eng::set_screen_size({0, 0});
        eng::set_ui_scale(1);
    }
    static bool overlap(const eng::Box& a, const eng::Box& b) { return boxes_overlap(a, b); }
    static bool inside(const eng::Box& b, eng::Vec2 w) {
        return b.min.x >= -0.5f && b.min.y >= -0.5f && b.max.x <= w.x + 0.5f &&
               b.max.y <= w.y + 0.5f;
    }
};

TEST_P(CrossPromoLayout, IsClearOfTheMenuBehindAndShowsAPictureOnEachCard) {
    const Window w = GetParam();
    eng::set_screen_size(w.size);
    eng::set_ui_scale(w.ui_scale);
    auto e = make_game_test_engine({{"MainMenuFTUCompleted", int_value(1)},
                                    {"LastDateTime", text_value("12/31/2099 00:00:00")}});
    ASSERT_TRUE(e->scenes.load_now(e->scene, 1));
    run_frames(*e, 1);
    eng::Object* open = any_object(e->scene, "MoreApps");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->get<eng::Button>()->click());
    run_frames(*e, 1);
    ASSERT_TRUE(any_object(e->scene, "CrossPromo")->active_in_hierarchy());
    const auto box = [&](const char* name) { return eng::window_box(*any_object(e->scene, name)); };
    EXPECT_FALSE(overlap(box("CrossPromoTitle"), box("MainMenu/Title")));
    EXPECT_FALSE(overlap(box("CrossPromoClose"), box("CoinBar")));
    EXPECT_TRUE(inside(box("CrossPromoBox"), w.size));
    for (const char* card : {"Promo1", "Promo2", "Promo3"}) {
        SCOPED_TRACE(card);
        eng::Object* c = any_object(e->scene, card);
        ASSERT_NE(c->get<eng::Button>(), nullptr);
        // The picture: a framed scene of its own with drawn glyphs on it.
        eng::Object* picture = any_object(e->scene, std::string(card) + "Picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->is_descendant_of(c));
        EXPECT_NE(picture->get<eng::Image>(), nullptr);
        ASSERT_GT(picture->child_count(), 0u);
        EXPECT_FALSE(picture->child(0)->get<eng::Text>()->text.empty());
        EXPECT_TRUE(inside(eng::window_box(*c), w.size));
        EXPECT_FALSE(overlap(eng::window_box(*c), box("CrossPromoClose")));
    }
    EXPECT_FALSE(overlap(box("Promo1"), box("Promo2")));
    EXPECT_FALSE(overlap(box("Promo2"), box("Promo3")));
}

INSTANTIATE_TEST_SUITE_P(Windows, CrossPromoLayout,
                         ::testing::Values(Window{{800, 600}, 1}, Window{{800, 600}, 1.5f},
                                           Window{{1280, 720}, 1}, Window{{1280, 720}, 1.25f},
                                           Window{{1280, 720}, 1.5f}, Window{{1920, 1080}, 1},
                                           Window{{1920, 1080}, 1.5f}, Window{{2520, 1080}, 1},
                                           Window{{2520, 1080}, 1.5f}),
                         [](const auto& i) { return ui_window_name(i.param); });

}  // namespace
