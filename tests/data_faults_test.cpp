// Malformed data files: a level file, a chapter file and the ads config, each
// broken in the ways a hand edit or a bad copy breaks them. Each gets a log
// line that names the file and what is wrong, and the game still plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/ui/focus.h"
#include "level/gameplay_handler.h"
#include "progress/keys.h"
#include "rewards/daily_reward_new.h"
#include "scenes/assets.h"
#include "scenes/breeds.h"
#include "scenes/focus_marks.h"
#include "scenes/level_scene.h"
#include "services/mediation_settings.h"
#include "support/start_up.h"

namespace fs = std::filesystem;

namespace {

// The tests break files in a private copy of the assets, which the game is
// pointed at before anything reads them.
struct AssetsCopy {
    // The process id in the name keeps test processes that run side by side out of each other's
    // copies. A run that died may have left a directory under the same id, so the constructor
    // clears it before copying.
    fs::path dir =
        fs::temp_directory_path() / ("pawmont-data-faults-" + std::to_string(::getpid()));
    AssetsCopy() {
        fs::remove_all(dir);
        fs::copy(PAWMONT_ASSETS_DIR, dir, fs::copy_options::recursive);
        ::setenv("PAWMONT_ASSETS", dir.c_str(), 1);
    }
    ~AssetsCopy() { fs::remove_all(dir); }
};
// Being at namespace scope, this is built before main runs the tests, so the copy exists and
// PAWMONT_ASSETS points at it by the first SetUp. The directory goes when the process exits.
const AssetsCopy assets_copy;

class DataFaultsTest : public ::testing::Test {
  protected:
    // Relative names of the files a test has damaged. The tests of one process share one copy of
    // the assets, so a file that is not listed here stays broken for those that follow.
    std::vector<std::string> broken;

    void SetUp() override {
        // Without this, replace would write its broken content wherever asset_path points, which
        // could be the shipped files.
        ASSERT_EQ(assets_dir(), assets_copy.dir.string());
        eng::set_log_quiet(true);
        eng::clear_log_lines();
    }
    void TearDown() override {
        // Copies each file back from the shipped assets. This also restores a file that was
        // deleted, and a file listed twice is simply copied twice.
        for (const std::string& f : broken)
            fs::copy_file(fs::path(PAWMONT_ASSETS_DIR) / f, assets_copy.dir / f,
                          fs::copy_options::overwrite_existing);
    }
    // Lists the file before writing it, so that TearDown restores it even if the test ends early.
    // Binary mode keeps the bytes as given, line ends and zeros included.
    void replace(const std::string& relative, const std::string& content) {
        broken.push_back(relative);
        std::ofstream(asset_path(relative), std::ios::trunc | std::ios::binary) << content;
    }
    // Returns the first line that holds the text, or an empty string, so callers can compare with
    // "" both for a line that must be there and for one that must not.
    static std::string logged_line(const std::string& part) {
        for (auto& l : eng::log_lines())
            if (l.find(part) != std::string::npos) return l;
        return "";
    }
    static std::string all_logged() {
        std::string out;
        for (auto& l : eng::log_lines()) out += l + "\n";
        return out;
    }
    // Plays a level of the house chapter for a few seconds of game time.
    static void expect_level_plays(int level, bool intact) {
        // The level counts from 1: level 2 is levels/house_2.json, which sits at index 1 of the
        // loaded levels. With intact false the room is expected to hold nothing to play for, and
        // the checks turn to what must not happen.
        auto e = make_game_test_engine({{keys::chapter.name, int_value(0)},
                                        {keys::Levelselected.name, int_value(level)},
                                        {keys::dog.name, int_value(0)}});
        ASSERT_TRUE(e->scenes.load_now(e->scene, 2));
        run_seconds(*e, 3);
        ASSERT_TRUE(Gameplay_Handler::_instance) << "the level scene has its controller";
        EXPECT_EQ(e->scenes.current(), 2);
        if (intact) {
            // No input is given, so the health that has gone after three seconds went by the
            // level's own drain. A level that never started would still stand at 100.
            EXPECT_LT(Gameplay_Handler::_instance->playerHealth, 100)
                << "the level is being played";
        } else {
            // An empty room must not count as finished: no pay, no next level.
            EXPECT_EQ(e->settings->get_int(keys::XP.name, 0), 0) << "paid for a broken level";
            EXPECT_EQ(e->settings->get_int(keys::Levelselected.name, 0), level)
                << "a broken level opened the next one";
            EXPECT_FALSE(Gameplay_Handler::_instance->completed());
        }
    }
};

// --- level files ----------------------------------------------------------------------

struct BrokenFile {
    const char* name;
    // A std::string and not a const char*, because one case holds zero bytes that would end a C
    // string early.
    std::string content;
    const char* why;  // part of the log line
};

// Opens all the lists and then closes them, so the result is valid JSON: nested(3) gives [[[]]].
std::string nested(int depth) {
    return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
}

// The cases are text that does not parse, a wrong top level, and numbers that are well formed but
// larger than a double holds, such as 1e400. The explicit length 16 keeps the zero bytes of
// BinaryNoise. Paths in the messages count from 0, so props[1].size[2] is the third number of the
// second prop.
const BrokenFile kBrokenLevels[] = {
    {"Empty", "", "not valid JSON"},
    {"CutShort", R"({"name": "Living room", "targets": {"plantcount": 3,)", "not valid JSON"},
    {"BinaryNoise", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not valid JSON"},
    {"NotAnObject", "[1, 2, 3]", "the top level must be a JSON object"},
    {"NumberBeyondADouble", R"({"spawn": {"yaw": 0, "position": [0, 1e400, 0]}})",
     "field \"spawn.position[1]\" is a number beyond any range"},
    {"NumberBeyondADoubleInAList", R"({"props": [{}, {"size": [1, 1, -1e999]}]})",
     "field \"props[1].size[2]\" is a number beyond any range"},
};

class BrokenLevelTest : public DataFaultsTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenLevelTest, IsReportedAndPlaysAsAnEmptyRoomWhileTheOthersStayWhole) {
    const std::string file = "levels/house_2.json";
    // Read straight from its own file before anything is broken, as the measure for the
    // neighbouring level below.
    const LevelData intact = parse_level("levels/house_1.json");
    replace(file, GetParam().content);

    const auto data = load_level_scene_data(0);
    // Searching by the file's path proves that the message names the file; the reason and the
    // consequence are then looked for in that same line.
    const std::string line = logged_line(asset_path(file));
    EXPECT_NE(line.find(GetParam().why), std::string::npos) << all_logged();
    EXPECT_NE(line.find("that level is an empty room that cannot be won"), std::string::npos)
        << line;
    ASSERT_EQ(data->levels.size(), 5u);
    EXPECT_TRUE(data->levels[1].breakables.empty());
    EXPECT_EQ(data->levels[0].targets, intact.targets) << "the other levels are untouched";
    EXPECT_FALSE(data->levels[2].targets.empty());

    // Level 2 is the broken one and must give neither pay nor progress. Level 1 is played after it
    // in a fresh engine and must run as usual.
    expect_level_plays(2, false);
    expect_level_plays(1, true);
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenLevelTest, ::testing::ValuesIn(kBrokenLevels),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(DataFaultsTest, AMissingLevelFileIsReportedAndPlaysAsAnEmptyRoom) {
    // Listed by hand because the file is removed, not replaced, and TearDown has to bring it back.
    broken.push_back("levels/house_4.json");
    fs::remove(asset_path("levels/house_4.json"));
    const auto data = load_level_scene_data(0);
    EXPECT_NE(logged_line(asset_path("levels/house_4.json")).find("cannot be read"),
              std::string::npos)
        << all_logged();
    EXPECT_TRUE(data->levels[3].breakables.empty());
    expect_level_plays(4, false);
}

TEST_F(DataFaultsTest, PropsNestedAHundredThousandDeepAreLeftOutAndTheRestOfTheLevelStands) {
    const std::string file = "levels/house_2.json";
    std::ifstream in(asset_path(file));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("\"props\": [");
    ASSERT_NE(at, std::string::npos);
    // The searched text is 10 characters long, which is the length replaced. The nested list goes
    // in as a new first prop, with a comma before the shipped ones, so the message speaks of
    // props[0] while the 18 breakables stay.
    replace(file, text.replace(at, 10, "\"props\": [" + nested(100000) + ","));
    const auto data = load_level_scene_data(0);
    EXPECT_NE(logged_line("props[0]\" must be an object; it is left out"), "") << all_logged();
    EXPECT_EQ(data->levels[1].breakables.size(), 18u);
    // A single bad prop costs only itself; the level must not fall back to the empty room.
    EXPECT_EQ(logged_line("cannot be won"), "");
}

// --- chapter files --------------------------------------------------------------------

const BrokenFile kBrokenChapters[] = {
    {"NotJson", "{ chapter: 0 }", "not valid JSON"},
    {"HealthBeyondADouble", R"({"start_health": 1e400, "levels": []})",
     "field \"start_health\" is a number beyond any range"},
};

class BrokenChapterTest : public DataFaultsTest,
                          public ::testing::WithParamInterface<BrokenFile> {};

// Neither broken file supplies a level or a dog, so the 5 levels and 4 dogs counted here cannot
// come from it.
TEST_P(BrokenChapterTest, IsReportedAndTheChapterStillHasFiveLevelsAndItsDogs) {
    replace("scenes/house.json", GetParam().content);
    const auto data = load_level_scene_data(0);
    const std::string line = logged_line(asset_path("scenes/house.json"));
    EXPECT_NE(line.find(GetParam().why), std::string::npos) << all_logged();
    EXPECT_EQ(data->levels.size(), 5u);
    EXPECT_EQ(data->dogs.size(), 4u) << "every dog of the shop still has a model";
    EXPECT_GT(data->start_health, 0);
    // Passing false checks only that the level loads and gives neither pay nor progress; it says
    // nothing of the health drain.
    expect_level_plays(1, false);
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenChapterTest, ::testing::ValuesIn(kBrokenChapters),
                         [](const auto& tp) { return std::string(tp.param.name); });

// --- values no designer would mean ----------------------------------------------------

// A slip in one field of a shipped file: the file still plays, the field gets a
// sane value, and a log line names the file and the field.
struct AbsurdValue {
    const char* name;
    const char* file;
    // The first match in the file is the one replaced, so the text must be long enough to pick out
    // the intended field. The score of the first breakable, for instance, is found together with
    // the yaw before it.
    const char* shipped;  // the text in the shipped file...
    // Where a whole list or object is swapped out, the slip hands the old one to a key "x", which
    // keeps the file valid JSON: "levels": [ becomes "levels": [], "x": [ and the shipped entries
    // follow x.
    const char* slip;     // ...and what it became
    const char* logged;
    // Captureless lambdas fit this plain function pointer. A double carries counts, scores, health
    // and enum values alike, so one comparison in the test serves each row.
    double (*read)(const LevelSceneData&);
    // Some rows read a neighbour of the slipped field instead, to show that the damage stays
    // local. YawBeyondAFloat expects 18 breakables: the faulty yaw did not cost the breakable it
    // belongs to.
    double sane;
};

// A number out of bounds is answered in one of two ways. A target is pulled to the nearest bound,
// as 999 plants become the 5 the room holds and 2 crystals become 0; other fields go to a default,
// as a start_health of 0 becomes 100 and not 1. A negative target has its own rule: -3 becomes 5,
// asking for all the room holds. The figure 99999999999 is reported as 1e+06, so it was already
// cut before the room's bound was applied.
const AbsurdValue kAbsurdValues[] = {
    {"TargetBeyondTheRoom", "levels/house_1.json", R"("plantcount": 3)", R"("plantcount": 999)",
     "field \"targets.plantcount\" is 999, beyond 0 to 5; using 5",
     [](const LevelSceneData& d) { return double(d.levels[0].targets.at("plantcount")); }, 5},
    {"TargetOfAKindTheRoomLacks", "levels/house_1.json", R"("giftcount": 3)",
     R"("giftcount": 3, "crystalcount": 2)", "field \"targets.crystalcount\" is 2",
     [](const LevelSceneData& d) { return double(d.levels[0].targets.at("crystalcount")); }, 0},
    {"HugeBreakableScore", "levels/house_1.json", R"("yaw": 90, "score": 10)",
     R"("yaw": 90, "score": 100000)", "breakables[0]: field \"score\" is 100000",
     [](const LevelSceneData& d) { return double(d.levels.at(0).breakables.at(0).score); }, 10},
    {"HugeBoneScore", "levels/house_1.json", R"([-6.08, 0, 3.9], "score": 20)",
     R"([-6.08, 0, 3.9], "score": 5000)", "bones[0]: field \"score\" is 5000",
     [](const LevelSceneData& d) { return double(d.levels.at(0).extras.bones.at(0).score); }, 20},
    {"NegativeHealthDrain", "scenes/house.json", R"("decrease_per_minute": 200)",
     R"("decrease_per_minute": -200)", "field \"decrease_per_minute\" is -200",
     [](const LevelSceneData& d) { return double(d.decrease_per_minute); }, 200},
    {"NoStartingHealth", "scenes/house.json", R"("start_health": 100)", R"("start_health": 0)",
     "field \"start_health\" is 0, beyond 1 to 1000; using 100",
     [](const LevelSceneData& d) { return double(d.start_health); }, 100},
    {"EmptyLevelList", "scenes/house.json", R"("levels": [)", R"("levels": [], "x": [)",
     "field \"levels\" is empty; using levels/house_1.json to levels/house_5.json",
     [](const LevelSceneData& d) { return double(d.levels[0].breakables.size()); }, 18},
    // A value of no use resets its own field, and the rest of the file stands.
    {"NegativeTarget", "levels/house_1.json", R"("plantcount": 3)", R"("plantcount": -3)",
     "field \"targets.plantcount\" must be a whole number, 0 or more; it asks for all the room "
     "holds",
     [](const LevelSceneData& d) { return double(d.levels[0].targets.at("plantcount")); }, 5},
    {"TargetAsText", "levels/house_1.json", R"("plantcount": 3)", R"("plantcount": "3")",
     "field \"targets.plantcount\" must be a whole number",
     [](const LevelSceneData& d) { return double(d.levels[0].targets.at("giftcount")); }, 3},
    {"TargetTooLarge", "levels/house_1.json", R"("plantcount": 3)", R"("plantcount": 99999999999)",
     "field \"targets.plantcount\" is 1e+06, beyond 0 to 5",
     [](const LevelSceneData& d) { return double(d.levels[0].targets.at("plantcount")); }, 5},
    {"UnknownTargetKind", "levels/house_1.json", R"("plantcount": 3)",
     R"("plantcount": 3, "sockcount": 2)",
     "unknown key \"targets.sockcount\" is left out (did you mean",
     [](const LevelSceneData& d) { return double(d.levels[0].targets.count("sockcount")); }, 0},
    {"NegativeBreakableScore", "levels/house_1.json", R"("yaw": 90, "score": 10)",
     R"("yaw": 90, "score": -10)", "breakables[0]: field \"score\" must not be negative",
     [](const LevelSceneData& d) { return double(d.levels.at(0).breakables.at(0).score); }, 10},
    {"YawBeyondAFloat", "levels/house_1.json", R"("yaw": 90, "score": 10)",
     R"("yaw": 1e300, "score": 10)", "breakables[0]: field \"yaw\" is a number beyond any range",
     [](const LevelSceneData& d) { return double(d.levels[0].breakables.size()); }, 18},
    {"SpawnNotAnObject", "levels/house_1.json", R"("spawn": {)", R"("spawn": 4, "x": {)",
     "field \"spawn\" must be an object",
     [](const LevelSceneData& d) { return double(d.levels[0].breakables.size()); }, 18},
    {"NameNotText", "levels/house_1.json", R"("name": )", R"("name": 42, "x": )",
     "field \"name\" must be a text",
     [](const LevelSceneData& d) { return double(d.levels[0].props.size()); }, 9},
    {"HealthBeyondAFloat", "scenes/house.json", R"("start_health": 100)", R"("start_health": 1e40)",
     "field \"start_health\" is a number beyond any range",
     [](const LevelSceneData& d) { return double(d.levels[4].breakables.size()); }, 24},
    {"HealthAsText", "scenes/house.json", R"("start_health": 100)", R"("start_health": "full")",
     "field \"start_health\" must be a number",
     [](const LevelSceneData& d) { return double(d.start_health); }, 100},
    {"DrainBeyondAFloat", "scenes/house.json", R"("decrease_per_minute": 200)",
     R"("decrease_per_minute": -1e39)",
     "field \"decrease_per_minute\" is a number beyond any range",
     [](const LevelSceneData& d) { return double(d.decrease_per_minute); }, 200},
    {"NoSuchLook", "levels/house_1.json", R"("look": "sofa")", R"("look": "settee")",
     "props[0]: field \"look\" \"settee\" is no look (balloon_stand, bed,",
     [](const LevelSceneData& d) { return double(d.levels[0].props.at(0).look.size()); }, 0},
    {"NoSuchSurface", "levels/house_1.json", R"("surface": "metal")", R"("surface": "chrome")",
     "field \"surface\" must be one of plain, wood",
     [](const LevelSceneData& d) {
         // Finds the lamp by name, not by its place in the list. If it is gone the row yields -1,
         // so a dropped prop does not pass for a plain one.
         for (const PropData& p : d.levels[0].props)
             if (p.name == "FloorLamp") return double(p.surface);
         return -1.0;
     },
     double(eng::Surface::Plain)},
    {"ALevelThatIsNoName", "scenes/house.json", R"("levels/house_2.json")", "2",
     "field \"levels[1]\" must be a level file's name; using levels/house_2.json",
     [](const LevelSceneData& d) { return double(d.levels[1].breakables.size()); }, 18},
    {"NoLevels", "scenes/house.json", R"("levels": [)", R"("x": [)",
     "field \"levels\" is missing; using levels/house_1.json to levels/house_5.json",
     [](const LevelSceneData& d) { return double(d.levels[0].breakables.size()); }, 18},
    // A star's field is bounded alone; the rest of its star and the other two stand.
    {"StarScoreBeyondItsBound", "levels/house_1.json", R"({"score": 260})", R"({"score": 200000})",
     "stars[1]: field \"score\" is 200000, beyond 0 to 100000; using 0",
     [](const LevelSceneData& d) { return double(d.levels[0].stars[1].score); }, 0},
    {"StarSecondsBelowASecond", "levels/house_1.json", R"("seconds": 90)", R"("seconds": -90)",
     "stars[2]: field \"seconds\" is -90, beyond 1 to 3600; using 0",
     [](const LevelSceneData& d) { return double(d.levels[0].stars[2].seconds); }, 0},
    {"StarSecondsAsText", "levels/house_1.json", R"("seconds": 90)", R"("seconds": "1:30")",
     "stars[2]: field \"seconds\" must be a number",
     [](const LevelSceneData& d) { return double(d.levels[0].stars[2].score); }, 360},
    {"AStarThatIsNoObject", "levels/house_1.json", R"({"score": 150})", "150",
     "field \"stars[0]\" must be an object; that star asks only for completion",
     [](const LevelSceneData& d) { return double(d.levels[0].stars[1].score); }, 260},
    {"AFourthStar", "levels/house_1.json", R"("seconds": 90})", R"("seconds": 90}, {"score": 999})",
     "field \"stars\" lists 4 stars where a level has 3; the stars after the third are left out",
     [](const LevelSceneData& d) { return double(d.levels[0].stars[2].score); }, 360},
    {"StarsNotAList", "levels/house_1.json", R"("stars": [)", R"("stars": 3, "x": [)",
     "field \"stars\" must be a list",
     [](const LevelSceneData& d) { return double(d.levels[0].stars[0].score); }, 0},
    {"ASixthLevel", "scenes/house.json", R"("levels/house_5.json")",
     R"("levels/house_5.json", "levels/house_1.json")",
     "field \"levels\" lists 6 levels, but the objectives are a table of 5 levels a chapter",
     [](const LevelSceneData& d) { return double(d.levels.size()); }, 5},
};

class AbsurdValueTest : public DataFaultsTest, public ::testing::WithParamInterface<AbsurdValue> {};

TEST_P(AbsurdValueTest, IsReportedAndReplacedByASaneValue) {
    const AbsurdValue& c = GetParam();
    std::ifstream in(asset_path(c.file));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(c.shipped);
    // If the asset does not hold the text, the test stops here and says which; going on would make
    // the string's replace throw for a position past the end.
    ASSERT_NE(at, std::string::npos) << c.file << " no longer holds " << c.shipped;
    replace(c.file, text.replace(at, std::string(c.shipped).size(), c.slip));

    const auto data = load_level_scene_data(0);
    // The search goes by the message this time, because a file may log several lines; the path is
    // then looked for in the line found.
    const std::string line = logged_line(c.logged);
    EXPECT_NE(line, "") << all_logged();
    EXPECT_NE(line.find(asset_path(c.file)), std::string::npos) << line;
    EXPECT_EQ(c.read(*data), c.sane);
    // This separates a slip from a broken file: the level that holds it, and its neighbours, must
    // still have breakables and be winnable.
    EXPECT_EQ(logged_line("cannot be won"), "") << "the file is still played";
    for (const LevelData& l : data->levels)
        EXPECT_FALSE(l.breakables.empty()) << "and so is every level of the chapter";
}

INSTANTIATE_TEST_SUITE_P(Slips, AbsurdValueTest, ::testing::ValuesIn(kAbsurdValues),
                         [](const auto& tp) { return std::string(tp.param.name); });

// The counterpart to the cases above: both chapters and the breeds are read with nothing broken,
// and a single log line fails the test. A shipped value outside the bounds therefore shows up
// here.
TEST_F(DataFaultsTest, TheShippedFilesHoldNothingAbsurd) {
    load_level_scene_data(0);
    load_level_scene_data(1);
    read_breeds();
    EXPECT_EQ(all_logged(), "");
}

// --- the breeds file ------------------------------------------------------------------

const BrokenFile kBrokenBreeds[] = {
    {"NotJson", "{ dogs: [] }", "not valid JSON"},
    {"ThreeDogs", R"({"dogs": [{}, {}, {}], "owners": []})",
     "field \"dogs\" must be a list of four entries"},
    {"AnEarOfNoKind",
     R"({"dogs": [{"name": "A"}, {"name": "B", "ears": "long"}, {"name": "C"}, {"name": "D"}],
         "owners": [{"name": "E"}, {"name": "F"}, {"name": "G"}, {"name": "H"}]})",
     "dogs[1]: field \"ears\" must be one of floppy"},
    {"ANamelessOwner",
     R"({"dogs": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}],
         "owners": [{"name": "E"}, {"name": "F"}, {"skin": "#ffffff"}, {"name": "H"}]})",
     "owners[2]: field \"name\" must be a non-empty text"},
};

class BrokenBreedsTest : public DataFaultsTest, public ::testing::WithParamInterface<BrokenFile> {};

// A fault in one entry drops the entire file. In AnEarOfNoKind only dogs[1] is wrong, yet the
// fourth dog comes back as Dog4 and not as D, and the first owner as Owner1 and not as E.
TEST_P(BrokenBreedsTest, IsReportedAndFourPlainDogsAndOwnersStandIn) {
    replace("characters/breeds.json", GetParam().content);
    const Breeds b = read_breeds();
    const std::string line = logged_line(asset_path("characters/breeds.json"));
    EXPECT_NE(line.find(GetParam().why), std::string::npos) << all_logged();
    ASSERT_EQ(b.dogs.size(), 4u);
    ASSERT_EQ(b.owners.size(), 4u);
    EXPECT_EQ(b.dogs[3].name, "Dog4");
    EXPECT_EQ(b.owners[0].name, "Owner1");
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenBreedsTest, ::testing::ValuesIn(kBrokenBreeds),
                         [](const auto& tp) { return std::string(tp.param.name); });

// --- the ads config -------------------------------------------------------------------

const BrokenFile kBrokenAdsConfigs[] = {
    {"Empty", "", "is not a JSON object"},
    {"CutShort", R"({"applicationId": "local-app)", "is not a JSON object"},
    {"NotAnObject", R"(["local-app-pawmont"])", "is not a JSON object"},
    {"IdAsNumber", R"({"applicationId": 12345})", "\"applicationId\" must be a text"},
    {"IdAsNull", R"({"rewardedAdUnitId": null})", "\"rewardedAdUnitId\" must be a text"},
};

class BrokenAdsConfigTest : public DataFaultsTest,
                            public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenAdsConfigTest, IsReportedAndTheGameStartsWithTheIdsItHad) {
    const std::string file = asset_path("config/ads.json");
    // MediationSettings keeps its ids in static members. The good file is loaded first so that
    // there are known ids to compare with after the failed load.
    ASSERT_TRUE(MediationSettings::load(file));
    const std::string app = MediationSettings::applicationId;
    const std::string rewarded = MediationSettings::rewardedAdUnitId;
    replace("config/ads.json", GetParam().content);

    EXPECT_FALSE(MediationSettings::load(file));
    const std::string line = logged_line(file);
    EXPECT_NE(line.find(GetParam().why), std::string::npos) << all_logged();
    // A failed load must leave both ids alone, not just the one the message is about.
    EXPECT_EQ(MediationSettings::applicationId, app);
    EXPECT_EQ(MediationSettings::rewardedAdUnitId, rewarded);

    // A fresh install gets through the consent question to the menu.
    auto e = make_game_test_engine();
    play_to_menu(*e);
    EXPECT_EQ(e->scenes.current(), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenAdsConfigTest, ::testing::ValuesIn(kBrokenAdsConfigs),
                         [](const auto& tp) { return std::string(tp.param.name); });

// --- the menu focus's marks ------------------------------------------------------------

// The HUD's layout: the level leans on its labels and panels, so a file that
// cannot be used, or that lacks them, leaves bare ones standing in.
const BrokenFile kBrokenHuds[] = {
    {"CutShort", R"({"canvas": {"name": "HUD"}, "elements": [)", "not valid JSON"},
    {"NoElements", R"({"canvas": {"name": "HUD"}, "elements": []})", "has no HUD/Score"},
    {"BadScore", R"({"elements": [{"name": "Score", "rect": [1, 2]}]})", "field \"rect\""},
};

class BrokenHudTest : public DataFaultsTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenHudTest, IsReportedAndTheLevelStillPlays) {
    replace("ui/level_hud.json", GetParam().content);
    // The level is played first and the log read afterwards: each file must be reported for its
    // own fault and also for the pause panel that a bare one replaces.
    expect_level_plays(1, true);
    EXPECT_NE(logged_line(GetParam().why), "") << all_logged();
    EXPECT_NE(logged_line("/PausePanel; a bare one stands in"), "") << all_logged();
    // Its panels come and go with nothing on them.
    auto e = make_game_test_engine({{keys::chapter.name, int_value(0)}});
    ASSERT_TRUE(e->scenes.load_now(e->scene, 2));
    run_seconds(*e, 1);
    Gameplay_Handler& gh = *Gameplay_Handler::_instance;
    // Game time runs between the calls so that each change has frames to take effect in. The panel
    // must still exist after the resume and be hidden.
    gh.pause();
    run_seconds(*e, 1);
    gh.resume();
    run_seconds(*e, 1);
    EXPECT_TRUE(gh.Levelpause && !gh.Levelpause->active_self());
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenHudTest, ::testing::ValuesIn(kBrokenHuds),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(DataFaultsTest, BrokenFocusMarksAreReportedAndTheRestStillMark) {
    // Each entry is wrong in its own way: main is a text, back mixes an unknown name and a number
    // with one good name, and keep is an object. Play is named in both main and back, so it tells
    // the two apart: only the usable mention in back may mark it.
    replace("ui/focus.json",
            R"({"menu": {"main": "Play", "back": ["Nowhere", 3, "Play"], "keep": {}}})");
    auto e = make_game_test_engine();
    eng::Object* play = e->scene.create("Play");
    mark_focus(e->scene, "menu");
    EXPECT_NE(logged_line("menu.main is not a list"), "") << all_logged();
    EXPECT_NE(logged_line("menu.back names Nowhere, which is not in the scene"), "");
    EXPECT_NE(logged_line("menu.back holds something that is not a name"), "");
    EXPECT_NE(logged_line("menu.keep is not a list"), "");
    ASSERT_NE(play->get<eng::FocusMark>(), nullptr);
    EXPECT_TRUE(play->get<eng::FocusMark>()->back);
    EXPECT_FALSE(play->get<eng::FocusMark>()->main);

    // The file is read anew by the next mark_focus, so the second broken version takes effect in
    // the same engine.
    replace("ui/focus.json", "{ menu: }");
    mark_focus(e->scene, "menu");
    EXPECT_NE(logged_line("the controls keep no marks"), "") << all_logged();
}

// A daily reward whose panel lacks one of its days (here two elements share
// a name, so neither is found) is left out whole: none of it runs on the
// elements it has, and the menu plays on.
TEST_F(DataFaultsTest, ADailyRewardThatLacksADayIsLeftOutAndTheMenuPlays) {
    std::ifstream in(asset_path("menu/extras.json"), std::ios::binary);
    std::string extras((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With its quotes the name is 11 characters long, as is its replacement. After the swap two
    // elements are called Selected1, and that is the name the message gives, not Selected2.
    const size_t at = extras.find("\"Selected2\"");
    ASSERT_NE(at, std::string::npos);
    extras.replace(at, 11, "\"Selected1\"");
    replace("menu/extras.json", extras);
    auto e = make_game_test_engine();
    ASSERT_TRUE(e->scenes.load_now(e->scene, 1));
    run_seconds(*e, 1);
    EXPECT_EQ(e->scenes.current(), 1);
    // The whole component is gone from the scene, not just the day it lacks.
    EXPECT_TRUE(e->scene.find_all<DailyRewardNew>(true).empty());
    EXPECT_NE(logged_line("the daily reward has no element Selected1"), "") << all_logged();
}

TEST_F(DataFaultsTest, AMissingAdsConfigIsReported) {
    // A name with no file behind it, so there is nothing for TearDown to restore.
    EXPECT_FALSE(MediationSettings::load(asset_path("config/no-such-file.json")));
    EXPECT_NE(logged_line("no-such-file.json").find("cannot read"), std::string::npos);
}

}  // namespace
