// The loading screen: which scene it loads, when, and its bar.
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "menu/loading_screen_async_script.h"
#include "support/test_support.h"

namespace {

// Scenes 1 to 3 of a test engine; the background part of a level's load
// waits until the test lets it go.
class LoadingTest : public ::testing::Test {
  protected:
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<std::atomic<bool>> gate = std::make_shared<std::atomic<bool>>(true);
    LoadingScreenAsyncScript* screen = nullptr;
    eng::Image* bar = nullptr;

    void open(eng::SettingValues keys, int scene_index = 2) {
        engine = make_test_engine(std::move(keys));
        for (int i = 1; i <= 3; ++i) {
            auto g = gate;
            engine->scenes.add(
                i, "scene" + std::to_string(i),
                [i](eng::Scene& s, const std::shared_ptr<void>&) {
                    s.create("Scene" + std::to_string(i));
                },
                [g] {
                    return eng::SceneManager::Preparation{
                        nullptr, [g] {
                            while (!*g) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                            return 1.0f;
                        }};
                });
        }
        engine->scenes.load_now(engine->scene, 1);
        engine->scene.begin_build();  // as a scene builder would: fields first
        eng::Object* o = engine->scene.create("LoadingScreen");
        bar = engine->scene.create("Fill", o)->add<eng::Image>();
        bar->set_fill_amount(0);
        screen = o->add<LoadingScreenAsyncScript>();
        screen->SceneIndex = scene_index;
        screen->fillImage = bar;
        engine->scene.end_build();
    }
    // Runs frames until the scene changes (the load runs on another thread).
    int loaded_scene() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine->scenes.current() == 1 && std::chrono::steady_clock::now() < until)
            run_frames(*engine, 1);
        return engine->scenes.current();
    }
};

struct ChapterCase {
    const char* what;
    eng::SettingValues keys;
    int set_on_screen;
    int loaded;
};

class ChapterScene : public LoadingTest, public ::testing::WithParamInterface<ChapterCase> {};

TEST_P(ChapterScene, LoadsTheChosenChaptersLevelScene) {
    open(GetParam().keys, GetParam().set_on_screen);
    EXPECT_EQ(loaded_scene(), GetParam().loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Chapters, ChapterScene,
    ::testing::Values(ChapterCase{"FreshInstallIsTheHouse", {}, 3, 2},
                      ChapterCase{"House", {{"chapter", int_value(0)}}, 3, 2},
                      ChapterCase{"Joyland", {{"chapter", int_value(1)}}, 2, 3},
                      ChapterCase{
                          "OtherChapterKeepsTheScreensIndex", {{"chapter", int_value(7)}}, 3, 3}),
    [](const auto& i) { return std::string(i.param.what); });

TEST_F(LoadingTest, TheLoadBeginsOneRealSecondAfterTheScreenRunsEvenWhenPaused) {
    open({});
    engine->time.scale = 0;
    *gate = false;
    run_seconds(*engine, 0.95);
    EXPECT_EQ(engine->scenes.current(), 1);
    EXPECT_EQ(engine->scene.routine_count(), 1u);
    run_seconds(*engine, 0.1);
    // The load has begun and waits on its background work; the bar is empty.
    EXPECT_EQ(bar->fill_amount(), 0);
    *gate = true;
    EXPECT_EQ(loaded_scene(), 2);
}

// The real menu's loading screen, loading the house: the bar takes each
// file the load reads, one a frame, on its way to full.
TEST(LoadingBar, FillsOverSeveralFramesAsTheLevelsFilesAreRead) {
    auto engine = make_game_test_engine({{"MainMenuFTUCompleted", int_value(1)}});
    ASSERT_TRUE(engine->scenes.load_now(engine->scene, 1));
    eng::Object* fill = nullptr;
    for (auto* i : engine->scene.find_all<eng::Image>(true))
        if (i->object()->name == "LoadingFill") fill = i->object();
    ASSERT_NE(fill, nullptr);
    eng::Object* screen = fill->parent()->parent();
    ASSERT_EQ(screen->name, "LoadingScreen");
    screen->set_active(true);
    std::vector<float> seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine->scenes.current() == 1 && std::chrono::steady_clock::now() < until) {
        run_frames(*engine, 1);
        if (engine->scenes.current() != 1) break;
        const float f = fill->get<eng::Image>()->fill_amount();
        if (seen.empty() || f != seen.back()) seen.push_back(f);
    }
    ASSERT_EQ(engine->scenes.current(), 2);
    // Empty, then a sixth for the chapter file and each of its five levels.
    EXPECT_THAT(seen,
                ::testing::ElementsAre(0.0f, ::testing::FloatEq(1 / 6.0f),
                                       ::testing::FloatEq(2 / 6.0f), ::testing::FloatEq(3 / 6.0f),
                                       ::testing::FloatEq(4 / 6.0f), ::testing::FloatEq(5 / 6.0f)));
}

struct FillCase {
    float progress, fill;
};
class BarFill : public ::testing::TestWithParam<FillCase> {};
TEST_P(BarFill, IsTheProgressOverNineTenthsClamped) {
    EXPECT_FLOAT_EQ(LoadingScreenAsyncScript::bar_fill(GetParam().progress), GetParam().fill);
}
INSTANTIATE_TEST_SUITE_P(Progress, BarFill,
                         ::testing::Values(FillCase{0, 0}, FillCase{0.45f, 0.5f}, FillCase{0.9f, 1},
                                           FillCase{1, 1}, FillCase{-1, 0}),
                         [](const auto& tp) { return "At" + test_name(tp.param.progress); });

}  // namespace
