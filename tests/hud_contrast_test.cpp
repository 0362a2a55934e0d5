// High contrast as the level's HUD shows it.
#include "scenes/hud_contrast.h"

#include <gtest/gtest.h>

#include "engine/object.h"
#include "engine/render/sprite_styles.h"
#include "engine/scene_manager.h"
#include "engine/ui/image.h"
#include "scenes/sprite_looks.h"
#include "support/test_support.h"

namespace {

const char* kPills[] = {"ScoreBadge", "CoinBadge", "Timer"};
const char* kRows[] = {"Objective1", "Objective2", "Objective3"};

class HudContrastTest : public ::testing::Test {
  protected:
    std::unique_ptr<eng::Engine> e = make_game_test_engine();
    eng::Object* hud = nullptr;
    void SetUp() override {
        load_sprite_looks();  // the window's start-up does this
        ASSERT_TRUE(e->scenes.load_now(e->scene, 2));
        run_frames(*e, 1);
        hud = e->scene.find("HUD");
        ASSERT_TRUE(hud);
    }
    const eng::SpriteStyle& look(const char* path) {
        const eng::SpriteStyle* s = eng::sprite_style(hud->find(path)->get<eng::Image>()->sprite);
        EXPECT_TRUE(s) << path << " has no look";
        static const eng::SpriteStyle none;
        return s ? *s : none;
    }
};

// Off, the pills and rows are see-through; on, from the next frame, they
// are solid black under a white edge; off again, as they were.
TEST_F(HudContrastTest, TurnsThePillsAndRowsSolidAndBackAtOnce) {
    std::vector<const char*> all(std::begin(kPills), std::end(kPills));
    all.insert(all.end(), std::begin(kRows), std::end(kRows));
    std::vector<eng::SpriteStyle> plain;
    for (const char* p : all) {
        plain.push_back(look(p));
        EXPECT_LT(look(p).top.a, 0.9f) << p;
    }
    e->settings->set_int("HighContrast", 1);
    run_frames(*e, 1);
    for (size_t i = 0; i < all.size(); ++i) {
        const eng::SpriteStyle& s = look(all[i]);
        EXPECT_NE(s.top, plain[i].top) << all[i];
        EXPECT_GE(s.top.a, 0.94f) << all[i];
        EXPECT_LE(s.top.r + s.top.g + s.top.b, 0.05f) << all[i];
        EXPECT_EQ(s.border, eng::Vec4(1, 1, 1, 1)) << all[i];
    }
    // Only the pills and rows: the buttons keep their own looks.
    EXPECT_EQ(hud->find("PauseButton")->get<eng::Image>()->sprite, "round_button");
    e->settings->set_int("HighContrast", 0);
    run_frames(*e, 1);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(look(all[i]).top, plain[i].top) << all[i];
}

}  // namespace
