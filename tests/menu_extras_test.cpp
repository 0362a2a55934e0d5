// The menu's daily reward, settings panel, first-run tour and showcase: how
// the menu scene wires them, and the scripts that play them through the
// pawmont binary as a tester would.
#include "scenes/menu_extras.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "audio/setting_menu_handler.h"
#include "audio/sound_manager.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "menu/button_click.h"
#include "menu/main_menu_ftue.h"
#include "menu/shop_screen.h"
#include "rewards/daily_reward_new.h"
#include "support/menu_scene.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// --- the menu scene, in process ------------------------------------------------

TEST_F(MenuSceneTest, TheRewardPanelHasAHighlightAndAClaimButtonPerDay) {
    open_fresh();
    auto* r = only<DailyRewardNew>();
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->DailyRwdPanel);
    // Selected and ClaimButtons run in parallel and count from 0, so index 0 is day 1 and index 6
    // is day 7.
    for (size_t d = 0; d < 7; ++d) {
        ASSERT_TRUE(r->Selected[d] && r->ClaimButtons[d]) << d;
        EXPECT_TRUE(r->Selected[d]->is_descendant_of(r->DailyRwdPanel.get()));
        auto* claim = r->ClaimButtons[d]->get<eng::Button>();
        ASSERT_NE(claim, nullptr);
        // Contains leaves room for further actions on the button; the sliders' test below asks for
        // an exact list instead.
        EXPECT_THAT(claim->action_names(), ::testing::Contains("DailyRewardNew.OnClickClaim"));
    }
    // A fresh install: day 1 only.
    EXPECT_TRUE(r->DailyRwdPanel->active_self());
    EXPECT_TRUE(r->ClaimButtons[0]->active_self());
    EXPECT_FALSE(r->ClaimButtons[1]->active_self());
}

TEST_F(MenuSceneTest, TheSettingsSlidersAreBoundToThePanel) {
    open_fresh();
    auto* h = only<settingMenuHandler>();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->Sound && h->Music);
    EXPECT_THAT(h->Sound->action_names(), ::testing::ElementsAre("settingMenuHandler.ChangeSound"));
    EXPECT_THAT(h->Music->action_names(), ::testing::ElementsAre("settingMenuHandler.ChangeMusic"));
    h->object()->set_active(true);
    EXPECT_FLOAT_EQ(h->Sound->value(), 1.0f);
    EXPECT_FLOAT_EQ(h->Music->value(), 0.6f);
    // Nothing but the slider is touched here, so the music source can only leave 0.6 for 0.3 if
    // set_value runs the bound ChangeMusic action. The binding is thereby tested by its effect as
    // well as by its name.
    h->Music->set_value(0.3f);  // the tour holds taps for a moment at the start
    EXPECT_FLOAT_EQ(SoundManager::Instance->musicSource->volume(), 0.3f);
}

TEST_F(MenuSceneTest, TheStoredMusicVolumeReachesTheMusicAtStart) {
    // Both stored values differ from the defaults of 0.6 and 1.0, so a start that ignored the
    // store would fail. Music is read from its own source, while the sound setting shows in the
    // listener's volume.
    open_fresh({{"PBGameMusicStore", float_value(0.25f)}, {"PBGameSoundStore", float_value(0.5f)}});
    EXPECT_FLOAT_EQ(SoundManager::Instance->musicSource->volume(), 0.25f);
    EXPECT_FLOAT_EQ(engine->audio->listener_volume(), 0.5f);
}

TEST_F(MenuSceneTest, TheTourWalksOverFiveButtonsOfTheMainMenu) {
    open_fresh();
    auto* f = only<MainMenuFTUE>();
    ASSERT_NE(f, nullptr);
    eng::Object* main = engine->scene.find("MainMenu");
    ASSERT_NE(main, nullptr);
    // A set drops duplicates: if two of the fields were wired to the same button, it would end
    // with four entries instead of five.
    std::set<eng::Object*> seen;
    for (auto* t : {&f->Joystick, &f->PunchBtn, &f->KickBtn, &f->JumpBtn, &f->DefendBtn}) {
        ASSERT_TRUE(*t);
        EXPECT_TRUE((*t)->is_descendant_of(main)) << (*t)->path();
        EXPECT_NE((*t)->get<eng::Button>(), nullptr);
        seen.insert(t->get());
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_TRUE(f->tutorialPanel->active_self()) << "a fresh install starts the tour";
}

// Walks the tour panel's active objects and collects those that both overlap the target and paint
// something. Exactly one may remain, the frame, so that the player sees the real control and not a
// copy or a dimmed one.
TEST_F(MenuSceneTest, TheTourLightsTheRealTargetWithOnlyAFrameDrawnOverIt) {
    open_fresh();
    auto* f = only<MainMenuFTUE>();
    ASSERT_NE(f, nullptr);
    run_seconds(*engine, 1.5);  // glided on and pulsing
    eng::Object* target = f->Joystick.get();
    const eng::Box t = eng::window_box(*target);
    auto* label = target->get<eng::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->text.empty());
    EXPECT_TRUE(label->active_and_enabled());
    std::vector<eng::Object*> over;
    std::vector<eng::Object*> stack{f->tutorialPanel.get()};
    while (!stack.empty()) {
        eng::Object* o = stack.back();
        stack.pop_back();
        // Children are pushed only after this check, so an inactive object takes its whole subtree
        // out of the walk.
        if (!o->active_in_hierarchy()) continue;
        for (size_t i = 0; i < o->child_count(); ++i) stack.push_back(o->child(i));
        const eng::Box b = eng::window_box(*o);
        // One unit of slack on each side keeps neighbours that merely touch the target from
        // counting. For a target from x = 100 to 200, a box must start left of 199 and end right
        // of 101.
        const bool overlaps = b.min.x < t.max.x - 1 && b.max.x > t.min.x + 1 &&
                              b.min.y < t.max.y - 1 && b.max.y > t.min.y + 1;
        auto* img = o->get<eng::Image>();
        auto* text = o->get<eng::Text>();
        // An image with zero alpha draws nothing and is let through, which is how a clear object
        // can lie over the target to take taps. Text counts as soon as it is not empty, whatever
        // its colour.
        const bool paints = (img && img->color.a > 0) || (text && !text->text.empty());
        if (overlaps && paints) over.push_back(o);
    }
    // The paths are gathered before the assertion so that a failure names every object found over
    // the target. The assertion must also come before front(), which needs a non-empty vector.
    std::string names;
    for (eng::Object* o : over) names += o->path() + " ";
    ASSERT_EQ(over.size(), 1u) << names;
    EXPECT_EQ(over.front()->name, "TutorialFrame");
    // The clear highlight over the target still takes its taps.
    EXPECT_TRUE(eng::ui_box(*f->tutorialImage->object()).contains(eng::ui_box(*target).center()));
}

// The tour's words lie over the dim, never over a control of the menu, at
// every step, in a window of each shape and at each UI scale.
class TourWords : public MenuSceneTest, public ::testing::WithParamInterface<UiWindow> {};

TEST_P(TourWords, CoverNoButtonOfTheMenu) {
    // A named local, so that it lasts through every step below, and declared ahead of open_fresh
    // so that the window is in place when the scene opens.
    const UiWindowScope window(GetParam());
    // MainMenuFTUCompleted is left unset, unlike in the dogs' tests below, because this test needs
    // the tour to be running.
    open_fresh({{"LastDateTime", text_value("12/31/2099 00:00:00")}});
    auto* f = only<MainMenuFTUE>();
    ASSERT_NE(f, nullptr);
    eng::Object* menu = engine->scene.find("MainMenu");
    eng::Object* extras = engine->scene.find("MainMenuExtras");
    ASSERT_TRUE(menu && extras);
    // Each pass lets a second go by, measures the words against the menu, then clicks on. The
    // click comes last so that step 0 is measured on the text the tour opens with.
    for (int step = 0; step < 5; ++step) {
        seconds(1);
        eng::Object* words = f->tutorialText->object();
        ASSERT_TRUE(words->active_in_hierarchy()) << "step " << step;
        const eng::Box w = eng::window_box(*words);
        EXPECT_GE(w.min.y, 0) << "step " << step;
        EXPECT_LE(w.max.y, GetParam().size.y) << "step " << step;
        int controls = 0;
        for (auto* b : engine->scene.find_all<eng::Button>()) {
            eng::Object* o = b->object();
            if (!o->is_descendant_of(menu) && !o->is_descendant_of(extras)) continue;
            ++controls;
            EXPECT_FALSE(boxes_overlap(w, eng::window_box(*o)))
                << "step " << step << ": \"" << f->tutorialText->text << "\" over " << o->path();
        }
        // Without this count the step would pass with nothing compared, for instance if the
        // buttons were moved out from under both parents.
        EXPECT_GT(controls, 10) << "step " << step;
        f->tutorialImage->object()->get<eng::Button>()->click();
    }
}

// The shapes go from 4:3 (800x600) through 16:9 to about 21:9 (2560x1080). The larger UI scales
// leave the words less room between the controls.
INSTANTIATE_TEST_SUITE_P(Windows, TourWords,
                         ::testing::Values(UiWindow{{800, 600}, 1}, UiWindow{{800, 600}, 1.5f},
                                           UiWindow{{1280, 720}, 1}, UiWindow{{1280, 720}, 1.25f},
                                           UiWindow{{1920, 1080}, 1}, UiWindow{{1920, 1080}, 1.5f},
                                           UiWindow{{2560, 1080}, 1.25f}),
                         [](const auto& tp) { return ui_window_name(tp.param); });

// --- the dogs as the screen's subject ----------------------------------------

// Where `o`'s meshes fall in a window of `size` pixels, seen through the
// scene's camera as the renderer sees it (y down).
eng::Box on_screen(const eng::Object& o, eng::Vec2 size) {
    const eng::Camera* cam = eng::find_camera(*o.scene());
    const eng::Mat4 world = cam->object()->world_matrix();
    // In a glm matrix, column 3 holds the position and column 2 the local z axis, taken here as
    // the viewing direction. Normalizing removes any scale. lookAt gets the world's up vector, so
    // a roll of the camera would not be reproduced.
    const eng::Vec3 eye(world[3]), fwd = glm::normalize(eng::Vec3(world[2]));
    const eng::Mat4 view_proj = glm::perspective(glm::radians(cam->field_of_view), size.x / size.y,
                                                 cam->near_clip, cam->far_clip) *
                                glm::lookAt(eye, eye + fwd, eng::Vec3(0, 1, 0));
    // The box starts inside out, so the first vertex sets both corners. An object without meshes
    // keeps it that way, and its negative height then fails the tests' lower bound on size.
    eng::Box b{eng::Vec2(1e9f), eng::Vec2(-1e9f)};
    for (const eng::MeshRenderer* mr : o.get_all_in_children<eng::MeshRenderer>()) {
        const eng::Mat4 m = view_proj * mr->object()->world_matrix();
        // Every vertex is projected rather than the corners of a bounding volume, so the result
        // fits the drawn shape tightly.
        for (const eng::Vec3& p : mr->mesh->positions) {
            const eng::Vec4 c = m * eng::Vec4(p, 1);
            // Dividing by w gives -1 to 1 on each axis, which is mapped to pixels with y turned
            // over. In a 1280x720 window, (0, 0) lands at (640, 360) and y = 1 at the top edge, 0.
            // This holds for points in front of the camera, where w is positive.
            const eng::Vec2 at((c.x / c.w + 1) / 2 * size.x, (1 - c.y / c.w) / 2 * size.y);
            b.min = glm::min(b.min, at);
            b.max = glm::max(b.max, at);
        }
    }
    return b;
}

bool overlap(const eng::Box& a, const eng::Box& b) {
    // The comparisons are strict, so boxes that share only an edge do not overlap: for spans 0 to
    // 10 and 10 to 20, 10 < 10 is false.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class DogsOnScreen : public MenuSceneTest, public ::testing::WithParamInterface<eng::Vec2> {
  protected:
    // The window size is set through a free function, outside the engine each test opens, so it
    // has to be put back or it would carry over into later tests.
    void TearDown() override { eng::set_screen_size({0, 0}); }
    // Runs what the button does, shown or not.
    void press(const std::string& action) {
        eng::Button* b = find_button(engine->scene, action, Reach::Any);
        ASSERT_NE(b, nullptr) << "no button does " << action;
        // The actions are run directly instead of through click(), so the button need not be
        // visible or reachable. An ASSERT that fails above leaves only this helper, not the test
        // that called it.
        for (auto& a : *b->on_click) a.run();
    }
};

// The showcase dogs stand a third of the window tall beside the menu's
// buttons, every one of them inside the window and clear of every control.
TEST_P(DogsOnScreen, TheShowcaseDogsStandAThirdOfTheWindowTallClearOfTheButtons) {
    const eng::Vec2 size = GetParam();
    open_fresh({{"MainMenuFTUCompleted", int_value(1)}});
    // The size must be set before any box is measured: window_box and on_screen are compared with
    // each other and have to speak of the same window.
    eng::set_screen_size(size);
    eng::Object* menu = engine->scene.find("MainMenu");
    eng::Object* extras = engine->scene.find("MainMenuExtras");
    ASSERT_TRUE(menu && extras);
    std::vector<eng::Box> controls;
    for (auto* b : engine->scene.find_all<eng::Button>())
        if (b->object()->is_descendant_of(menu) || b->object()->is_descendant_of(extras))
            controls.push_back(eng::window_box(*b->object()));
    ASSERT_GT(controls.size(), 10u);
    auto* show = only<ButtonClick>();
    ASSERT_TRUE(show);
    int dogs = 0;
    for (auto* a : {&show->anim, &show->anim2, &show->anim3, &show->anim4}) {
        ASSERT_TRUE(*a);
        ++dogs;
        const eng::Box b = on_screen(*(*a)->object(), size);
        // Height as a share of the window, so one pair of limits serves all sizes. In a 720 pixel
        // window, 0.25 to 0.45 means 180 to 324 pixels.
        const float tall = (b.max.y - b.min.y) / size.y;
        EXPECT_GT(tall, 0.25f) << "dog " << dogs;
        EXPECT_LT(tall, 0.45f) << "dog " << dogs;
        EXPECT_GE(b.min.x, 0) << "dog " << dogs;
        EXPECT_LE(b.max.x, size.x) << "dog " << dogs;
        EXPECT_GE(b.min.y, 0) << "dog " << dogs;
        for (const eng::Box& c : controls) EXPECT_FALSE(overlap(b, c)) << "dog " << dogs;
    }
    EXPECT_EQ(dogs, 4);
}

// The shop's dog is its subject, a third of the window tall, and stands
// above the box with its price.
TEST_P(DogsOnScreen, TheShopDogStandsAThirdOfTheWindowTallAboveItsPrice) {
    const eng::Vec2 size = GetParam();
    open_fresh({{"MainMenuFTUCompleted", int_value(1)}});
    eng::set_screen_size(size);
    press("activate(DogShop)");
    auto* shop = only<DogSelection>();
    ASSERT_TRUE(shop);
    // Declared outside the loop because the height of the last dog measured is needed again once
    // the shop is closed.
    float tall = 0;
    for (int dog = 0; dog < 4; ++dog) {
        run_frames(*engine, 12);  // it shows a tenth of a second after the tap
        ASSERT_TRUE(shop->dog) << dog;
        const eng::Box b = on_screen(*shop->dog, size);
        tall = (b.max.y - b.min.y) / size.y;
        EXPECT_GT(tall, 0.22f) << "dog " << dog;
        EXPECT_LT(tall, 0.48f) << "dog " << dog;
        ASSERT_TRUE(shop->Lockeddialoge);
        const eng::Box price = eng::window_box(*shop->Lockeddialoge);
        // With y pointing down, the feet are at max.y and the top of the price box at min.y. The
        // feet must end above that edge but within 15% of the window's height of it: 90 pixels in
        // a 600 pixel window.
        EXPECT_LT(b.max.y, price.min.y) << "dog " << dog << "'s feet are on its price";
        EXPECT_GT(b.max.y, price.min.y - 0.15f * size.y) << "dog " << dog << " floats over it";
        // The ears may reach into the name's box by 1% of the window's height, 6 pixels out of
        // 600, but no further.
        EXPECT_GT(b.min.y, eng::window_box(*shop->currentBus_name->object()).max.y - 0.01f * size.y)
            << "dog " << dog << "'s ears are in its name";
        // Moving on at the end of the pass means dog 0 is the one the shop opens with; the frames
        // at the top of the loop then give the next one time to appear.
        press("DogSelection.OnNextButton");
    }
    // Left for the owner shop, the dog stands beside the owner to scale.
    run_frames(*engine, 12);
    shop->object()->set_active(false);
    // The dog has to outlive the closing of the shop, since the owner's screen goes on showing it.
    ASSERT_TRUE(shop->dog);
    EXPECT_EQ(shop->dog->local_scale(), eng::Vec3(1));
    const eng::Box b = on_screen(*shop->dog, size);
    // Closing the shop must visibly shrink the dog: if it filled 0.33 of the height there, it may
    // now fill at most about 0.23.
    EXPECT_LT((b.max.y - b.min.y) / size.y, tall * 0.7f);
}

INSTANTIATE_TEST_SUITE_P(Windows, DogsOnScreen,
                         ::testing::Values(eng::Vec2(800, 600), eng::Vec2(1280, 720),
                                           eng::Vec2(1920, 1080), eng::Vec2(2560, 1080)),
                         [](const auto& tp) {
                             return test_name(int(tp.param.x)) + "x" + test_name(int(tp.param.y));
                         });

TEST_F(MenuSceneTest, TheShowcaseHasFourDogsAndNineButtonsOnTheMainMenu) {
    open_fresh();
    auto* show = only<ButtonClick>();
    ASSERT_NE(show, nullptr);
    // Each name serves twice: as a state every dog's animator must have, and, after
    // "ButtonClick.", as the action of the button that starts it.
    const char* states[] = {"Run",   "Idle",    "Sit",  "Walk", "Eat",
                            "Sleep", "Barking", "Play", "Jump"};
    std::set<eng::Animator*> dogs;
    for (auto* a : {&show->anim, &show->anim2, &show->anim3, &show->anim4}) {
        ASSERT_TRUE(*a);
        dogs.insert(a->get());
        for (const char* s : states) EXPECT_TRUE((*a)->has_state(s)) << s;
    }
    EXPECT_EQ(dogs.size(), 4u);
    eng::Object* main = engine->scene.find("MainMenu");
    int buttons = 0;
    for (auto* b : engine->scene.find_all<eng::Button>(true))
        for (auto& n : b->action_names())
            if (n.rfind("ButtonClick.", 0) == 0) {
                // rfind from position 0 matches only at the start of the name. The count is of
                // actions, so a button carrying two of them would count twice.
                ++buttons;
                EXPECT_TRUE(b->object()->is_descendant_of(main));
            }
    EXPECT_EQ(buttons, 9);
    for (const char* s : states) {
        std::string op = std::string("ButtonClick.") + s;
        eng::Button* b = find_button(engine->scene, op, Reach::Any);
        ASSERT_NE(b, nullptr) << op;
        for (auto& a : *b->on_click) a.run();
        // No frame is run between the press and this check, so all four dogs must already be in
        // the new state when the action returns.
        for (eng::Animator* a : dogs) {
            bool on = false;
            // An animator may have several layers, and it is enough for one of them to be in the
            // state.
            for (int l = 0; l < int(a->layers.size()); ++l) on |= a->state(l) == s;
            EXPECT_TRUE(on) << s;
        }
    }
}

// --- the scripts, through the binary -------------------------------------------

struct Played {
    // The command's exit code, or -1 if it did not exit normally. The tests below expect 0 for a
    // script that passed, 1 for one that failed and 2 for bad arguments.
    int status;
    std::string err;
};

class ExtrasScriptTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fresh_test_dir("menu-extras");
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    int shell(const std::string& cmd) {
        // std::system returns a wait status, not an exit code, so it has to be unpacked before it
        // can be compared with 0, 1 or 2.
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    void store(const std::string& key, const std::string& type, const std::string& value) {
        ASSERT_EQ(shell(std::string(PAWMONT_BIN) + " settings set " + key + " " + type + " '" +
                        value + "' --data-dir " + (dir / "data").string()),
                  0);
    }
    // Runs a script of tests/scripts/ in `dir`, where its dumps land, with
    // what its header asks for and then `args`.
    Played play(const std::string& script, const std::string& args = "") {
        const fs::path err = dir / "stderr.txt";
        // The cd comes first so that relative dump paths in the script resolve to the test's own
        // directory. If it fails, && keeps the script from running and the status is not 0.
        const int status =
            shell("cd " + dir.string() + " && " +
                  script_command(script, (dir / "data").string(), args) + " 2> " + err.string());
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        return {status, text.str()};
    }
    // Reads one JSON value per line and skips empty lines. A file that cannot be opened gives an
    // empty list, while a malformed line throws from parse.
    std::vector<nlohmann::json> lines(const fs::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string l; std::getline(in, l);)
            if (!l.empty()) out.push_back(nlohmann::json::parse(l));
        return out;
    }
    float slider_value(const std::string& dump, const std::string& name) {
        for (auto& l : lines(dir / dump)) {
            const std::string path = l["path"];
            // The slash makes the whole last part of the path match: "SoundSlider" finds
            // ".../SoundSlider" but not ".../OldSoundSlider".
            if (path.size() >= name.size() && path.ends_with("/" + name)) return l["value"];
        }
        // ASSERT macros need a void function, so the failure is recorded this way. The -1 lies
        // outside the 0 to 1 the tests expect, so their comparison fails as well.
        ADD_FAILURE() << "no " << name << " in " << dump;
        return -1;
    }
};

TEST_F(ExtrasScriptTest, TheLadderPaysNineThousandOverSevenCalendarDays) {
    const Played r = play("daily_reward_ladder.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("passed"));
    // Every claim cancels the pending reminder and schedules the next one.
    std::vector<std::string> scheduled;
    // Id of the reminder now waiting, or 0 for none. The loop replays the log in order: a schedule
    // is allowed only at 0, and a cancel must name the id that is waiting.
    int pending = 0;
    for (auto& l : lines(dir / "data" / "notifications.jsonl")) {
        if (l["op"] == "schedule") {
            scheduled.push_back(l["title"]);
            EXPECT_EQ(pending, 0) << "a reminder was scheduled beside another: " << l.dump();
            pending = l["id"];
        } else if (l["op"] == "cancel") {
            EXPECT_EQ(l["id"], pending) << l.dump();
            pending = 0;
        }
    }
    std::vector<std::string> want(7, "Daily Reward Ready");
    want.push_back("New Challenge Available");
    want.push_back("Pawmont Simulator");
    EXPECT_EQ(scheduled, want);
    // Nine reminders were scheduled and the last is never cancelled, so it is still waiting when
    // the script ends.
    EXPECT_EQ(pending, 9);
}

TEST_F(ExtrasScriptTest, TheSettingsPanelShowsItsDefaultsOnceAndKeepsAZero) {
    const Played r = play("settings_panel.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FLOAT_EQ(slider_value("settings_first_opened.jsonl", "SoundSlider"), 1.0f);
    EXPECT_FLOAT_EQ(slider_value("settings_first_opened.jsonl", "MusicSlider"), 0.6f);
    // A stored zero must not be taken for a missing value, which would bring the slider back at
    // its default of 0.6.
    EXPECT_FLOAT_EQ(slider_value("settings_reopened.jsonl", "MusicSlider"), 0.0f);
    EXPECT_FLOAT_EQ(slider_value("settings_reopened.jsonl", "SoundSlider"), 0.5f);
}

TEST_F(ExtrasScriptTest, TheTourStepsThroughItsFiveTexts) {
    const Played r = play("first_run_tour.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr("passed"));
}

TEST_F(ExtrasScriptTest, StartingThroughTheReminderOffersTheNextDay) {
    // Its header runs claim_day_one.txt first, the evening before.
    const Played r = play("reminder_tap.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    // One matching line anywhere in the log is enough; |= keeps the result through the lines that
    // follow.
    bool opened = false;
    for (auto& l : lines(dir / "data" / "notifications.jsonl"))
        opened |= l["op"] == "open" && l["id"] == 2;
    EXPECT_TRUE(opened);
}

TEST_F(ExtrasScriptTest, AClockThatIsNoTimeIsABadArgument) {
    // Three ways to be wrong: a month that does not exist, text that is no date at all, and a
    // well-formed date with a day February never has.
    for (const char* bad : {"2026-13-01T10:00:00", "tomorrow", "2026-02-30T10:00:00"}) {
        const Played r = play("claim_day_one.txt", std::string("--clock ") + bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_THAT(r.err, HasSubstr("usage:")) << bad;
        EXPECT_THAT(r.err, HasSubstr(bad));
    }
}

TEST_F(ExtrasScriptTest, AClockCommandTakesOnlyForwardHours) {
    const fs::path script = dir / "bad.txt";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the binary reads it. The second line is a valid forward step; the third lacks
    // the plus sign.
    std::ofstream(script) << "expect-scene 1\nclock +0.5\nclock 3\n";
    const int status = shell(std::string(PAWMONT_BIN) + " --headless --scene 1 --data-dir " +
                             (dir / "data").string() + " --script " + script.string() + " 2> " +
                             (dir / "err.txt").string());
    std::ifstream in(dir / "err.txt");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(text.str(), HasSubstr("line 3:"));
    EXPECT_THAT(text.str(), HasSubstr("clock takes +HOURS"));
}

}  // namespace
