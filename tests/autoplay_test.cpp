// The autoplay bot, end to end: the pawmont binary plays each of the ten
// levels headless from a stored chapter, level and dog, and must complete
// it, pay 500 and open the next level.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/driver.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "level/booster.h"
#include "level/eat_trigger.h"
#include "level/gameplay_handler.h"
#include "level/object_breaking_detection.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Tests the bot from outside and from inside. The free function play() runs the built program on
// an empty data directory: it stores settings through the command line, lets the bot play a scene,
// then gathers exit status, logged events and integer settings into an Outcome. BotHabits instead
// runs engine and bot in the test's own process, so a test can change health or positions and read
// them back. In both, status 0 means the level was completed, 3 that it failed and 4 that neither
// happened.
struct Outcome {
    int status = -1;
    std::vector<std::string> events;
    std::map<std::string, int> ints;
};

// Builds a shell command that runs the program on the given data directory and throws its output
// away. Nothing is quoted, so neither the arguments nor the path may hold spaces or characters
// special to the shell beyond those meant to separate arguments.
std::string sh(const std::string& args, const fs::path& dir) {
    return std::string(PAWMONT_BIN) + " " + args + " --data-dir " + dir.string() +
           " >/dev/null 2>&1";
}

// Stores `ints`, plays scene `scene` with the bot, and reads back the log
// and the save.
Outcome play(const std::map<std::string, int>& ints, int scene, int seconds,
             const std::string& name) {
    // The case name and process id keep runs apart when several test processes work at the same
    // time.
    const fs::path dir =
        fs::temp_directory_path() / ("pawmont-autoplay-" + name + "-" + std::to_string(::getpid()));
    // A directory left behind under the same name would bring its old save and log into this run.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Each setting is written by a run of the program that ends before the game starts, so the
    // game finds them all in its save.
    for (auto& [k, v] : ints)
        EXPECT_EQ(std::system(sh("settings set " + k + " int " + std::to_string(v), dir).c_str()),
                  0);
    Outcome r;
    // std::system returns a wait status, not the exit code; WEXITSTATUS takes the code out, so
    // that an exit with 4 reads as 4.
    r.status = WEXITSTATUS(std::system(sh("--headless --autoplay --scene " + std::to_string(scene) +
                                              " --seconds " + std::to_string(seconds),
                                          dir)
                                           .c_str()));
    std::ifstream log(dir / "analytics.jsonl");
    // The log holds one JSON object per line. Names are kept in file order, which the ElementsAre
    // checks depend on.
    for (std::string line; std::getline(log, line);)
        r.events.push_back(nlohmann::json::parse(line)["event"].get<std::string>());
    // Written out in full because sh() discards the output, and here the output is what is wanted.
    const std::string list = std::string(PAWMONT_BIN) + " settings list --data-dir " +
                             dir.string() + " > " + (dir / "settings.txt").string();
    EXPECT_EQ(std::system(list.c_str()), 0);
    std::ifstream settings(dir / "settings.txt");
    for (std::string line; std::getline(settings, line);) {
        auto j = nlohmann::json::parse(line);
        // Other types are passed over, and a key the save lacks stays out of the map. Tests use
        // count() to tell "never stored" from a stored 0.
        if (j["type"] == "int") r.ints[j["key"]] = j["value"].get<int>();
    }
    fs::remove_all(dir);
    return r;
}

// Chapter 0 is the house and 1 is joyland; levels count from 1.
struct Level {
    int chapter, level;
};
class EveryLevel : public testing::TestWithParam<Level> {};

TEST_P(EveryLevel, BotCompletesItPaysAndOpensTheNext) {
    const auto [chapter, n] = GetParam();
    const bool house = chapter == 0;
    const std::string open = house ? "levelonweropen" : "leveljoyopen";
    // House level 3 stores levelonweropen 2 and dog 2 and plays scene 2; joyland level 5 stores
    // leveljoyopen 4 and dog 0 and plays scene 3. With the open count at n - 1, completing level n
    // has to raise it to n.
    const Outcome r = play({{"chapter", chapter},
                            {house ? "Levelselected" : "Levelselectedjoy", n},
                            {open, n - 1},
                            {"dog", (n - 1) % 4},
                            {"XP", 120}},
                           2 + chapter, 600, std::to_string(chapter) + "-" + std::to_string(n));
    EXPECT_EQ(r.status, 0);
    const std::string prefix = house ? "chapter_house_level" : "chapter_joyland_level";
    // The whole list must match, so a second start or a stray event fails the test too.
    EXPECT_THAT(r.events, testing::ElementsAre(prefix + "start" + std::to_string(n),
                                               prefix + "complete" + std::to_string(n)));
    // 120 stored beforehand plus the 500 paid: the reward is added to the balance and does not
    // replace it.
    EXPECT_EQ(r.ints.at("XP"), 620);
    EXPECT_EQ(r.ints.at(open), n);
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel,
                         testing::Values(Level{0, 1}, Level{0, 2}, Level{0, 3}, Level{0, 4},
                                         Level{0, 5}, Level{1, 1}, Level{1, 2}, Level{1, 3},
                                         Level{1, 4}, Level{1, 5}),
                         [](const auto& tp) {
                             // Gives names such as house3 or joyland5. They must be unique and
                             // free of punctuation to be valid as test names.
                             return std::string(tp.param.chapter == 0 ? "house" : "joyland") +
                                    std::to_string(tp.param.level);
                         });

TEST(Autoplay, RunEndsAtItsSecondsWhenNoPanelComes) {
    // Two seconds are too few for any level.
    const Outcome r = play({{"chapter", 0}, {"Levelselected", 1}}, 2, 2, "short");
    EXPECT_EQ(r.status, 4) << "neither complete nor failed";
    EXPECT_THAT(r.events, testing::ElementsAre("chapter_house_levelstart1"));
    EXPECT_EQ(r.ints.count("XP"), 0u);
}

TEST(Autoplay, AFreshSaveStartedInJoylandPlaysAndWinsJoylandLevelOne) {
    const Outcome r = play({}, 3, 600, "fresh");
    EXPECT_EQ(r.status, 0);
    EXPECT_THAT(r.events, testing::ElementsAre("chapter_joyland_levelstart1",
                                               "chapter_joyland_levelcomplete1"));
    // Nothing was stored before this run, so the chapter was written by the run itself, which was
    // told only to play scene 3.
    EXPECT_EQ(r.ints.at("chapter"), 1);
    EXPECT_EQ(r.ints.at("leveljoyopen"), 1);
    EXPECT_EQ(r.ints.count("Levelselectedjoy"), 0u) << "the choice is left to the player";
}

TEST(Autoplay, ReplayingAnOpenLevelPaysButOpensNothing) {
    const Outcome r =
        play({{"chapter", 1}, {"Levelselectedjoy", 2}, {"leveljoyopen", 4}}, 3, 600, "replay");
    EXPECT_THAT(r.events, testing::Contains("chapter_joyland_levelcomplete2"));
    EXPECT_EQ(r.ints.at("XP"), 500);
    // Completing level 2 must neither pull the count down to 2 nor push it up to 5.
    EXPECT_EQ(r.ints.at("leveljoyopen"), 4);
}

TEST(Autoplay, MenuIsLeftAlone) {
    const Outcome r = play({}, 1, 3, "menu");
    EXPECT_EQ(r.status, 4) << "no level was played";
    EXPECT_EQ(r.ints.count("XP"), 0u);
}

// What ./play --demo shows: the one line the bot prints when its run ends.
TEST(Autoplay, PrintsOneReadableSummaryOnStdout) {
    const fs::path dir = fresh_test_dir("autoplay");
    run_pawmont("settings set Levelselected int 1", dir.string());
    int status = -1;
    // Uses run_pawmont rather than play(), since play() throws away the standard output this test
    // reads.
    const std::string out =
        run_pawmont("--headless --autoplay --scene 2 --seconds 600", dir.string(), &status);
    fs::remove_all(dir);
    EXPECT_EQ(status, 0);
    // The pattern has to match the entire output, final newline included, so one extra line
    // printed anywhere fails it.
    EXPECT_THAT(out, testing::MatchesRegex("house level 1: complete after [0-9]+ s of game "
                                           "time, score [1-9][0-9]*, coins 500\n"));
}

// The bot in process, in house level 1 with every breakable put away: with
// nothing to break it stands still, so whatever it does comes from its
// other habits.
class BotHabits : public testing::Test {
  protected:
    // The stored chapter, level and dog settle what scene 2 will set up when SetUp loads it.
    std::unique_ptr<eng::Engine> e = make_game_test_engine(
        {{"chapter", int_value(0)}, {"Levelselected", int_value(1)}, {"dog", int_value(0)}});
    std::unique_ptr<Driver> bot = make_autoplay_driver();
    Gameplay_Handler* gh = nullptr;
    eng::Object* dog = nullptr;
    void SetUp() override {
        ASSERT_TRUE(e->scenes.load_now(e->scene, 2));
        // One frame lets the scene's components start before the breakables are put away and the
        // handler's instance is read.
        run_frames(*e, 1);
        for (ObjectBreakingDetection* b : e->scene.find_all<ObjectBreakingDetection>())
            b->object()->set_active(false);
        gh = Gameplay_Handler::_instance.get();
        // The handler's list can hold empty entries and dogs that are not in play; the active one
        // is the dog the bot moves.
        for (auto& d : gh->Dog)
            if (d && d->active_in_hierarchy()) dog = d.get();
        ASSERT_NE(dog, nullptr);
    }
    // Runs up to the given time at 60 frames a second, so play(5) is at most 300 frames, and stops
    // early once the bot has finished. The bot acts before each frame so that the frame sees what
    // it did.
    void play(double seconds) {
        for (int i = 0; i < int(seconds * 60) && !bot->finished(); ++i) {
            bot->before_frame(*e);
            e->frame(1.0f / 60.0f);
        }
    }
};

TEST_F(BotHabits, EatsWhenItsHealthRunsLow) {
    gh->playerHealth = 20;
    gh->decreasePerMinute = 1;  // time to walk to the bowl
    play(25);
    // Health began at 20, so a value above 25 means it was raised and did not merely drain slowly.
    EXPECT_GT(gh->playerHealth, 25) << "at least one meal";
}

TEST_F(BotHabits, StandsStillWhenNotHungryAndNoBoosterIsNear) {
    const eng::Vec3 start = dog->position();
    play(5);
    EXPECT_LT(glm::distance(dog->position(), start), 0.5f);
}

TEST_F(BotHabits, AFailedLevelEndsTheRunWithStatusThree) {
    EXPECT_EQ(bot->exit_code(), 4) << "nothing has happened yet";
    // With so little health and so fast a drain the level is lost well within the five seconds
    // played.
    gh->playerHealth = 1;
    gh->decreasePerMinute = 600;
    play(5);
    ASSERT_TRUE(bot->finished());
    EXPECT_EQ(bot->exit_code(), 3);
    EXPECT_THAT(bot->summary(*e), testing::MatchesRegex("house level 1: failed after [0-9]+ s "
                                                        "of game time, score [0-9]+, coins 0"));
}

// As a script's "wait 20" before "autoplay": the level's time is counted
// from when the bot took it up, not from the start of the process.
TEST_F(BotHabits, CountsTheLevelsTimeNotTheProcesss) {
    // These twenty seconds pass without the bot being called. If they were counted, the summary
    // would report over 20 s instead of 1.
    run_seconds(*e, 20);
    gh->playerHealth = 1;
    gh->decreasePerMinute = 600;
    // Empties the log so that the line looked for below can only come from this run.
    eng::clear_log_lines();
    play(5);
    ASSERT_TRUE(bot->finished());
    // Health runs out within the first second; the panel follows at once.
    EXPECT_THAT(bot->summary(*e), testing::StartsWith("house level 1: failed after 1 s "));
    EXPECT_THAT(eng::log_lines(), testing::Contains("autoplay: level failed after 1 s"));
}

TEST_F(BotHabits, TakesABoosterItPasses) {
    // at(0) throws if the scene has no booster, which fails the test at once instead of reading
    // past an empty list.
    booster* near = e->scene.find_all<booster>().at(0);
    const eng::Vec3 at = near->object()->position();
    // Sets the dog 1.8 units to one side, leaving the bot a short way to go in the four seconds.
    dog->set_position(at + eng::Vec3(1.8f, 0, 0));
    play(4);
    EXPECT_TRUE(booster::booster_check);
    // The flag is static and outlives this engine, so it is put back for tests that run later in
    // the same process. The check above does not stop the test when it fails, so this line is
    // reached either way.
    booster::booster_check = false;
    EXPECT_FALSE(near->object()->get<eng::BoxCollider>()->enabled()) << "spent by the dog";
}

}  // namespace
