// The scene tree as JSON lines: what controls and labels add to their line.
#include "app/scene_dump.h"

#include <gmock/gmock.h>

#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/screen.h"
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

TEST_F(SceneDumpTest, RectsAreInWindowPixels) {
    auto* canvas = scene().create("Canvas")->add<eng::Canvas>();
    auto* r = scene().create("Corner", canvas->object())->add<eng::UiRect>();
    r->anchor = {1, 1};
    r->pivot = {1, 1};
    r->size = {192, 108};
    eng::set_screen_size({800, 600});  // 4:3: the 1920 by 1080 canvas grows to 1920 by 1440
    const ordered_json rect = line("Canvas/Corner")["rect"];
    eng::set_screen_size({0, 0});
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_NEAR(rect[0].get<float>(), 720, 1e-3);
    EXPECT_NEAR(rect[1].get<float>(), 555, 1e-3);
    EXPECT_NEAR(rect[2].get<float>(), 80, 1e-3);
    EXPECT_NEAR(rect[3].get<float>(), 45, 1e-3);
}

// The shipped screens, as a player sees them at 4:3 and 16:9: no two live
// controls on top of each other nor under a banner, the pause button in the
// top right corner and the joystick in the bottom left one.
class ScreenLayoutTest : public ::testing::TestWithParam<eng::Vec2> {
  protected:
    void TearDown() override { eng::set_screen_size({0, 0}); }

    static bool is_control(const ordered_json& l) {
        for (const auto& c : l["components"])
            if (c == "Button" || c == "Slider" || c == "Joystick") return true;
        return false;
    }
    // The tour's highlight marks the control it points at, so it sits on it.
    static std::vector<ordered_json> controls(eng::Scene& s) {
        std::vector<ordered_json> out;
        for (auto& l : dump_scene(s)) {
            const std::string path = l["path"];
            eng::Object* o = nullptr;
            for (auto* c : s.find_all<eng::UiRect>())
                if (c->object()->path() == path) o = c->object();
            if (o && o->active_in_hierarchy() && is_control(l) &&
                path.find("TutorialHighlight") == std::string::npos)
                out.push_back(l);
        }
        return out;
    }
    // The house ads' banners the provider shows now.
    static std::vector<ordered_json> banners(eng::Scene& s) {
        std::vector<ordered_json> out;
        for (auto& l : dump_scene(s)) {
            const std::string path = l["path"];
            if (!path.starts_with("AdCanvas/AdBanner_") ||
                path.find('/', sizeof("AdCanvas/")) != std::string::npos)
                continue;
            if (eng::Object* o = s.find(path.substr(sizeof("AdCanvas/") - 1));
                o && o->active_in_hierarchy())
                out.push_back(l);
        }
        return out;
    }
    static bool overlap(const ordered_json& a, const ordered_json& b) {
        const auto v = [](const ordered_json& l, int i) { return l["rect"][i].get<float>(); };
        return v(a, 0) < v(b, 0) + v(b, 2) && v(b, 0) < v(a, 0) + v(a, 2) &&
               v(a, 1) < v(b, 1) + v(b, 3) && v(b, 1) < v(a, 1) + v(a, 3);
    }
    static void expect_apart(eng::Scene& s, const std::string& screen) {
        const auto c = controls(s);
        for (size_t i = 0; i < c.size(); ++i)
            for (size_t j = i + 1; j < c.size(); ++j)
                // A control inside another (a card's lock) is part of it.
                EXPECT_TRUE(!overlap(c[i], c[j]) || c[j]["path"].get<std::string>().starts_with(
                                                        c[i]["path"].get<std::string>() + "/"))
                    << screen << ": " << c[i]["path"] << " and " << c[j]["path"];
        for (const auto& b : banners(s))
            for (const auto& ctl : c)
                EXPECT_FALSE(overlap(b, ctl))
                    << screen << ": " << b["path"] << " covers " << ctl["path"];
    }
    static size_t banner_count(eng::Scene& s) { return banners(s).size(); }
};

TEST_P(ScreenLayoutTest, MenuScreensKeepTheirControlsApart) {
    auto e = make_game_test_engine();
    eng::set_screen_size(GetParam());
    ASSERT_TRUE(e->scenes.load_now(e->scene, 1));
    run_frames(*e, 1);
    eng::Object* menu = e->scene.find("MenuCanvas");
    ASSERT_NE(menu, nullptr);
    // The daily reward is a dialog over a dimmed menu: the menu's own screens
    // are what is checked here.
    e->scene.find("DailyRewardPanel")->set_active(false);
    // One screen at a time, as the menu's buttons switch them.
    // The banners follow the screens a frame later.
    size_t with_banners = 0;
    for (size_t i = 0; i < menu->child_count(); ++i) {
        for (size_t k = 0; k < menu->child_count(); ++k) menu->child(k)->set_active(k == i);
        run_frames(*e, 1);
        with_banners += banner_count(e->scene) > 0;
        expect_apart(e->scene, menu->child(i)->name);
    }
    // Both shops and both level selections carry one.
    EXPECT_GE(with_banners, 4u);
}

TEST_P(ScreenLayoutTest, LevelHudAnchorsToTheCorners) {
    const eng::Vec2 w = GetParam();
    auto e = make_game_test_engine();
    eng::set_screen_size(w);
    ASSERT_TRUE(e->scenes.load_now(e->scene, 2));
    run_frames(*e, 1);
    expect_apart(e->scene, "level");
    const eng::Box pause = eng::window_box(*e->scene.find("PauseButton"));
    const eng::Box stick = eng::window_box(*e->scene.find("Joystick"));
    EXPECT_LE(w.x - pause.max.x, 0.05f * w.x);
    EXPECT_LE(pause.min.y, 0.05f * w.y);
    EXPECT_LE(stick.min.x, 0.05f * w.x);
    EXPECT_LE(w.y - stick.max.y, 0.05f * w.y);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayoutTest,
                         ::testing::Values(eng::Vec2(800, 600), eng::Vec2(1280, 720),
                                           eng::Vec2(1920, 1080)),
                         [](const auto& i) {
                             return std::to_string(int(i.param.x)) + "x" +
                                    std::to_string(int(i.param.y));
                         });

// A dog under a moved, turned and scaled parent: its local position is its
// own, its world position the one the camera and the renderer see.
TEST_F(SceneDumpTest, ObjectsGiveTheirWorldPositionBesideTheirLocalOne) {
    eng::Object* rig = scene().create("Rig");
    rig->set_position({10, 0, -2});
    rig->set_rotation(eng::euler({0, 90, 0}));
    rig->set_local_scale(eng::Vec3(2));
    eng::Object* dog = scene().create("Dog", rig);
    dog->set_local_position({0, 1, 3});
    const ordered_json l = line("Rig/Dog");
    ASSERT_EQ(l["world_position"].size(), 3u);
    const eng::Vec3 world = dog->position();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(l["world_position"][k].get<float>(), world[k], 1e-4f);
        EXPECT_NEAR(l["position"][k].get<float>(), dog->local_position()[k], 1e-4f);
    }
    EXPECT_NEAR(world.x, 16, 1e-4f);  // three metres along the turned z, twice over
    EXPECT_NEAR(world.y, 2, 1e-4f);
    const ordered_json root = line("Rig")["world_position"];
    EXPECT_NEAR(root[0].get<float>(), 10, 1e-4f);
}
