// The save under faults: the process killed in the middle of a stream of
// writes, a damaged save file and one the game may not write. Each ends with a
// clear log line and a game that starts and keeps what it can.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>

#include "app/session.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "support/child.h"
#include "support/start_up.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

class SaveFaultsTest : public ::testing::Test {
  protected:
    fs::path dir;
    std::string path;
    void SetUp() override {
        eng::set_log_quiet(true);
        eng::clear_log_lines();
        dir = fresh_test_dir("faults");
        path = (dir / "settings.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    static bool logged(const std::string& part) {
        for (auto& l : eng::log_lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    int files_kept_aside() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("settings.db.unreadable-", 0) == 0) ++n;
        return n;
    }
    // A save with some progress in it, closed cleanly.
    void write_progress() {
        eng::Settings s(eng::sqlite_settings(path));
        s.set_int("XP", 1500);
        s.set_int("levelonweropen", 4);
        s.set_float("PBGameMusicStore", 0.5f);
        s.set_text("LastDateTime", "12/31/2026 23:50:00");
        for (int n = 1; n <= 40; ++n) s.set_int("unLockDog" + std::to_string(n), 1);
    }
    // The game starts on this save, gets through the start-up scene to the
    // menu, and a coin change it makes is there on the next launch.
    void expect_a_working_game() {
        {
            auto e = make_game_engine("", true, 1, eng::sqlite_settings(path));
            play_to_menu(*e);
            EXPECT_EQ(e->scenes.current(), 1) << "the start-up scene goes on to the menu";
            e->settings->set_int("XP", e->settings->get_int("XP") + 500);
        }
        eng::Settings again(eng::sqlite_settings(path));
        EXPECT_GE(again.get_int("XP"), 500);
    }
};

// --- killed during a stream of writes ------------------------------------------------

// The writer cycles through keys of all three types; each key's values only
// grow, so a value older than the last one reported is a lost write.
constexpr int kStreamKeys = 9;
std::string stream_key(int k) { return "stream" + std::to_string(k); }

int64_t stored_stream_value(const eng::Settings& s, int k) {
    const std::string key = stream_key(k);
    switch (k % 3) {
        case 0:
            return s.get_int(key, -1);
        case 1:
            return s.has(key) ? int64_t(s.get_float(key)) : -1;
        default: {
            const std::string t = s.get_text(key);
            return t.empty() ? -1 : std::stoll(t);
        }
    }
}

// Runs in the child: carries on the stream from what is stored, and reports
// each write through the pipe once it has returned.
[[noreturn]] void write_stream(const std::string& path, int report_fd) {
    eng::set_log_quiet(true);
    eng::Settings s(eng::sqlite_settings(path));
    int64_t n = 0;
    for (int k = 0; k < kStreamKeys; ++k) n = std::max(n, stored_stream_value(s, k));
    for (;;) {
        ++n;
        const int k = int(n % kStreamKeys);
        const std::string key = stream_key(k);
        if (k % 3 == 0)
            s.set_int(key, int32_t(n));
        else if (k % 3 == 1)
            s.set_float(key, float(n));  // exact: the stream stays far below 2^24
        else
            s.set_text(key, std::to_string(n));
        const int32_t done = int32_t(n);
        if (::write(report_fd, &done, sizeof done) != sizeof done) ::_exit(1);
    }
}

TEST_F(SaveFaultsTest, NoReturnedWriteIsLostWhenKilledAtRandomMoments) {
    const unsigned seed = 20261223;
    std::mt19937 rng(seed);
    // Mostly short runs, so kills land during opening and WAL recovery too,
    // and a few long ones that cross the WAL's automatic checkpoints.
    std::uniform_int_distribution<int> short_us(0, 20000), long_us(50000, 150000);
    int64_t last_reported[kStreamKeys];
    std::fill(std::begin(last_reported), std::end(last_reported), -1);
    int total_writes = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            write_stream(path, fds[1]);
        }
        ::close(fds[1]);
        ::usleep(round % 5 == 4 ? long_us(rng) : short_us(rng));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
        int32_t done = 0;
        while (::read(fds[0], &done, sizeof done) == sizeof done) {
            last_reported[done % kStreamKeys] = done;
            ++total_writes;
        }
        ::close(fds[0]);

        eng::Settings s(eng::sqlite_settings(path));
        for (int k = 0; k < kStreamKeys; ++k) {
            const int64_t stored = stored_stream_value(s, k);
            EXPECT_GE(stored, last_reported[k]) << stream_key(k) << " lost a write that returned";
            // At most the one write that was under way when the kill came.
            EXPECT_LE(stored, last_reported[k] < 0 ? kStreamKeys : last_reported[k] + kStreamKeys)
                << stream_key(k) << " holds a value that was never written";
        }
    }
    EXPECT_GT(total_writes, 1000) << "the kills came too early to test much";
    EXPECT_EQ(files_kept_aside(), 0) << "a kill left the save unreadable";
    EXPECT_FALSE(logged("could not be read"));
}

// Every line the settings store logged.
std::string settings_lines() {
    std::string out;
    for (auto& l : eng::log_lines())
        if (l.rfind("settings: ", 0) == 0) out += l + "\n";
    return out;
}

// --- a full disk ----------------------------------------------------------------------

// The save on a disk with no room left, as it is for a player whose disk
// filled up: it is not damaged, and must neither be moved nor lose anything.
TEST_F(SaveFaultsTest, AFullDiskLeavesTheSaveInPlaceAndPlaysOnItsValues) {
    write_progress();
    std::string save;
    {
        std::ifstream in(path, std::ios::binary);
        save.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto seen = in_child(
        [&] { return mount_small_disk(dir, 256 * 1024); },
        [&] {
            eng::clear_log_lines();
            std::ofstream(path, std::ios::binary) << save;
            fill_disk(dir);
            std::string out;
            for (int start = 1; start <= 2; ++start) {
                eng::Settings s(eng::sqlite_settings(path));
                out += "XP " + std::to_string(s.get_int("XP")) + ", open " +
                       std::to_string(s.get_int("levelonweropen")) + ", dogs " +
                       std::to_string(s.all().size() - 4) + "\n";
                s.set_int("XP", 2000);
                out += std::string("saved ") + (s.write_error().empty() ? "yes" : "no") + "\n";
            }
            const std::string lines = settings_lines();
            const std::string line = "settings: " + path + " cannot be written (";
            const std::string rest =
                "); playing on with its values, this run's changes are not saved";
            for (size_t at = 0, n = 0; at < lines.size(); at = lines.find('\n', at) + 1, ++n)
                out += "line " + std::to_string(n) + ": " +
                       (lines.compare(at, line.size(), line) == 0 &&
                                lines.find(rest, at) < lines.find('\n', at)
                            ? "true"
                            : lines.substr(at, lines.find('\n', at) - at)) +
                       "\n";
            for (auto& e : fs::directory_iterator(dir))
                if (e.path().filename().string().find("unreadable") != std::string::npos)
                    out += "kept aside " + e.path().filename().string() + "\n";
            fs::remove(dir / "filler");
            fs::remove(dir / "filler-tail");
            {
                eng::Settings s(eng::sqlite_settings(path));
                s.set_int("XP", s.get_int("XP") + 1);
            }
            out += "with room again XP " +
                   std::to_string(eng::Settings(eng::sqlite_settings(path)).get_int("XP"));
            return out;
        });
    if (!seen) GTEST_SKIP() << "no private mount can be made here";
    EXPECT_EQ(*seen,
              "XP 1500, open 4, dogs 40\n"
              "saved no\n"
              "XP 1500, open 4, dogs 40\n"
              "saved no\n"
              "line 0: true\n"
              "line 1: true\n"
              "with room again XP 1501");
}

// --- damaged files --------------------------------------------------------------------

struct Damage {
    const char* name;
    std::function<void(const std::string& path)> apply;
};

void overwrite(const std::string& path, std::streamoff at, const std::string& bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string noise(size_t n) {
    std::mt19937 rng(7);
    std::string s(n, '\0');
    for (char& c : s) c = char(rng());
    return s;
}

class DamagedSaveTest : public SaveFaultsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaveTest, IsKeptAsideWithAClearMessageAndTheGameStartsFresh) {
    write_progress();
    ASSERT_FALSE(fs::exists(path + "-wal")) << "the save was not closed cleanly";
    GetParam().apply(path);
    eng::Settings s(eng::sqlite_settings(path));
    EXPECT_TRUE(logged("settings: " + path + " could not be read"));
    EXPECT_TRUE(logged("kept it as " + path + ".unreadable-"));
    EXPECT_TRUE(s.all().empty());
    EXPECT_EQ(files_kept_aside(), 1) << "the damaged save is kept for the player";
    expect_a_working_game();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedSaveTest,
    ::testing::Values(
        Damage{"TruncatedToTheFirstPage", [](const std::string& p) { fs::resize_file(p, 4096); }},
        Damage{"TruncatedMidPage", [](const std::string& p) { fs::resize_file(p, 5000); }},
        Damage{"HeaderOverwritten", [](const std::string& p) { overwrite(p, 0, noise(100)); }},
        Damage{"TablePageScrambled", [](const std::string& p) { overwrite(p, 4096, noise(4096)); }},
        Damage{"TextInPlaceOfTheSave",
               [](const std::string& p) {
                   std::ofstream(p, std::ios::trunc) << "XP=999999\nlevelonweropen=5\n";
               }}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(SaveFaultsTest, AGarbageWalFileLosesNothingThatWasSaved) {
    write_progress();
    std::ofstream(path + "-wal", std::ios::binary) << noise(8192);
    eng::Settings s(eng::sqlite_settings(path));
    EXPECT_EQ(s.get_int("XP"), 1500);
    EXPECT_EQ(s.get_int("levelonweropen"), 4);
    EXPECT_EQ(files_kept_aside(), 0);
}

// A bare empty save is a first start killed before SQLite wrote anything:
// it is reported and the game starts afresh in it. Beside a -wal that holds
// something it is damage, and goes aside like any unreadable save.
TEST_F(SaveFaultsTest, ABareEmptySaveIsReportedAndStartedAfreshInPlace) {
    std::ofstream(path, std::ios::trunc).flush();
    {
        eng::Settings s(eng::sqlite_settings(path));
        EXPECT_TRUE(s.all().empty());
        s.set_int("XP", 40);
    }
    EXPECT_TRUE(logged("settings: " + path +
                       " is empty (nothing was ever saved in it); started with empty settings"));
    EXPECT_FALSE(logged("could not be read"));
    EXPECT_EQ(files_kept_aside(), 0);
    EXPECT_EQ(eng::Settings(eng::sqlite_settings(path)).get_int("XP"), 40);
}

TEST_F(SaveFaultsTest, AnEmptySaveBesideAFullWalIsKeptAsideLikeAnyUnreadableOne) {
    std::ofstream(path, std::ios::trunc).flush();
    std::ofstream(path + "-wal") << std::string(4096, 'w');
    eng::Settings s(eng::sqlite_settings(path));
    EXPECT_TRUE(s.all().empty());
    EXPECT_TRUE(logged("settings: " + path + " could not be read (the file is empty); kept it as " +
                       path + ".unreadable-"));
    EXPECT_EQ(files_kept_aside(), 2) << "the save and its -wal, side by side";
    expect_a_working_game();
}

// --- a save the game may not write ----------------------------------------------------

// Runs `body` in a child process that sees `dir` as a read-only file system,
// and returns what it wrote; nothing when this machine cannot make that mount.
std::optional<std::string> in_read_only_dir(const fs::path& dir,
                                            const std::function<std::string()>& body) {
    return in_child([&] { return mount_read_only(dir); }, body);
}

TEST_F(SaveFaultsTest, AReadOnlySaveIsPlayedWithItsValuesAndLeftAsItWas) {
    write_progress();
    const auto seen = in_read_only_dir(dir, [&] {
        std::string out;
        auto e = make_game_engine("", true, 1, eng::sqlite_settings(path));
        out += "XP " + std::to_string(e->settings->get_int("XP")) + "\n";
        out += "open " + std::to_string(e->settings->get_int("levelonweropen")) + "\n";
        out += std::string("message ") +
               (logged("settings: " + path +
                       " and its directory are read-only; playing on with its values, this "
                       "run's changes are not saved")
                    ? "yes"
                    : "no") +
               "\n";
        play_to_menu(*e);
        out += "scene " + std::to_string(e->scenes.current()) + "\n";
        e->settings->set_int("XP", 2000);
        out += "XP now " + std::to_string(e->settings->get_int("XP")) + "\n";
        return out;
    });
    if (!seen)
        GTEST_SKIP() << "no private read-only mount can be made here, and file permissions "
                        "alone do not stop the writes of root, which tests may run as";
    EXPECT_EQ(*seen,
              "XP 1500\n"
              "open 4\n"
              "message yes\n"
              "scene 1\n"
              "XP now 2000\n");
    eng::Settings after(eng::sqlite_settings(path));
    EXPECT_EQ(after.get_int("XP"), 1500) << "the save is as it was";
    EXPECT_EQ(files_kept_aside(), 0) << "a read-only save is not damaged and stays where it is";
}

struct ReadOnlyDirCase {
    const char* name;
    std::function<void(const std::string& path)> prepare;
    const char* said;  // the one line logged, after "settings: <path>" or before it
};

class ReadOnlyDirTest : public SaveFaultsTest,
                        public ::testing::WithParamInterface<ReadOnlyDirCase> {};

// Each case gets one line that says what happened, and nothing claims a file
// was kept aside: nothing can be moved in a read-only directory.
TEST_P(ReadOnlyDirTest, GetsOneLineThatSaysWhatHappened) {
    GetParam().prepare(path);
    const auto seen = in_read_only_dir(dir, [&] {
        eng::Settings s(eng::sqlite_settings(path));
        return settings_lines() + "error: " + s.write_error() + "\n";
    });
    if (!seen)
        GTEST_SKIP() << "no private read-only mount can be made here, and file permissions "
                        "alone do not stop the writes of root, which tests may run as";
    std::string want = GetParam().said;
    for (size_t at; (at = want.find("PATH")) != std::string::npos;) want.replace(at, 4, path);
    EXPECT_EQ(*seen, want);
    EXPECT_EQ(files_kept_aside(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReadOnlyDirTest,
    ::testing::Values(
        ReadOnlyDirCase{"NoSaveYet", [](const std::string&) {},
                        "settings: cannot create PATH (its directory is read-only); this run's "
                        "changes are not saved\n"
                        "error: cannot create PATH (its directory is read-only)\n"},
        ReadOnlyDirCase{"AnEmptySave",
                        [](const std::string& p) { std::ofstream(p, std::ios::trunc).flush(); },
                        "settings: PATH and its directory are read-only, and it cannot be read "
                        "(the file is empty); started with empty "
                        "settings, this run's changes are not saved\n"
                        "error: PATH and its directory are read-only\n"},
        ReadOnlyDirCase{"AnUnreadableSave",
                        [](const std::string& p) { std::ofstream(p) << "not a database"; },
                        "settings: PATH and its directory are read-only, and it cannot be read "
                        "(file is not a database); started with empty "
                        "settings, this run's changes are not saved\n"
                        "error: PATH and its directory are read-only\n"}),
    [](const auto& tp) { return std::string(tp.param.name); });

// A save the player made read-only, then writable again. SQLite makes its
// side files as read-only as the save; left behind, they would stop the
// writes of every later run.
TEST_F(SaveFaultsTest, AReadOnlySaveLeavesNothingBehindThatStopsLaterWrites) {
    fs::permissions(dir, fs::perms::all);  // for the unprivileged child
    const auto seen = in_child(drop_root, [&] {
        std::string out;
        { eng::Settings(eng::sqlite_settings(path)).set_int("XP", 1500); }
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
        {
            eng::Settings s(eng::sqlite_settings(path));
            out += "read-only XP " + std::to_string(s.get_int("XP")) + "\n";
            s.set_int("XP", 2000);
            out += "error: " + s.write_error() + "\n";
        }
        for (const char* side : {"-wal", "-shm"})
            if (fs::exists(path + side)) out += std::string("left ") + side + "\n";
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        {
            eng::Settings s(eng::sqlite_settings(path));
            s.set_int("XP", 2500);
            out += "writable error: " + s.write_error() + "\n";
        }
        out += "XP " + std::to_string(eng::Settings(eng::sqlite_settings(path)).get_int("XP"));
        return out;
    });
    if (!seen) GTEST_SKIP() << "cannot drop root's privileges here, and root ignores permissions";
    EXPECT_EQ(*seen,
              "read-only XP 1500\n"
              "error: " +
                  path +
                  " is read-only\n"
                  "writable error: \n"
                  "XP 2500");
}

// A save left by a game that stopped before moving its last change from the
// -wal into the file, on a disk that is now read-only, without the -shm
// SQLite needs to read the -wal. The file alone misses that change (or holds
// half of it): the game starts on defaults and says so.
TEST_F(SaveFaultsTest, ASaveWhoseWalCannotBeReadIsNotTakenWithoutIt) {
    write_progress();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE settings SET value = 2000 WHERE key = 'XP'", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        // As it was when the game stopped: the change in the -wal alone.
        for (const char* ext : {"", "-wal"})
            fs::copy_file(path + ext, path + ext + ".then", fs::copy_options::overwrite_existing);
        sqlite3_close(db);
    }
    for (const char* ext : {"", "-wal"}) fs::rename(path + ext + ".then", path + ext);
    fs::remove(path + "-shm");
    const auto seen = in_read_only_dir(dir, [&] {
        eng::Settings s(eng::sqlite_settings(path));
        return "XP " + std::to_string(s.get_int("XP", -1)) + "\n" + settings_lines();
    });
    if (!seen)
        GTEST_SKIP() << "no private read-only mount can be made here, and file permissions "
                        "alone do not stop the writes of root, which tests may run as";
    EXPECT_EQ(*seen, "XP -1\nsettings: " + path +
                         " and its directory are read-only, and it cannot be read (unable to "
                         "open database file); started with empty settings, this run's changes "
                         "are not saved\n");
    EXPECT_EQ(eng::Settings(eng::sqlite_settings(path)).get_int("XP"), 2000)
        << "with the disk writable again, the change in the -wal is there";
}

// --- a save another program is writing ------------------------------------------------

// Another program has the save open with a change of its own not yet in the
// file (in WAL mode with exclusive locking, as a tool may open it). The file
// read past that lock holds older values, or half of a change being moved
// in: the game starts on defaults, says so in one line, and leaves the save
// and the other program's change alone.
TEST_F(SaveFaultsTest, ASaveHeldByAnotherWriterIsNotReadPastItsLock) {
    write_progress();
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        sqlite3* db = nullptr;
        const bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                        sqlite3_exec(db,
                                     "PRAGMA locking_mode=EXCLUSIVE;"
                                     "UPDATE settings SET value = 2000 WHERE key = 'XP'",
                                     nullptr, nullptr, nullptr) == SQLITE_OK;
        const char said = ok ? 'y' : 'n';
        if (::write(ready[1], &said, 1) != 1) ::_exit(1);
        for (char c; ::read(release[0], &c, 1) > 0;) {
        }
        sqlite3_close(db);
        ::_exit(ok ? 0 : 1);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(said, 'y') << "the other program could not take the save";
    std::string seen;
    {
        eng::Settings s(eng::sqlite_settings(path));
        seen = "XP " + std::to_string(s.get_int("XP", -1)) + ", values " +
               std::to_string(s.all().size()) + "\n" + settings_lines();
        s.set_int("XP", 1);
        seen += "error: " + s.write_error() + "\n";
    }
    ::close(release[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string in_use = path + " is in use by another program (database is locked)";
    EXPECT_EQ(seen, "XP -1, values 0\nsettings: " + in_use +
                        ", and it cannot be read (database is locked); started with empty "
                        "settings, this run's changes are not saved\nerror: " +
                        in_use + "\n");
    EXPECT_EQ(files_kept_aside(), 0);
    EXPECT_EQ(eng::Settings(eng::sqlite_settings(path)).get_int("XP"), 2000)
        << "the other program's change stands";
}

}  // namespace
