// The UI on windows of every shape and at every UI scale: the scale gives way
// where a panel would not fit, and a player's path through the game's screens
// finds every control inside the window and no label over another.
#include "engine/ui/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "level/gameplay_handler.h"
#include "level/popup.h"
#include "scenes/replay_mark.h"
#include "support/test_support.h"

namespace {

// Puts the screen and scale back for the tests that follow.
struct ScreenReset {
    ~ScreenReset() {
        eng::set_screen_size({0, 0});
        eng::set_ui_scale(1);
        eng::set_ui_room({0, 0});
    }
};

TEST(UiZoom, IsTheUiScaleWhereTheRoomFits) {
    ScreenReset reset;
    eng::set_screen_size({1920, 1080});
    eng::set_ui_scale(1.5f);
    eng::set_ui_room({1280, 720});
    EXPECT_FLOAT_EQ(eng::ui_zoom({1920, 1080}), 1.5f);
    EXPECT_FLOAT_EQ(eng::canvas_extent({1920, 1080}).x, 1280);
}

TEST(UiZoom, GivesWayToAPanelThatWouldNotFit) {
    ScreenReset reset;
    eng::set_ui_scale(1.5f);
    eng::set_screen_size({1920, 1080});
    eng::set_ui_room({1700, 980});
    EXPECT_FLOAT_EQ(eng::ui_zoom({1920, 1080}), 1080.0f / 980);
    // On a 4:3 window the canvas has height to spare but not width.
    eng::set_screen_size({800, 600});
    EXPECT_FLOAT_EQ(eng::ui_zoom({1920, 1080}), 1920.0f / 1700);
    EXPECT_GE(eng::canvas_extent({1920, 1080}).x, 1700 - 0.01f);
    // A room larger than the plain fit is no reason to draw smaller than 1.
    eng::set_ui_room({4000, 980});
    EXPECT_FLOAT_EQ(eng::ui_zoom({1920, 1080}), 1);
}

TEST(UiZoom, TheRoomIsTheLargestAmongWhatShows) {
    ScreenReset reset;
    auto e = make_test_engine();
    eng::Object* canvas = e->scene.create("Canvas");
    canvas->add<eng::Canvas>();
    auto panel = [&](const char* name, eng::Vec2 room) {
        eng::Object* o = e->scene.create(name, canvas);
        o->add<eng::UiRect>()->room = room;
        return o;
    };
    eng::Object* wide = panel("Wide", {1700, 600});
    eng::Object* tall = panel("Tall", {900, 1000});
    EXPECT_EQ(eng::ui_room(e->scene), eng::Vec2(1700, 1000));
    tall->set_active(false);
    EXPECT_EQ(eng::ui_room(e->scene), eng::Vec2(1700, 600));
    wide->add<eng::UiGroup>()->shown = false;
    EXPECT_EQ(eng::ui_room(e->scene), eng::Vec2(0, 0));
}

// What a player sees at one moment, measured at every window and UI scale.
struct Window {
    eng::Vec2 size;
    float scale;
};
const eng::Vec2 kSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {2560, 1080}};
const float kScales[] = {1, 1.25f, 1.5f};

bool drawn(const eng::Object& o) { return o.active_in_hierarchy() && eng::ui_shown(o); }

bool overlap(const eng::Box& a, const eng::Box& b) {
    const float w = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    const float h = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    return w > 1 && h > 1;
}

bool within(const eng::Object& inner, const eng::Object& outer) {
    for (const eng::Object* p = &inner; p; p = p->parent())
        if (p == &outer) return true;
    return false;
}

std::string where(const char* step, Window w) {
    std::ostringstream s;
    s << step << " at " << w.size.x << "x" << w.size.y << ", UI scale " << w.scale * 100 << "%";
    return s.str();
}

std::string rect(const eng::Box& b) {
    std::ostringstream s;
    s << "[" << b.min.x << ", " << b.min.y << ", " << b.max.x - b.min.x << ", " << b.max.y - b.min.y
      << "]";
    return s.str();
}

// Words, not a glyph of the icon font alone.
bool words(const std::string& s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// The shown elements in the order they are drawn: canvases by sort order,
// each tree depth first.
std::vector<const eng::Object*> drawing_order(const eng::Scene& s) {
    std::vector<const eng::Object*> roots;
    for (eng::Object* r : eng::ui_roots(s)) roots.push_back(r);
    auto order = [](const eng::Object* o) {
        const eng::Canvas* c = o->get<eng::Canvas>();
        return c ? c->sort_order : -1000;
    };
    std::stable_sort(roots.begin(), roots.end(),
                     [&](auto* a, auto* b) { return order(a) < order(b); });
    std::vector<const eng::Object*> out;
    std::function<void(const eng::Object&)> walk = [&](const eng::Object& o) {
        if (!o.active_self() || !eng::ui_shown(o)) return;
        out.push_back(&o);
        for (size_t i = 0; i < o.child_count(); ++i) walk(*o.child(i));
    };
    for (const eng::Object* r : roots) walk(*r);
    return out;
}

// A label under a panel or dim drawn after it is out of sight, whatever it overlaps.
bool covered(const std::vector<const eng::Object*>& order, size_t at) {
    const eng::Object& label = *order[at];
    const eng::Vec2 middle = eng::window_box(label).center();
    for (size_t i = at + 1; i < order.size(); ++i) {
        const eng::Object& o = *order[i];
        const eng::Image* im = o.get<eng::Image>();
        if (!im || !im->enabled() || !im->raycast_target || !o.get<eng::UiRect>()) continue;
        if (within(o, label) || within(label, o)) continue;
        if (eng::window_box(o).contains(middle)) return true;
    }
    return false;
}

// Another screen's own layers: the ads (their layout is theirs), and the
// reward moment, drawn over everything on purpose for a second and a half.
bool overlay(const eng::Object& o) {
    const eng::Object* r = &o;
    while (r->parent()) r = r->parent();
    return r->name == "AdCanvas" || r->name == "RewardMoment";
}

class ScreensTest : public ::testing::Test {
  protected:
    ScreenReset reset;
    std::unique_ptr<eng::Engine> e = make_game_test_engine();

    void frames(int n) { run_frames(*e, n); }
    eng::Object* find(const std::string& name) { return find_named(e->scene, name); }
    // Taps a shown button by name, or the first one that runs `op`.
    void tap(const std::string& name_or_op) {
        std::string why = "none is shown";
        for (eng::Button* b : e->scene.find_all<eng::Button>()) {
            const auto ops = b->action_names();
            if (b->object()->name != name_or_op &&
                std::find(ops.begin(), ops.end(), name_or_op) == ops.end())
                continue;
            eng::Object* cover = nullptr;
            if (!drawn(*b->object())) continue;
            if (!eng::EventSystem::reachable(*b->object(), &cover)) {
                why = "covered by " + (cover ? cover->path() : std::string("?"));
                continue;
            }
            b->click();
            frames(2);
            return;
        }
        FAIL() << "no button " << name_or_op << " can be tapped: " << why;
    }

    // Every shown control inside the window, and no label in sight over another.
    void check(const char* step) {
        std::vector<const eng::Object*> controls;
        for (eng::Button* b : e->scene.find_all<eng::Button>())
            if (b->enabled() && drawn(*b->object())) controls.push_back(b->object());
        for (eng::Slider* s : e->scene.find_all<eng::Slider>())
            if (s->enabled() && drawn(*s->object())) controls.push_back(s->object());
        const std::vector<const eng::Object*> order = drawing_order(e->scene);
        for (eng::Vec2 size : kSizes)
            for (float scale : kScales) {
                const Window w{size, scale};
                eng::set_screen_size(size);
                eng::set_ui_scale(scale);
                eng::set_ui_room(eng::ui_room(e->scene));
                for (const eng::Object* c : controls) {
                    const eng::Box b = eng::window_box(*c);
                    EXPECT_TRUE(b.min.x >= -1 && b.min.y >= -1 && b.max.x <= size.x + 1 &&
                                b.max.y <= size.y + 1)
                        << where(step, w) << ": " << c->path() << " " << rect(b)
                        << " is not inside the window";
                }
                std::vector<const eng::Object*> labels;
                for (size_t i = 0; i < order.size(); ++i) {
                    const eng::Text* t = order[i]->get<eng::Text>();
                    if (t && t->enabled() && words(t->text) && order[i]->get<eng::UiRect>() &&
                        !overlay(*order[i]) && !covered(order, i))
                        labels.push_back(order[i]);
                }
                for (size_t i = 0; i < labels.size(); ++i)
                    for (size_t j = i + 1; j < labels.size(); ++j) {
                        const eng::Object &a = *labels[i], &b = *labels[j];
                        if (within(a, b) || within(b, a)) continue;
                        EXPECT_FALSE(overlap(eng::window_box(a), eng::window_box(b)))
                            << where(step, w) << ": \"" << a.get<eng::Text>()->text << "\" ("
                            << a.path() << " " << rect(eng::window_box(a)) << ") lies over \""
                            << b.get<eng::Text>()->text << "\" (" << b.path() << " "
                            << rect(eng::window_box(b)) << ")";
                    }
            }
        eng::set_screen_size({0, 0});
        eng::set_ui_scale(1);
    }
};

TEST_F(ScreensTest, APlayersPathKeepsEveryControlInsideTheWindowAndNoLabelOverAnother) {
    ASSERT_TRUE(e->scenes.load_now(e->scene, 0));
    frames(2);
    check("consent");
    tap("ConsentYes");
    frames(5);
    ASSERT_EQ(e->scenes.current(), 1);
    frames(30);
    check("daily reward");
    tap("DailyRewardClose");
    frames(50);
    check("first-run tour");
    for (int i = 0; i < 5; ++i) tap("TutorialHighlight"), frames(55);
    check("main menu");
    tap("SettingsButton");
    check("settings");
    tap("ControlsButton");
    check("controls page");
    tap("ControlsClose");
    tap("SettingsClose");
    tap("DogsButton");
    check("dog shop");
    tap("DogBack");
    tap("OwnersButton");
    check("owner shop");
    tap("OwnerBack");
    tap("main_menu_handler.play");
    check("mode panel");
    tap("main_menu_handler.Storymode");
    check("chapter panel");
    tap("main_menu_handler.farm");
    check("house levels");
    tap("MenuLevelSelectScript.SelectLevelowner(1)");
    frames(30);
    check("dog select");
    tap("DogSelection.SelectButton");
    tap("StartLevel");
    frames(5);
    check("loading");
    // The level loads on a thread of its own.
    for (int i = 0; i < 6000 && e->scenes.current() != 2; ++i)
        frames(1), std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(e->scenes.current(), 2);
    frames(60);
    // Story mode's interstitial, loaded behind the loading screen, comes up
    // over the level and pauses it; it can be closed after 2 s.
    check("interstitial over the level");
    frames(120);
    tap("AdClose");
    tap("Gameplay_Handler.resume");
    // The three popup lines at once, under a replay's mark.
    Gameplay_Handler* gh = e->scene.find_all<Gameplay_Handler>().front();
    show_popup(*gh->ComboScore, "plant x2  +10");
    show_popup(*gh->prase_text, "WELL DONE");
    show_popup(*gh->remain_text, "Box Remaining 1");
    add_replay_mark(e->scene);
    frames(1);
    check("level");
    tap("Gameplay_Handler.pause");
    check("pause panel");
    tap("ControlsButton");
    check("controls card");
    tap("ControlsClose");
    tap("Gameplay_Handler.resume");
    gh->Levelcomplete->set_active(true);
    frames(2);
    check("level complete");
    gh->Levelcomplete->set_active(false);
    gh->Levelfailed->set_active(true);
    frames(2);
    check("level failed");
}

}  // namespace
