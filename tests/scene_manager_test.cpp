// Loading scenes by build index: immediate and in the background.
#include "engine/scene_manager.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/scene.h"
#include "support/test_support.h"

namespace {

// Registers scenes 1 and 2, each with a builder and a one-step preparation, and starts in scene 1.
// The object a builder creates carries the prepared text in its name, so finding "Scene2-prepared"
// proves both that the scene was built and that its data arrived.
class SceneManagerTest : public EngineTest {
  protected:
    // Holds back the preparation of scene 2. It is atomic because the step can be waiting on
    // another thread while the test sets it.
    std::atomic<bool> release{false};
    void SetUp() override {
        for (int i : {1, 2})
            engine->scenes.add(
                i, "s" + std::to_string(i),
                [i](eng::Scene& s, const std::shared_ptr<void>& data) {
                    s.create("Scene" + std::to_string(i) +
                             (data ? *std::static_pointer_cast<std::string>(data) : ""));
                },
                [this, i] {
                    // Shared by the step that fills it and the builder that reads it, so it lives
                    // as long as either needs it.
                    auto data = std::make_shared<std::string>();
                    return eng::SceneManager::Preparation{
                        data, [this, i, data] {
                            if (i == 2)
                                while (!release)
                                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                            *data = "-prepared";
                            // The returned value is the share of work finished; 1 ends the
                            // preparation after this single step.
                            return 1.0f;
                        }};
                });
        // Scene 1 does not wait for release, so it can be loaded here while that is still false.
        engine->scenes.load_now(scene(), 1);
    }
};

TEST_F(SceneManagerTest, ImmediateLoadHappensAtTheEndOfTheFrame) {
    eng::Object* kept = scene().create("Kept");
    scene().keep_on_load(kept);
    engine->scenes.load(2);
    // load() has returned with release still false, so it did not wait for the preparation.
    // Release must be set before the frame runs, or the load at its end would wait forever.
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
    // The preparation needs real time, not just frames, hence the sleep. The limit turns a load
    // that never finishes into a failure.
    for (int i = 0; i < 500 && !load->done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frames(1);
    }
    EXPECT_TRUE(load->done());
    EXPECT_GE(load->progress(), 0.9f);
    EXPECT_EQ(engine->scenes.current(), 2);
    EXPECT_NE(scene().find("Scene2-prepared"), nullptr);
}

// A preparation of four steps, each a quarter of the work.
eng::SceneManager::Preparation quarters(std::shared_ptr<std::vector<int>> done) {
    // The vector is both the data handed to the builder and the step counter. Each call adds one
    // entry and returns 0.25, 0.5, 0.75 and then 1, which ends the preparation.
    return {done, [done] {
                done->push_back(int(done->size()));
                return float(done->size()) / 4;
            }};
}

TEST_F(SceneManagerTest, AsyncLoadTakesOneStepAFrameAndReportsEach) {
    auto done = std::make_shared<std::vector<int>>();
    std::vector<size_t> built_with;
    engine->scenes.add(
        3, "stepped",
        [&](eng::Scene&, const std::shared_ptr<void>& d) {
            // Keeping a list shows more than a flag: a second build would add an entry, and an
            // early one would record fewer than 4.
            built_with.push_back(std::static_pointer_cast<std::vector<int>>(d)->size());
        },
        [done] { return quarters(done); });
    auto load = engine->scenes.load_async(3);
    // Starts with the progress before the first frame, then takes each new value once. Preparation
    // fills the first 0.9, so a quarter of the work shows as 0.225, and 1 comes with the switch.
    std::vector<float> seen{load->progress()};
    for (int i = 0; i < 2000 && !load->done(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        frames(1);
        if (load->progress() != seen.back()) seen.push_back(load->progress());
    }
    ASSERT_TRUE(load->done());
    // Each step's share is seen for a frame at least, the last (0.9) too:
    // none is skipped.
    EXPECT_THAT(seen,
                ::testing::ElementsAre(0.0f, ::testing::FloatEq(0.225f), ::testing::FloatEq(0.45f),
                                       ::testing::FloatEq(0.675f), ::testing::FloatEq(0.9f), 1.0f));
    EXPECT_EQ(built_with, std::vector<size_t>{4});  // built once, after the last step
}

TEST_F(SceneManagerTest, LoadNowRunsEveryStepBeforeBuilding) {
    auto done = std::make_shared<std::vector<int>>();
    size_t built_with = 0;
    engine->scenes.add(
        3, "stepped",
        [&](eng::Scene&, const std::shared_ptr<void>& d) {
            built_with = std::static_pointer_cast<std::vector<int>>(d)->size();
        },
        [done] { return quarters(done); });
    // No frame is run here, so all four steps and the build happen inside this call.
    ASSERT_TRUE(engine->scenes.load_now(scene(), 3));
    EXPECT_EQ(built_with, 4u);
}

TEST_F(SceneManagerTest, AnUnknownBuildIndexIsIgnored) {
    engine->scenes.load(9);
    // An unknown index still returns a handle that can be asked; it just does not become done.
    auto load = engine->scenes.load_async(9);
    frames(2);
    EXPECT_EQ(engine->scenes.current(), 1);
    EXPECT_FALSE(load->done());
}

TEST(OpenUrlTest, OnlyPlainWebAddressesAreOpened) {
    auto e = make_test_engine();
    EXPECT_TRUE(eng::open_url("https://example.org/privacy"));
    EXPECT_TRUE(eng::open_url("http://example.org/apps?id=1"));
    // Covers other schemes, and web addresses that contain spaces, quotes or shell characters.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://x.org/a b",
                            "; rm -rf ~", "https://x.org/\"$(id)\"", ""})
        EXPECT_FALSE(eng::open_url(bad)) << bad;
    // The engine's list holds the two accepted addresses, so a refused one leaves no entry.
    EXPECT_EQ(e->opened_urls.size(), 2u);
}

}  // namespace
