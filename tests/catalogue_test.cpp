// The ad and analytics catalogues: a script walks the game and every ad call
// and every analytics event must come at its place, in order, with its exact
// unit-id setting or name.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "scenes/assets.h"
#include "services/mediation_settings.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

class CatalogueTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override { dir = fresh_test_dir("catalogue"); }
    void TearDown() override { fs::remove_all(dir); }
    std::string stderr_text() {
        std::ifstream in(dir / "stderr.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void walk(const std::string& script) {
        const int rc = std::system(
            (script_command(script, dir.string()) + " 2>" + (dir / "stderr.txt").string()).c_str());
        ASSERT_EQ(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, 0) << stderr_text();
    }
    std::vector<nlohmann::json> lines(const char* file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / file);
        for (std::string l; std::getline(in, l);) out.push_back(nlohmann::json::parse(l));
        return out;
    }
};

TEST_F(CatalogueTest, EveryAdCallComesAtItsPlaceWithItsUnitSetting) {
    walk("ads_catalogue.txt");
    auto e = make_game_test_engine();  // reads the shipped ad configuration
    // Turned round, from unit id to setting name, so that the expected list below can use names
    // instead of ids. It copies the ids, so the engine that loads them has to be made first.
    const std::map<std::string, std::string> setting_of = {
        {MediationSettings::applicationId, "applicationId"},
        {MediationSettings::interOnModeSelection, "interOnModeSelection"},
        {MediationSettings::interOnSelectionAdUnitId, "interOnSelectionAdUnitId"},
        {MediationSettings::interOnGpEndAdUnitId, "interOnGpEndAdUnitId"},
        {MediationSettings::rewardedAdUnitId, "rewardedAdUnitId"},
        {MediationSettings::ExtraBigbannerLeftAdUnitId, "ExtraBigbannerLeftAdUnitId"},
        {MediationSettings::ExtraBigbannerRightAdUnitId, "ExtraBigbannerRightAdUnitId"},
    };
    // Two settings with the same id would share one key and leave fewer than seven entries, and a
    // call with the wrong unit could then pass for the right one.
    ASSERT_EQ(setting_of.size(), 7u)
        << "every unit id must differ for this test to tell them apart";
    std::vector<std::string> got;
    for (auto& c : lines("ads.jsonl")) {
        const std::string call = c["call"];
        // What the provider did on its own is not a call of the game's.
        if (call == "interstitial_shown" || call == "rewarded_completed" ||
            call == "rewarded_closed")
            continue;
        // The start call is in this list too, so it must come after the consent answer.
        EXPECT_EQ(c["consent"], true) << call;
        // An id that matches no setting is kept with a question mark in front, so the failure
        // shows the id itself instead of dropping the call.
        auto it = setting_of.find(c["unit"]);
        got.push_back(call + " " +
                      (it == setting_of.end() ? "?" + c["unit"].get<std::string>() : it->second));
    }
    // Each entry is the call and its setting, with a banner's place as part of the call. The first
    // rewarded request of a pair shows nothing, which is why request and show appear twice for one
    // ad seen.
    const std::vector<std::string> want = {
        // start-up scene, after the consent answer
        "start applicationId",
        // ingame_app.ads() on the cross-promotion panel
        "preload_interstitial interOnSelectionAdUnitId",
        "show_interstitial interOnSelectionAdUnitId",
        // the owner shop opens: interstitial on opening, then its right banner
        "preload_interstitial interOnModeSelection",
        "show_interstitial interOnModeSelection",
        "request_banner:extra_big_right ExtraBigbannerRightAdUnitId",
        "show_banner:extra_big_right ExtraBigbannerRightAdUnitId",
        // CharcterSelection.showRewardedAd(), twice: the first request only loads
        "request_rewarded rewardedAdUnitId",
        "show_rewarded rewardedAdUnitId",
        "request_rewarded rewardedAdUnitId",
        "show_rewarded rewardedAdUnitId",
        "hide_banner:extra_big_right ExtraBigbannerRightAdUnitId",
        // main_menu_handler.ad() on story mode
        "preload_interstitial interOnModeSelection",
        "show_interstitial interOnModeSelection",
        // the house level selection shows the left banner
        "request_banner:extra_big_left ExtraBigbannerLeftAdUnitId",
        "show_banner:extra_big_left ExtraBigbannerLeftAdUnitId",
        // MenuLevelSelectScript.Showrewardad(4)
        "request_rewarded rewardedAdUnitId",
        "show_rewarded rewardedAdUnitId",
        "request_rewarded rewardedAdUnitId",
        "show_rewarded rewardedAdUnitId",
        // hand-over: the dog shop opens before the level selection closes
        "request_banner:extra_big_right ExtraBigbannerRightAdUnitId",
        "show_banner:extra_big_right ExtraBigbannerRightAdUnitId",
        "hide_banner:extra_big_left ExtraBigbannerLeftAdUnitId",
        // DogSelection.showRewardedAd()
        "request_rewarded rewardedAdUnitId",
        "show_rewarded rewardedAdUnitId",
        "request_rewarded rewardedAdUnitId",
        "show_rewarded rewardedAdUnitId",
        "hide_banner:extra_big_right ExtraBigbannerRightAdUnitId",
        // booster.showreward() in the level
        "request_rewarded rewardedAdUnitId",
        "show_rewarded rewardedAdUnitId",
        "request_rewarded rewardedAdUnitId",
        "show_rewarded rewardedAdUnitId",
        // Gameplay_Handler.HomeJump()
        "preload_interstitial interOnGpEndAdUnitId",
        "show_interstitial interOnGpEndAdUnitId",
    };
    // The whole lists are compared, so a missing, extra or swapped call fails, as does a right
    // call with the wrong unit.
    EXPECT_EQ(got, want);
}

TEST_F(CatalogueTest, EveryAnalyticsEventFiresAtItsPlaceWithItsExactName) {
    walk("analytics_catalogue.txt");
    std::vector<std::string> got;
    // Only the name is kept here; the lines are read again below for their time.
    for (auto& l : lines("analytics.jsonl")) got.push_back(l["event"]);
    // The number at the end of a name is the level, so chapter_house_levelstart2 is level 2 of the
    // house. Names recur where the walk comes back to the menu or starts a level again: each start
    // is an event of its own and is followed here by a complete or a failed.
    const std::vector<std::string> want = {
        "daily_reward_click",
        "play_button_click",
        "free_room_click",
        "story_mode_click",
        "chapter_joyland_click",
        "chapter_joyland_levelselect1",
        "owner_selection_click",
        "play_button_click",
        "story_mode_click",
        "chapter_house_click",
        "chapter_house_levelselect2",
        "pet_selection_click",
        "chapter_house_levelstart2",
        "chapter_house_levelcomplete2",
        "skip_button_click",
        "chapter_house_levelstart2",
        "chapter_house_levelfailed2",
        "play_button_click",
        "story_mode_click",
        "chapter_joyland_click",
        "chapter_joyland_levelselect1",
        "chapter_joyland_levelstart1",
        "chapter_joyland_levelcomplete1",
        "chapter_joyland_levelstart1",
        "chapter_joyland_levelfailed1",
    };
    EXPECT_EQ(got, want);
    // Every event line carries its time.
    for (auto& l : lines("analytics.jsonl")) EXPECT_TRUE(l.contains("time"));
}

}  // namespace
