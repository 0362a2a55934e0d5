// The level's state that outlives a scene: what is taken is what is put
// back, and no static of a level component escapes it unseen.
#include "level/run_state.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "level/booster.h"
#include "level/broken_counters.h"
#include "level/pickup_handler.h"
#include "level/timer.h"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RunState, WhatIsRestoredIsWhatTheLevelReadsAndWhatIsCaptured) {
    const RunState before = run_state::capture();
    const RunState s{"Vase", 3, true, true, 42.5f};
    ASSERT_NE(s, RunState{});
    run_state::restore(s);
    EXPECT_EQ(BrokenCounters::PreviousNameofBreakingObject, "Vase");
    EXPECT_EQ(BrokenCounters::sameObjectBreakingCount, 3);
    EXPECT_TRUE(booster::booster_check);
    EXPECT_TRUE(pickup_handler::tongue);
    EXPECT_EQ(Timer::time, 42.5f);
    EXPECT_EQ(run_state::capture(), s);
    run_state::restore(before);
}

// Statics that a level start sets again, so none of them outlives a scene.
const std::set<std::string> kResetAtLevelStart = {
    // the broken-object counters, cleared as the level controller is enabled
    "plant", "cube", "vasel", "gift", "watermelon", "box", "barrel", "crystal", "deer",
    "helicopter", "pumpkin",
    // the level's own components, found again as the scene is built
    "_instance", "instance"};

// A static that outlives a scene and is not in the run state would make a
// level played after another differ from its replay.
TEST(RunState, EveryStaticOfALevelComponentIsCarriedOrResetAtLevelStart) {
    const fs::path level = fs::path(PAWMONT_TESTS_DIR) / ".." / "src" / "level";
    const std::string carried = read_file(level / "run_state.cpp");
    // A static data member: no function's parentheses before its end.
    const std::regex member(R"(^\s*static\s+(inline\s+)?([\w:<>]+)\s+([^(;=]+)(=[^;(]*)?;)");
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(level)) {
        if (entry.path().extension() != ".h") continue;
        std::istringstream lines(read_file(entry.path()));
        std::string line, statement;
        while (std::getline(lines, line)) {
            // A declaration may go on over the next line.
            statement = statement.empty() ? line : statement + " " + line;
            if (statement.find(';') == std::string::npos &&
                statement.find('(') == std::string::npos &&
                statement.find("static") != std::string::npos)
                continue;
            std::smatch m;
            if (std::regex_search(statement, m, member) && m[2] != "constexpr") {
                std::istringstream names(m[3].str());
                for (std::string name; std::getline(names, name, ',');) {
                    name = std::regex_replace(name, std::regex(R"(\s+)"), "");
                    ++seen;
                    if (kResetAtLevelStart.count(name)) continue;
                    EXPECT_NE(carried.find("::" + name), std::string::npos)
                        << entry.path().filename() << ": the static " << name
                        << " outlives a scene: put it in RunState (src/level/run_state.h), or "
                           "reset it at every level start and name it in kResetAtLevelStart";
                }
            }
            statement.clear();
        }
    }
    EXPECT_GE(seen, 19);  // the scan still finds the statics it knows
}

}  // namespace
