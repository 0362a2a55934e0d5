// Loading scenes by build index: immediate and in the background.
#include "engine/scene_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/scene.h"
#include "support/test_support.h"

namespace {

class SceneManagerTest : public EngineTest {
  protected:
    std::atomic<bool> release{false};
    void SetUp() override {
        for (int i : {1, 2})
            engine->scenes.add(
                i, "s" + std::to_string(i),
                [i](eng::Scene& s, const std::shared_ptr<void>& data) {
                    s.create("Scene" + std::to_string(i) +
                             (data ? *std::static_pointer_cast<std::string>(data) : ""));
                },
                [this, i]() -> std::shared_ptr<void> {
                    if (i == 2)
                        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    return std::make_shared<std::string>("-prepared");
                });
        engine->scenes.load_now(scene(), 1);
    }
};

TEST_F(SceneManagerTest, ImmediateLoadHappensAtTheEndOfTheFrame) {
    eng::Object* kept = scene().create("Kept");
    scene().keep_on_load(kept);
    engine->scenes.load(2);
    release = true;
    EXPECT_NE(scene().find("Scene1-prepared"), nullptr);  // not yet
    frames(1);
    EXPECT_EQ(engine->scenes.current(), 2);
    EXPECT_EQ(scene().find("Scene1-prepared"), nullptr);
    EXPECT_NE(scene().find("Scene2-prepared"), nullptr);
    EXPECT_NE(scene().find("Kept"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressAndSwitchesOncePrepared) {
    auto load = engine->scenes.load_async(2);
    frames(5);
    EXPECT_FALSE(load->done());
    EXPECT_LT(load->progress(), 0.9f);
    EXPECT_EQ(engine->scenes.current(), 1);
    release = true;
    for (int i = 0; i < 500 && !load->done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frames(1);
    }
    EXPECT_TRUE(load->done());
    EXPECT_GE(load->progress(), 0.9f);
    EXPECT_EQ(engine->scenes.current(), 2);
    EXPECT_NE(scene().find("Scene2-prepared"), nullptr);
}

TEST_F(SceneManagerTest, AnUnknownBuildIndexIsIgnored) {
    engine->scenes.load(9);
    auto load = engine->scenes.load_async(9);
    frames(2);
    EXPECT_EQ(engine->scenes.current(), 1);
    EXPECT_FALSE(load->done());
}

TEST(OpenUrlTest, OnlyPlainWebAddressesAreOpened) {
    auto e = make_test_engine();
    EXPECT_TRUE(eng::open_url("https://example.org/privacy"));
    EXPECT_TRUE(eng::open_url("http://example.org/apps?id=1"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://x.org/a b",
                            "; rm -rf ~", "https://x.org/\"$(id)\"", ""})
        EXPECT_FALSE(eng::open_url(bad)) << bad;
    EXPECT_EQ(e->opened_urls.size(), 2u);
}

}  // namespace
