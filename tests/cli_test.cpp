// The command line: options, subcommands and bad arguments.
#include "app/cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/test_support.h"

namespace {

std::optional<Options> parse(std::vector<std::string> args, std::string* err = nullptr) {
    std::string e;
    auto o = parse_options(args, e);
    if (err) *err = e;
    return o;
}

TEST(CliTest, PlayOptions) {
    auto o = parse({"--data-dir", "/tmp/x", "--headless", "--scene", "3", "--seconds", "2.5",
                    "--seed", "42", "--autoplay"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->command, Options::Command::Play);
    EXPECT_EQ(o->data_dir, "/tmp/x");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scene, 3);
    EXPECT_DOUBLE_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_TRUE(o->autoplay);
}

TEST(CliTest, Subcommands) {
    auto list = parse({"settings", "list", "--data-dir", "d"});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->command, Options::Command::SettingsList);
    auto set = parse({"settings", "set", "XP", "int", "500"});
    ASSERT_TRUE(set);
    EXPECT_EQ(set->command, Options::Command::SettingsSet);
    EXPECT_EQ(set->key, "XP");
    EXPECT_EQ(set->value, "500");
    auto scene = parse({"scene", "2"});
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->command, Options::Command::Scene);
    EXPECT_EQ(scene->scene, 2);
}

TEST(CliTest, BadArgumentsAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--scene", "7"},
        {"--scene", "two"},
        {"--seconds", "-1"},
        {"--seconds"},
        {"--seed", "1x"},
        {"--frobnicate"},
        {"settings", "set", "XP", "bool", "1"},
        {"settings"},
        {"scene", "9"},
        {"dance"},
        {"--data-dir", ""},
        {"--from-notification", "-4"},
    };
    for (auto& args : bad) {
        std::string err;
        EXPECT_FALSE(parse(args, &err)) << args[0];
        EXPECT_FALSE(err.empty()) << args[0];
    }
}

// The real binary, end to end.
class PawmontBinaryTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    void SetUp() override { dir = fresh_test_dir("cli"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    int run(const std::string& args, std::string* out = nullptr) {
        int status = 0;
        const std::string text = run_pawmont(args, dir.string(), &status);
        if (out) *out = text;
        return status;
    }
    std::vector<std::string> events() {
        std::vector<std::string> out;
        std::ifstream in(dir / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line)["event"]);
        return out;
    }
};

TEST_F(PawmontBinaryTest, SettingsSetThenListRoundTrips) {
    ASSERT_EQ(run("settings set XP int 1500"), 0);
    ASSERT_EQ(run("settings set PBGameMusicStore float 0.5"), 0);
    ASSERT_EQ(run("settings set LastDateTime text '12/31/2026 23:50:00'"), 0);
    std::string out;
    ASSERT_EQ(run("settings list", &out), 0);
    std::istringstream lines(out);
    std::map<std::string, nlohmann::json> got;
    std::string line;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line);
        got[j["key"]] = j;
    }
    EXPECT_EQ(got["XP"]["type"], "int");
    EXPECT_EQ(got["XP"]["value"], 1500);
    EXPECT_EQ(got["PBGameMusicStore"]["type"], "float");
    EXPECT_EQ(got["LastDateTime"]["value"], "12/31/2026 23:50:00");
}

TEST_F(PawmontBinaryTest, ABadValueOrArgumentExitsWithStatusTwo) {
    EXPECT_EQ(run("settings set XP int lots"), 2);
    EXPECT_EQ(run("settings set XP int 99999999999"), 2);
    EXPECT_EQ(run("--scene"), 2);
}

TEST_F(PawmontBinaryTest, JoylandLevelStartIsLoggedExactlyOnce) {
    run("settings set chapter int 1");
    run("settings set Levelselectedjoy int 2");
    run("settings set dog int 0");
    ASSERT_EQ(run("--headless --scene 3 --seconds 3"), 0);
    const auto ev = events();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "chapter_joyland_levelstart2"), 1);
}

TEST_F(PawmontBinaryTest, AnIdleLevelFailsAndKeepsTheCoins) {
    run("settings set chapter int 0");
    run("settings set Levelselected int 1");
    run("settings set XP int 250");
    ASSERT_EQ(run("--headless --scene 2 --seconds 330"), 0);
    const auto ev = events();
    EXPECT_NE(std::find(ev.begin(), ev.end(), "chapter_house_levelfailed1"), ev.end());
    std::string out;
    run("settings list", &out);
    EXPECT_NE(out.find("{\"key\":\"XP\",\"type\":\"int\",\"value\":250}"), std::string::npos);
}

TEST_F(PawmontBinaryTest, SceneDumpChangesNothingSaved) {
    run("settings set chapter int 0");
    run("settings set Levelselected int 2");
    std::string out;
    ASSERT_EQ(run("scene 2", &out), 0);
    EXPECT_NE(out.find("\"path\":\"Gameplay_Handler\""), std::string::npos);
    EXPECT_NE(out.find("Level_Manger"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
    std::string list;
    run("settings list", &list);
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2);
}

}  // namespace
