// Replays end to end: the bot's run of every level is recorded and played
// back headless to the same result; a changed result is caught; damaged
// recordings are refused; the player's save and logs stay as they were.
#include <gmock/gmock.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/replay_file.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

std::vector<fs::path> recordings(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir / "replays", ec)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// A short bot run of one level, recorded into `dir`; returns the recording.
fs::path record_level(const fs::path& dir, int chapter, int level) {
    const char* key = chapter == 0 ? "Levelselected" : "Levelselectedjoy";
    run_pawmont(std::string("settings set ") + key + " int " + std::to_string(level), dir);
    run_pawmont("settings set dog int " + std::to_string(level % 4), dir);
    run_pawmont("--headless --autoplay --seconds 5 --seed 7 --scene " + std::to_string(chapter + 2),
                dir);
    const auto all = recordings(dir);
    return all.empty() ? fs::path() : all.back();
}

struct Level {
    int chapter, level;
};

class ReplayEveryLevel : public ::testing::TestWithParam<Level> {};

TEST_P(ReplayEveryLevel, PlaysBackToTheRecordedResult) {
    const fs::path dir = fresh_test_dir("replay");
    const fs::path file = record_level(dir, GetParam().chapter, GetParam().level);
    ASSERT_FALSE(file.empty());
    std::string error;
    const auto r = decode_replay(read_file(file), error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->start.level, GetParam().level);
    EXPECT_EQ(r->start.dog, GetParam().level % 4);
    EXPECT_FALSE(r->result.events.empty());  // the level's start at least
    EXPECT_GT(r->result.frames, 200);
    int status = -1;
    const std::string out =
        run_pawmont("--replay " + file.string() + " --headless --verify", dir, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_THAT(out, HasSubstr("replay matches the recording"));
}

INSTANTIATE_TEST_SUITE_P(All, ReplayEveryLevel,
                         ::testing::Values(Level{0, 1}, Level{0, 2}, Level{0, 3}, Level{0, 4},
                                           Level{0, 5}, Level{1, 1}, Level{1, 2}, Level{1, 3},
                                           Level{1, 4}, Level{1, 5}),
                         [](const auto& info) {
                             return test_name(
                                 std::string(info.param.chapter ? "joyland" : "house") +
                                 std::to_string(info.param.level));
                         });

// The replay itself is checked: a recording whose result was changed, or
// whose inputs were, no longer verifies, and the first difference is named.
TEST(Replay, VerifyNamesTheFirstDifference) {
    const fs::path dir = fresh_test_dir("replay");
    const fs::path file = record_level(dir, 0, 2);
    std::string error;
    auto r = decode_replay(read_file(file), error);
    ASSERT_TRUE(r) << error;

    Replay scored = *r;
    scored.result.score += 10;
    write_file(dir / "scored.replay", encode_replay(scored));
    int status = -1;
    std::string out = run_pawmont(
        "--replay " + (dir / "scored.replay").string() + " --headless --verify", dir, &status);
    EXPECT_EQ(status, 1);
    EXPECT_THAT(out, HasSubstr("score: recorded " + std::to_string(scored.result.score)));

    Replay still = *r;  // the dog never moves
    for (ReplayFrame& f : still.frames)
        for (eng::Vec2& s : f.sticks) s = {0, 0};
    write_file(dir / "still.replay", encode_replay(still));
    out = run_pawmont("--replay " + (dir / "still.replay").string() + " --headless --verify", dir,
                      &status);
    EXPECT_EQ(status, 1);
    EXPECT_THAT(out, HasSubstr("replay differs"));
}

// A level played after a restart in the same process starts from the same
// state as one built first in its process, so both recordings verify.
TEST(Replay, ALevelPlayedAfterARestartVerifies) {
    const fs::path dir = fresh_test_dir("replay");
    write_file(dir / "restart.txt",
               "wait 3\npress Gameplay_Handler.pause\npress Gameplay_Handler.RestartJump\n"
               "wait-scene 2\nautoplay 300\n");
    int status = -1;
    run_pawmont("--headless --scene 2 --seed 7 --script " + (dir / "restart.txt").string(), dir,
                &status);
    ASSERT_EQ(status, 0);
    const auto all = recordings(dir);
    ASSERT_EQ(all.size(), 2u);
    for (const fs::path& file : all) {
        const std::string out =
            run_pawmont("--replay " + file.string() + " --headless --verify", dir, &status);
        EXPECT_EQ(status, 0) << file << ": " << out;
    }
}

TEST(Replay, LeavesTheSaveAndTheLogsAlone) {
    const fs::path dir = fresh_test_dir("replay");
    const fs::path file = record_level(dir, 1, 1);
    const std::string save = read_file(dir / "settings.db"),
                      log = read_file(dir / "analytics.jsonl");
    int status = -1;
    run_pawmont("--replay " + file.string() + " --headless", dir, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read_file(dir / "settings.db"), save);
    EXPECT_EQ(read_file(dir / "analytics.jsonl"), log);
    EXPECT_EQ(recordings(dir).size(), 1u);  // a replay records nothing
}

TEST(Replay, KeepsTheLastTwentyRuns) {
    const fs::path dir = fresh_test_dir("replay");
    fs::create_directories(dir / "replays");
    for (int i = 10; i < 35; ++i)
        write_file(dir / "replays" / ("20000101-0000" + std::to_string(i) + "-house-1.replay"),
                   "x");
    const fs::path file = record_level(dir, 0, 1);
    const auto all = recordings(dir);
    EXPECT_EQ(all.size(), 20u);
    EXPECT_EQ(all.back(), file);
    EXPECT_EQ(all.front().filename(), "20000101-000016-house-1.replay");
}

struct Damage {
    const char* name;
    std::string (*make)(const std::string& good);
    const char* message;
};

// A file of this version that unpacks to `json_body`.
std::string packed(const std::string& json_body) {
    const std::string good = encode_replay(Replay{});
    uLongf size = compressBound(json_body.size());
    std::string z(size, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &size,
             reinterpret_cast<const Bytef*>(json_body.data()), json_body.size());
    return good.substr(0, good.find('\n') + 1) + z.substr(0, size);
}

const Damage kDamage[] = {
    {"empty", [](const std::string&) { return std::string(); }, "not a Pawmont Simulator replay"},
    {"text", [](const std::string&) { return std::string("hello\nworld"); },
     "not a Pawmont Simulator replay"},
    {"other version",
     [](const std::string& g) { return "pawmont-replay 1 0.0.9" + g.substr(g.find('\n')); },
     "recorded by version \"0.0.9\""},
    {"cut short", [](const std::string& g) { return g.substr(0, g.size() * 2 / 3); },
     "damaged: its data does not unpack"},
    {"flipped byte",
     [](const std::string& g) {
         std::string b = g;
         b[b.size() / 2] ^= 0x5a;
         return b;
     },
     "damaged"},
    {"trailing bytes", [](const std::string& g) { return g + "more"; },
     "damaged: its data does not unpack"},
    {"raw body", [](const std::string& g) { return g.substr(0, g.find('\n') + 1) + "{}"; },
     "damaged: its data does not unpack"},
    {"not json", [](const std::string&) { return packed("{\"start\":"); }, "damaged"},
    {"fields missing", [](const std::string&) { return packed("{\"start\":{}}"); }, "damaged"},
    {"menu scene",
     [](const std::string& g) {
         std::string error;
         auto r = decode_replay(g, error);
         r->start.scene = 1;
         return encode_replay(*r);
     },
     "the scene is not a level scene"},
    {"frames and result disagree",
     [](const std::string& g) {
         std::string error;
         auto r = decode_replay(g, error);
         r->frames.pop_back();
         return encode_replay(*r);
     },
     "another number of frames"},
};

class ReplayDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(ReplayDamaged, IsRefusedWithItsReasonAndStatusTwo) {
    static const fs::path dir = fresh_test_dir("replay-damaged");
    static const std::string good = read_file(record_level(dir, 0, 1));
    const std::string bytes = GetParam().make(good);
    std::string error;
    EXPECT_FALSE(decode_replay(bytes, error));
    EXPECT_THAT(error, HasSubstr(GetParam().message));
    const fs::path bad = dir / (test_name(GetParam().name) + ".replay");
    write_file(bad, bytes);
    int status = -1;
    run_pawmont("--replay " + bad.string() + " --headless --verify", dir, &status);
    EXPECT_EQ(status, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplayDamaged, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return test_name(info.param.name); });

TEST(Replay, AMissingFileIsStatusTwo) {
    const fs::path dir = fresh_test_dir("replay");
    int status = -1;
    run_pawmont("--replay " + (dir / "none.replay").string() + " --headless", dir, &status);
    EXPECT_EQ(status, 2);
}

}  // namespace
