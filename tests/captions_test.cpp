// Captions as a player who cannot hear reads them: which sounds get one,
// for how long, how several at once read, and where they sit.
#include "scenes/captions.h"

#include <gtest/gtest.h>

#include "engine/audio/source.h"
#include "engine/object.h"
#include "engine/scene_manager.h"
#include "engine/services/ads.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "support/heap_count.h"
#include "support/test_support.h"

namespace {

// Plays silent clips through a speaker and reads back the caption lines on screen. CaptionsTest
// builds the captions in an otherwise bare scene with the setting on, and serves the tests of
// timing, stacking, loops, switching and heap use; CaptionPlace loads a level instead and compares
// the lines' boxes with those of the controls and a banner. play() only starts a sound: lines()
// runs a frame before it looks, so each check also moves time on a little.
class CaptionsTest : public ::testing::Test {
  protected:
    std::unique_ptr<eng::Engine> e = make_game_test_engine({{"Captions", int_value(1)}});
    eng::AudioSource* speaker = nullptr;
    void SetUp() override {
        build_captions(e->scene);
        eng::Object* o = e->scene.create("Speaker");
        speaker = o->add<eng::AudioSource>();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // captions to look at.
        ASSERT_TRUE(e->scene.find("Captions"));
        run_frames(*e, 1);
    }
    // The clip's name is what picks the caption; the clip itself is silent and only lends its
    // length.
    void play(const char* clip, float seconds) {
        speaker->play_one_shot(eng::silent_clip(clip, seconds));
    }
    // The lines shown, bottom first.
    std::vector<std::string> lines() {
        // Gives the captions a frame to take up what was just played, stopped or switched.
        run_frames(*e, 1);
        std::vector<std::string> out;
        // Eight is only how far the search goes: a number with no object, or with a hidden one, is
        // skipped.
        for (int i = 1; i <= 8; ++i)
            if (eng::Object* l = e->scene.find("Caption" + std::to_string(i));
                l && l->active_in_hierarchy())
                out.push_back(l->find("Label")->get<eng::Text>()->text);
        return out;
    }
    using Lines = std::vector<std::string>;
};

// A 2.5 s rat is expected to show for 2.5 s, while a 0.3 s bark is held for 1 s so that it can be
// read.
struct Heard {
    const char* clip;
    float seconds;
    const char* caption;
    double shown_for;  // the sound's length, or the reading time for a short one
};

class CaptionFor : public CaptionsTest, public ::testing::WithParamInterface<Heard> {};

TEST_P(CaptionFor, ShowsWhileItsSoundPlaysAndGoesWhenItEnds) {
    const Heard h = GetParam();
    play(h.clip, h.seconds);
    EXPECT_EQ(lines(), Lines{h.caption});
    // Stops just short of the end, then just past it: for the rat about 2.4 s and then 2.55 s,
    // plus the frames lines() runs. A caption that goes too early fails the first check, one that
    // lingers the second.
    run_seconds(*e, h.shown_for - 0.1);
    EXPECT_EQ(lines(), Lines{h.caption});
    run_seconds(*e, 0.15);
    EXPECT_EQ(lines(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Sounds, CaptionFor,
                         ::testing::Values(Heard{"rat", 2.5f, "[Rat squeaks]", 2.5},
                                           Heard{"break_1", 1.6f, "[Glass breaks]", 1.6},
                                           Heard{"complete_joyland", 3, "[Level complete]", 3},
                                           Heard{"bark", 0.3f, "[Bark]", 1},
                                           Heard{"coin", 0.2f, "[Coin]", 1}),
                         [](const auto& tp) { return std::string(tp.param.clip); });

TEST_F(CaptionsTest, SeveralAtOnceStackNewestAtTheBottomAndTheSameReadOnce) {
    play("coin", 2);
    play("coin", 2);
    // The gap makes the coins older than the bark, so they also end first. After the 1.9 s below
    // the coins have had 2.1 s of their 2 and are gone, while the bark has had about 1.9 and still
    // shows.
    run_seconds(*e, 0.2);
    play("bark", 2);
    EXPECT_EQ(lines(), (Lines{"[Bark]", "[Coin] \u00d72"}));
    const eng::Box bark = eng::ui_box(*e->scene.find("Caption1"));
    const eng::Box coin = eng::ui_box(*e->scene.find("Caption2"));
    // Window y grows downwards, so the older line has to end at or above the top of the newer one.
    EXPECT_LE(coin.max.y, bark.min.y) << "they overlap";
    run_seconds(*e, 1.9);
    EXPECT_EQ(lines(), Lines{"[Bark]"});
}

// Covers a one-shot and a looping clip. The setting is on here, so an empty list comes from the
// clips themselves.
TEST_F(CaptionsTest, SoundsThatSayNothingGetNone) {
    play("click", 1);
    speaker->clip = eng::silent_clip("music-menu", 5);
    speaker->loop = true;
    speaker->play();
    EXPECT_EQ(lines(), Lines{});
}

TEST_F(CaptionsTest, ALoopShowsUntilItIsStopped) {
    speaker->clip = eng::silent_clip("rat", 0.5f);
    speaker->loop = true;
    speaker->play();
    // Three seconds take the half-second clip round about six times, so a caption timed by a
    // single pass would be gone by now.
    run_seconds(*e, 3);
    EXPECT_EQ(lines(), Lines{"[Rat squeaks]"});
    speaker->stop();
    EXPECT_EQ(lines(), Lines{});
}

TEST_F(CaptionsTest, OffShowsNothingAndOnShowsWhatPlaysFromThatFrame) {
    e->settings->set_int("Captions", 0);
    // Starts while captions are off and has about two of its three seconds left when they come on,
    // so the line must come from what is playing and not only from the moment a sound starts.
    play("swan", 3);
    EXPECT_EQ(lines(), Lines{});
    run_seconds(*e, 1);
    e->settings->set_int("Captions", 1);
    EXPECT_EQ(lines(), Lines{"[Swan hisses and honks]"});
    e->settings->set_int("Captions", 0);
    EXPECT_EQ(lines(), Lines{});
}

// A frame where the same captions show as in the one before makes nothing
// on the heap, as the level's steady frames must not.
TEST_F(CaptionsTest, AFrameThatChangesNothingMakesNothing) {
    play("swan", 5);
    play("coin", 5);
    run_frames(*e, 3);
    // Makes sure there are captions to keep up during the count. lines() builds strings of its
    // own, so it has to be called before the first reading of the heap counter.
    ASSERT_EQ(lines().size(), 2u);
    const long long before = heap_allocations();
    run_frames(*e, 30);
    EXPECT_EQ(heap_allocations() - before, 0);
}

// In a level, in a window of each shape and at each UI scale, with a banner
// at the bottom of the screen: the lines keep clear of the controls and of
// the banner, and inside the window.
class CaptionPlace : public ::testing::TestWithParam<UiWindow> {
  protected:
    // Runs before the test body makes its engine, so the level is loaded at this size and scale
    // already.
    void SetUp() override {
        eng::set_screen_size(GetParam().size);
        eng::set_ui_scale(GetParam().ui_scale);
    }
    // Size and scale are set outside any one engine, so they are put back for the tests that
    // follow.
    void TearDown() override {
        eng::set_screen_size({0, 0});
        eng::set_ui_scale(1);
    }
};

TEST_P(CaptionPlace, ClearOfTheControlsAndTheBanner) {
    auto e = make_game_test_engine({{"Captions", int_value(1)}});
    ASSERT_TRUE(e->scenes.load_now(e->scene, 2));
    run_frames(*e, 2);
    eng::AudioSource* speaker = e->scene.create("Speaker")->add<eng::AudioSource>();
    for (bool banner : {false, true}) {
        if (banner) {
            local_ads(*e).request_banner("b", "u", {320, 50}, eng::BannerPosition::Bottom);
            local_ads(*e).show_banner("b");
        }
        // The coin is played last, which makes it the newest and so the one expected in Caption1
        // below.
        for (const char* clip : {"people", "swan", "break_1", "coin"})
            speaker->play_one_shot(eng::silent_clip(clip, 2));
        run_frames(*e, 2);
        std::vector<eng::Object*> others;
        for (eng::Image* img : e->scene.find_all<eng::Image>()) {
            eng::Object* o = img->object();
            const eng::UiRect* r = o->get<eng::UiRect>();
            // Rects marked fill are passed over, and so are the captions' own images, since a line
            // would otherwise be found to overlap itself.
            if (r && !r->fill && !o->is_descendant_of(e->scene.find("Captions")) &&
                (o->is_descendant_of(e->scene.find("Controls")) ||
                 o->name.starts_with("AdBanner_")))
                others.push_back(o);
        }
        // Without this floor the overlap checks could pass on an empty list; the banner has to add
        // one more.
        ASSERT_GE(others.size(), banner ? 7u : 6u);
        int shown = 0;
        for (int i = 1; i <= 3; ++i) {
            eng::Object* line = any_object(e->scene, "Caption" + std::to_string(i));
            // A line that does not exist is a failure, but one that is hidden is merely skipped
            // and left out of the count.
            ASSERT_TRUE(line);
            if (!line->active_in_hierarchy()) continue;
            ++shown;
            const eng::Box b = eng::window_box(*line);
            EXPECT_GE(b.min.x, 0);
            EXPECT_GE(b.min.y, 0);
            EXPECT_LE(b.max.x, GetParam().size.x);
            EXPECT_LE(b.max.y, GetParam().size.y);
            for (eng::Object* o : others)
                EXPECT_FALSE(boxes_overlap(b, eng::window_box(*o)))
                    << line->name << " over " << o->path() << (banner ? " with the banner" : "");
        }
        // All of them where the controls leave room; the newest always.
        EXPECT_GE(shown, GetParam().ui_scale > 1 ? 1 : 3);
        EXPECT_EQ(e->scene.find("Caption1")->find("Label")->get<eng::Text>()->text, "[Coin]");
        // Outlasts the two-second clips, so the banner pass starts with none of the first pass's
        // sounds still playing.
        run_seconds(*e, 2.1);
    }
}

// Scales above 1 leave less room, so those windows need to show only one line, where scale 1 must
// show all three.
INSTANTIATE_TEST_SUITE_P(Windows, CaptionPlace,
                         ::testing::Values(UiWindow{{800, 600}, 1}, UiWindow{{800, 600}, 1.5f},
                                           UiWindow{{1280, 720}, 1}, UiWindow{{1280, 720}, 1.25f},
                                           UiWindow{{1920, 1080}, 1}, UiWindow{{1280, 720}, 1.5f},
                                           UiWindow{{1920, 1080}, 1.5f},
                                           UiWindow{{2520, 1080}, 1.25f}),
                         [](const auto& tp) { return ui_window_name(tp.param); });

}  // namespace
