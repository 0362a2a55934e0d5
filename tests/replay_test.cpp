// Replays end to end: the bot's run of every level is recorded and played
// back headless to the same result; a changed result is caught; damaged
// recordings are refused; the player's save and logs stay as they were.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/replay_file.h"
#include "engine/log.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Binary mode keeps the packed bytes unchanged on platforms that translate line ends. A file that
// cannot be opened gives an empty string.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const fs::path& p, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // a later run reads the file.
    std::ofstream(p, std::ios::binary) << bytes;
}

std::vector<fs::path> recordings(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // With the error code a missing folder gives an empty list instead of an exception.
    for (auto& e : fs::directory_iterator(dir / "replays", ec)) out.push_back(e.path());
    // Directory order is unspecified. The names begin with a date and time, so sorting puts the
    // newest recording last.
    std::sort(out.begin(), out.end());
    return out;
}

// A short bot run of one level, recorded into `dir`; returns the recording.
fs::path record_level(const fs::path& dir, int chapter, int level) {
    const char* key = chapter == 0 ? "Levelselected" : "Levelselectedjoy";
    run_pawmont(std::string("settings set ") + key + " int " + std::to_string(level), dir);
    // Varies the dog with the level: level 3 uses dog 3, level 4 wraps to 0 and level 5 to 1.
    run_pawmont("settings set dog int " + std::to_string(level % 4), dir);
    // Chapters 0 and 1 are scenes 2 and 3. The settings above have to be stored first, because
    // this separate run reads the level and dog from the same folder.
    run_pawmont("--headless --autoplay --seconds 5 --seed 7 --scene " + std::to_string(chapter + 2),
                dir);
    const auto all = recordings(dir);
    // An empty path tells the caller that nothing was recorded.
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
    // Five seconds must give more than 200 frames, which rules out a recording that stopped early.
    EXPECT_GT(r->result.frames, 200);
    // Starts at -1 so that a status that was never filled in cannot pass for success.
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
                         [](const auto& tp) {
                             return test_name(std::string(tp.param.chapter ? "joyland" : "house") +
                                              std::to_string(tp.param.level));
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
    for (InputRun& run : still.inputs)
        for (eng::Vec2& s : run.what.sticks) s = {0, 0};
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
    // Both files are read after the recording run, which may write to them, and before the replay,
    // which must not.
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
    // Makes 25 old files numbered 10 to 34. The new run is the 26th, so the six oldest, 10 to 15,
    // must go and 16 becomes the first. Their content is no valid recording, so clearing out
    // cannot depend on decoding them.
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
    std::function<std::string(const std::string& good)> make;
    const char* message;
};

// A file of this version that unpacks to `json_body`.
std::string packed(const std::string& json_body) {
    // Borrows the header line from a real encoding, so the version check passes and decoding gets
    // as far as the body.
    const std::string good = encode_replay(Replay{});
    // compressBound gives the largest size that can be needed. compress then lowers size to the
    // bytes really used, and the return line cuts the buffer to that.
    uLongf size = compressBound(json_body.size());
    std::string z(size, '\0');
    compress(reinterpret_cast<Bytef*>(z.data()), &size,
             reinterpret_cast<const Bytef*>(json_body.data()), json_body.size());
    return good.substr(0, good.find('\n') + 1) + z.substr(0, size);
}

std::string unpacked(const std::string& file) {
    const std::string z = file.substr(file.find('\n') + 1);
    std::string out(64u << 20, '\0');
    uLongf size = out.size();
    uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
               reinterpret_cast<const Bytef*>(z.data()), z.size());
    out.resize(size);
    return out;
}

// The JSON body with its first `from` replaced by `to`, packed again.
std::string packed_body(std::string body, const std::string& from, const std::string& to) {
    body.replace(body.find(from), from.size(), to);
    const std::string p = packed(body);
    return p.substr(p.find('\n') + 1);
}

// The good recording, changed by `edit` and encoded again.
template <class Edit>
auto edited(Edit) {
    return [](const std::string& g) {
        std::string error;
        auto r = decode_replay(g, error);
        Edit{}(*r);
        return encode_replay(*r);
    };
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
    {"frames and result disagree", edited([](Replay& r) { --r.result.frames; }),
     "another number of frames"},
    {"frames and times disagree", edited([](Replay& r) { ++r.times.back().frames; }),
     "frame times are for another number of frames"},
    {"version not UTF-8",
     [](const std::string& g) { return "pawmont-replay 2 \xff" + g.substr(g.find('\n')); },
     "recorded by version \"\\xFF\""},
    {"other format",
     [](const std::string& g) { return "pawmont-replay 9 0.1" + g.substr(g.find('\n')); },
     "a replay in format 9"},
    {"archive bomb", [](const std::string&) { return packed(std::string(65u << 20, ' ')); },
     "unpacks to more than 64 MB"},
    {"parser quotes the bytes", [](const std::string&) { return packed("{\"start\":\xff\xfe}"); },
     "\\xFF"},
    {"nested deep", [](const std::string&) { return packed(std::string(1u << 20, '[')); },
     "nested too deep"},
    {"millions of lists",
     [](const std::string&) {
         std::string body = "{\"start\":[";
         for (int i = 0; i < 4'000'000; ++i) body += "{},";
         return packed(body + "{}]}");
     },
     "too many lists"},
    {"too many keys", edited([](Replay& r) {
         for (int k = 0; k < 65; ++k) r.inputs[0].what.input.held.insert("k" + std::to_string(k));
     }),
     "too many keys in a frame"},
    {"too many clicks", edited([](Replay& r) { r.inputs[0].clicks.assign(17, "Canvas/Pause#0"); }),
     "too many clicks"},
    {"too many sticks", edited([](Replay& r) {
         r.inputs[0].what.sticks.assign(17, {0, 0});
     }),
     "too many joysticks"},
    {"more than four hours", edited([](Replay& r) {
         r.inputs.back().frames += kMaxReplayFrames;
         r.times.back().frames += kMaxReplayFrames;
         r.result.frames += kMaxReplayFrames;
     }),
     "at most four hours"},
    {"clock far ahead", edited([](Replay& r) { r.start.clock_ms = 9200000000000000000LL; }),
     "wall clock is out of range"},
    {"clock far back", edited([](Replay& r) { r.start.clock_ms = -9200000000000000000LL; }),
     "wall clock is out of range"},
    {"banner in no place", edited([](Replay& r) {
         r.start.ads = eng::AdsState{};
         r.start.ads->banners["side"].pos = eng::BannerPosition(42);
     }),
     "a banner's place is unknown"},
    {"ad loading for ever", edited([](Replay& r) {
         r.start.ads = eng::AdsState{};
         r.start.ads->interstitial_loading["unit"] = 1e30f;
     }),
     "an ad's time is out of range"},
    {"run of a fraction of a frame",
     [](const std::string& g) {
         return g.substr(0, g.find('\n') + 1) +
                packed_body(unpacked(g), "\"frames\":[", "\"frames\":[{\"n\":1e30},");
     },
     "not a whole number"},
};

class ReplayDamaged : public ::testing::TestWithParam<Damage> {};

TEST_P(ReplayDamaged, IsRefusedWithItsReasonAndStatusTwo) {
    // Static, so cases run in one process share a single recording and do not each start the game
    // to make one. The case name keeps their damaged files apart.
    static const fs::path dir = fresh_test_dir("replay-damaged");
    static const std::string good = read_file(record_level(dir, 0, 1));
    const std::string bytes = GetParam().make(good);
    std::string error;
    // The same bytes are tried twice, through the decoder for the reason and through the program
    // for the exit status.
    EXPECT_FALSE(decode_replay(bytes, error));
    EXPECT_THAT(error, HasSubstr(GetParam().message));
    const fs::path bad = dir / (test_name(GetParam().name) + ".replay");
    write_file(bad, bytes);
    int status = -1;
    run_pawmont("--replay " + bad.string() + " --headless --verify", dir, &status);
    EXPECT_EQ(status, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplayDamaged, ::testing::ValuesIn(kDamage),
                         [](const auto& tp) { return test_name(tp.param.name); });

// A rewarded video left before its end, by its close button or by a script,
// pays nothing; one watched to its end boosts the dog. Either way the replay
// meets the same video and the same answer, and ends where the run did.
class ReplayRewardedVideo : public ::testing::TestWithParam<const char*> {};

TEST_P(ReplayRewardedVideo, VerifiesHoweverTheVideoEnded) {
    const fs::path dir = fresh_test_dir("replay-video");
    const fs::path script = dir / "video.txt";
    // The bot then plays the level out, well past the video's own end,
    // where an unrecorded close would pay in the replay.
    std::ofstream(script) << "wait 0.5\npress booster.showreward\nwait 1.2\n"
                             "press booster.showreward\n"
                          << GetParam() << "\nautoplay 100\n";
    int status = -1;
    run_pawmont("--headless --seed 7 --scene 2 --script " + script.string(), dir, &status);
    ASSERT_EQ(status, 0);
    const auto files = recordings(dir);
    ASSERT_EQ(files.size(), 1u);
    const std::string out =
        run_pawmont("--replay " + files[0].string() + " --headless --verify", dir, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_THAT(out, HasSubstr("replay matches the recording"));
}

INSTANTIATE_TEST_SUITE_P(Endings, ReplayRewardedVideo,
                         ::testing::Values("ad close", "ad complete",
                                           "wait 0.1\nclick AdVideoClose"),
                         [](const auto& tp) { return test_name(tp.param); });

// What is not a regular file of a sane size is refused before it is read:
// a device would be read for ever, a pipe with no writer would wait for ever.
TEST(Replay, OnlyARegularFileOfASaneSizeIsRead) {
    const fs::path dir = fresh_test_dir("replay");
    fs::create_directories(dir / "a-directory.replay");
    fs::create_symlink("/dev/zero", dir / "zero.replay");
    ASSERT_EQ(mkfifo((dir / "pipe.replay").c_str(), 0600), 0);
    std::ofstream(dir / "huge.replay").close();
    fs::resize_file(dir / "huge.replay", kMaxReplayBytes + 1);  // sparse: no disk taken
    const struct {
        const char* file;
        const char* message;
    } cases[] = {{"none.replay", "cannot be read (No such file or directory)"},
                 {"a-directory.replay", "is a directory"},
                 {"zero.replay", "is not a regular file"},
                 {"pipe.replay", "is not a regular file"},
                 {"huge.replay", "larger than 64 MB"}};
    for (const auto& c : cases) {
        const std::string path = (dir / c.file).string();
        std::string error;
        EXPECT_FALSE(read_replay_file(path, error)) << c.file;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.file;
        auto played = std::async(std::launch::async, [&] {
            int status = -1;
            run_pawmont("--replay " + path + " --headless --verify", dir.string(), &status);
            return status;
        });
        if (played.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
            ADD_FAILURE() << c.file << ": still waiting after a minute";
            ::close(::open(path.c_str(), O_WRONLY | O_NONBLOCK));  // lets a reader of the pipe go
        }
        EXPECT_EQ(played.get(), 2) << c.file;
    }
}

// A recording made before the frame times got runs of their own still plays
// back to its result: a live run in the window, one of the replay fuzzer's
// seeds.
TEST(Replay, ARecordingOfTheFirstFormatStillVerifies) {
    const fs::path file = fs::path(PAWMONT_TESTS_DIR).parent_path() / "fuzz" / "corpus" / "replay" /
                          "format1_window.replay";
    std::string error;
    const auto r = decode_replay(read_file(file), error);
    ASSERT_TRUE(r) << error;
    EXPECT_GT(r->times.size(), 100u);  // the window's own frame times
    int status = -1;
    const std::string out = run_pawmont("--replay " + file.string() + " --headless --verify",
                                        fresh_test_dir("replay").string(), &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_THAT(out, HasSubstr("replay matches the recording"));
}

// Runs of equal frames stay runs once read: four hours of a frame with
// every key held are one run, not a million copies of it.
TEST(Replay, ARunOfFramesIsReadAsOneRun) {
    Replay r;
    r.start.scene = 2;
    ReplayInput held;
    for (size_t k = 0; k < kMaxReplayKeys; ++k) held.input.held.insert("key" + std::to_string(k));
    r.inputs = {{held, {}, kMaxReplayFrames}};
    r.times = {{1.0f / 60.0f, kMaxReplayFrames}};
    r.result.frames = kMaxReplayFrames;
    std::string error;
    const auto back = decode_replay(encode_replay(r), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->inputs.size(), 1u);
    EXPECT_EQ(back->inputs[0].what, held);
    EXPECT_EQ(back->frames(), kMaxReplayFrames);
}

// A frame time goes onto the steps and comes back from the file exactly; the
// steps keep pace with the real clock; a steady rate is a run of one value
// or a few, so a minute of it costs next to nothing.
TEST(Replay, FrameTimesAreExactAndASteadyRateIsCheap) {
    FrameTimeSteps headless;
    EXPECT_EQ(headless.take(1.0f / 60.0f), 1.0f / 60.0f);  // the bot's frames are kept as they are
    const float rates[] = {60.0f, 59.94f, 144.0f, 30.0f};
    for (float hz : rates) {
        FrameTimeSteps steps;
        Replay r;
        double real = 0, played = 0;
        for (int i = 0; i < 60 * 60; ++i) {
            const float dt = steps.take(1.0f / hz);
            real += 1.0f / hz;
            played += dt;
            r.add_frame(dt, {}, {});
        }
        EXPECT_NEAR(played, real, kFrameTimeStep) << hz;
        r.result.frames = r.frames();
        r.start.scene = 2;
        const std::string file = encode_replay(r);
        EXPECT_LT(file.size() - encode_replay(Replay{}).size(), 1000u) << hz << " Hz";
        std::string error;
        const auto back = decode_replay(file, error);
        ASSERT_TRUE(back) << error;
        ASSERT_EQ(back->times.size(), r.times.size()) << hz;
        for (size_t i = 0; i < r.times.size(); ++i) {
            EXPECT_EQ(back->times[i].dt, r.times[i].dt);
            EXPECT_EQ(back->times[i].frames, r.times[i].frames);
        }
    }
}

// A run with no level chosen plays level 1, and is named and labelled so.
TEST(Replay, IsNamedByTheLevelPlayed) {
    const fs::path dir = fresh_test_dir("replay");
    run_pawmont("--headless --autoplay --seconds 3 --seed 7 --scene 2", dir);
    const auto all = recordings(dir);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_THAT(all[0].filename().string(), ::testing::EndsWith("-house-1.replay"));
    const std::string out = run_pawmont("--replay " + all[0].string() + " --headless", dir);
    EXPECT_THAT(out, HasSubstr("replay house level 1, dog 0"));
}

// The difference is named in a line a person can read, however long the
// values that differ.
TEST(Replay, AReplayThatDiffersIsQuotedShort) {
    const fs::path dir = fresh_test_dir("replay");
    std::string error;
    auto r = decode_replay(read_file(record_level(dir, 0, 1)), error);
    ASSERT_TRUE(r) << error;
    r->result.events[0] = std::string(100000, 'x') + "\xff";
    write_file(dir / "long.replay", encode_replay(*r));
    int status = -1;
    const std::string out = run_pawmont(
        "--replay " + (dir / "long.replay").string() + " --headless --verify", dir, &status);
    EXPECT_EQ(status, 1);
    EXPECT_THAT(out, HasSubstr("replay differs: analytics event 1"));
    EXPECT_LT(out.size(), 1000u);
}

// A recording made before levels kept their best scores and stars lacks
// those keys, and the run replayed now writes them: it still matches. Any
// other key a replay adds, or one of those keys that differs from what a
// recording holds, is a difference.
TEST(Replay, ARecordingFromBeforeTheStarsStillMatchesTheRunThatKeepsThem) {
    ReplayResult before;
    before.store = {{"XP", int_value(500)}, {"housecompleted", int_value(1)}};
    ReplayResult now = before;
    now.store.insert({{"housebest1", int_value(240)}, {"housestars1", int_value(1)}});
    // A recording of today's format keeps them, so lacking one is a difference.
    EXPECT_THAT(first_difference(before, now),
                HasSubstr("stored \"housebest1\": recorded \"(absent)\", replayed {\"i\":240}"));
    before.before_level_records = true;
    EXPECT_EQ(first_difference(before, now), "");
    EXPECT_THAT(first_difference(now, before),
                HasSubstr("stored \"housebest1\": recorded {\"i\":240}, replayed \"(absent)\""));
    ReplayResult more_stars = now;
    more_stars.store["housestars1"] = int_value(2);
    EXPECT_THAT(first_difference(more_stars, now), HasSubstr("stored \"housestars1\""));
    now.store["levelonweropen"] = int_value(3);
    EXPECT_THAT(first_difference(before, now), HasSubstr("stored \"levelonweropen\""));
}

// A level entered from the menu comes up under the interstitial that the
// menu asked for, and is paused while it shows. Its replay starts from the
// same ad provider, so the ad comes up and pauses it there too; otherwise
// the replayed level ran seconds ahead of the recorded one, and keys held
// under the ad moved the dog, or a run that ended just after its fail was
// replayed to the Level Failed panel.
struct UnderTheAd {
    const char* name;
    const char* ending;    // the script once the level is there
    int start_health = 0;  // the house levels', when not as shipped
};

const UnderTheAd kUnderTheAd[] = {
    {"keys held under the ad",
     "hold w\nwait 2\nrelease w\nclick AdClose\npress Gameplay_Handler.resume\n"
     "hold w\nwait 1\nrelease w\n"},
    {"ends just after its fail",
     "wait 2.1\nclick AdClose\npress Gameplay_Handler.resume\nwait 9.45\n", 5},
};

class ReplayUnderTheAd : public ::testing::TestWithParam<UnderTheAd> {};

TEST_P(ReplayUnderTheAd, Verifies) {
    const fs::path dir = fresh_test_dir("replay");
    // The shipped walk from a first start to level 2, up to the ad over it.
    std::string walk =
        read_file(fs::path(PAWMONT_TESTS_DIR) / "scripts" / "menu_to_house_level2.txt");
    walk = walk.substr(0, walk.find("wait 0.1\nexpect-active AdInterstitial"));
    ASSERT_THAT(walk, HasSubstr("wait-scene 2"));
    write_file(dir / "walk.txt", walk + "expect-active AdInterstitial\n" + GetParam().ending);
    struct Assets {
        fs::path copy;
        ~Assets() {
            if (copy.empty()) return;
            unsetenv("PAWMONT_ASSETS");
            fs::remove_all(copy);
        }
    } assets;
    if (GetParam().start_health > 0) {
        assets.copy = dir / "assets";
        fs::copy(PAWMONT_ASSETS_DIR, assets.copy, fs::copy_options::recursive);
        nlohmann::json house =
            nlohmann::json::parse(read_file(assets.copy / "scenes" / "house.json"));
        house["start_health"] = GetParam().start_health;
        write_file(assets.copy / "scenes" / "house.json", house.dump());
        setenv("PAWMONT_ASSETS", assets.copy.c_str(), 1);
    }
    int status = -1;
    std::string out =
        run_pawmont("--headless --scene 1 --script " + (dir / "walk.txt").string(), dir, &status);
    ASSERT_EQ(status, 0) << out;
    const auto all = recordings(dir);
    ASSERT_EQ(all.size(), 1u);
    out = run_pawmont("--replay " + all[0].string() + " --headless --verify", dir, &status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_THAT(out, HasSubstr("replay matches the recording"));
}

INSTANTIATE_TEST_SUITE_P(Table, ReplayUnderTheAd, ::testing::ValuesIn(kUnderTheAd),
                         [](const auto& tp) { return test_name(tp.param.name); });

// Two runs that end in one second are kept in the order they were made:
// the second is named "-2", which the names alone sort before the first.
TEST(Replay, KeepsTheNewerOfTwoRunsOfOneSecond) {
    const fs::path dir = fresh_test_dir("replay");
    const fs::path kept = dir / "replays";
    fs::create_directories(kept);
    write_file(kept / "20000101-000010-house-1.replay", "x");
    write_file(kept / "20000101-000010-house-1-2.replay", "x");
    for (int i = 11; i < 29; ++i)
        write_file(kept / ("20000101-0000" + std::to_string(i) + "-house-1.replay"), "x");
    const fs::path file = record_level(dir, 0, 1);
    const auto all = recordings(dir);
    EXPECT_EQ(all.size(), 20u);
    EXPECT_EQ(all.back(), file);
    EXPECT_TRUE(fs::exists(kept / "20000101-000010-house-1-2.replay"));
    EXPECT_FALSE(fs::exists(kept / "20000101-000010-house-1.replay"));
}

eng::SettingValue float_value(float f) { return {eng::SettingValue::Type::Float, 0, f, {}}; }
eng::SettingValue text_value(std::string s) {
    return {eng::SettingValue::Type::Text, 0, 0, std::move(s)};
}

// Whatever the save holds comes back from a recording as it was: floats
// that are no number, text and keys that are not UTF-8 (beside UTF-8 ones
// that look the same once read one character a byte).
TEST(Replay, StoredValuesComeBackExactly) {
    const float nan = std::numeric_limits<float>::quiet_NaN(),
                inf = std::numeric_limits<float>::infinity();
    const eng::SettingValues store = {
        {"nan", float_value(nan)},
        {"inf", float_value(inf)},
        {"-inf", float_value(-inf)},
        {"tiny", float_value(1e-45f)},
        {"bytes", text_value("a\xff\xfe\x80"
                             "b")},
        {"y umlaut", text_value("\u00ff")},
        {"\xff", text_value("key of a byte")},
        {"\u00ff", text_value("key of a character")},
        {"nul", text_value(std::string("a\0b", 3))},
        {"XP", int_value(500)},
    };
    Replay r;
    r.start.scene = 2;
    r.start.store = store;
    r.result.store = store;
    std::string error;
    const auto back = decode_replay(encode_replay(r), error);
    ASSERT_TRUE(back) << error;
    for (const eng::SettingValues* got : {&back->start.store, &back->result.store}) {
        ASSERT_EQ(got->size(), store.size());
        for (auto& [k, v] : store) {
            ASSERT_TRUE(got->count(k)) << eng::printable(k);
            const eng::SettingValue& g = got->at(k);
            EXPECT_EQ(g.type, v.type) << k;
            EXPECT_EQ(g.s, v.s) << eng::printable(k);
            EXPECT_EQ(g.i, v.i) << k;
            if (std::isnan(v.f))
                EXPECT_TRUE(std::isnan(g.f)) << k;
            else
                EXPECT_EQ(g.f, v.f) << k;
        }
    }
    EXPECT_EQ(first_difference(back->result, r.result), "");
}

// A run over a save with text that is not UTF-8 starts its replay from that
// very save, and verifies.
TEST(Replay, ASaveWithBytesThatAreNotUtf8IsReplayedAsItWas) {
    const fs::path dir = fresh_test_dir("replay");
    run_pawmont(
        "settings set Note text 'a\xff"
        "b'",
        dir);  // the byte itself, in quotes
    const fs::path file = record_level(dir, 0, 1);
    std::string error;
    const auto r = decode_replay(read_file(file), error);
    ASSERT_TRUE(r) << error;
    ASSERT_TRUE(r->start.store.count("Note"));
    EXPECT_EQ(r->start.store.at("Note").s,
              "a\xff"
              "b");
    int status = -1;
    const std::string out =
        run_pawmont("--replay " + file.string() + " --headless --verify", dir, &status);
    EXPECT_EQ(status, 0) << out;
}

// Only a recording of an earlier format that holds no level record at all
// may come from before the records.
TEST(Replay, OnlyAnEarlierRecordingWithNoRecordsMayLackThem) {
    auto format = [](std::string file, char f) {
        file[file.find(' ') + 1] = f;
        return file;
    };
    Replay r;
    r.start.scene = 2;
    std::string error;
    EXPECT_FALSE(decode_replay(encode_replay(r), error)->result.before_level_records);
    EXPECT_TRUE(decode_replay(format(encode_replay(r), '2'), error)->result.before_level_records);
    r.result.store["housebest1"] = int_value(240);
    EXPECT_FALSE(decode_replay(format(encode_replay(r), '2'), error)->result.before_level_records);
}

// A file that cannot be read ends like a damaged one; status 1 is what a replay with a different
// result gives.
TEST(Replay, AMissingFileIsStatusTwo) {
    const fs::path dir = fresh_test_dir("replay");
    int status = -1;
    run_pawmont("--replay " + (dir / "none.replay").string() + " --headless", dir, &status);
    EXPECT_EQ(status, 2);
}

}  // namespace
