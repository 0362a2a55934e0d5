// The settings store: typed reads with defaults, and the SQLite file.
#include "engine/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Gives a test its own directory and database path. Tests open a second store on the same path to
// see what really reached the file, and search the log for what the store reported.
class SqliteSettingsTest : public ::testing::Test {
  protected:
    fs::path dir;
    std::string path;
    void SetUp() override {
        eng::set_log_quiet(true);
        // The log outlives a single test, so lines left by an earlier one could otherwise satisfy
        // logged().
        eng::clear_log_lines();
        dir = fresh_test_dir("settings");
        path = (dir / "settings.db").string();
    }
    // Removes the whole directory, so files that the store or SQLite left beside the database go
    // too.
    void TearDown() override { fs::remove_all(dir); }
    // Matches a part of a line, so tests need not repeat the path or the rest of the message.
    bool logged(const std::string& part) {
        for (auto& l : eng::log_lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST(SettingsTest, AbsentKeysReadTheirDefaults) {
    eng::Settings s(eng::memory_settings());
    EXPECT_EQ(s.get_int("XP"), 0);
    EXPECT_EQ(s.get_int("Day", 1), 1);
    EXPECT_EQ(s.get_float("PBGameSoundStore"), 0.0f);
    EXPECT_EQ(s.get_text("LastDateTime"), "");
    // The reads above, with or without a default, must not have created the key.
    EXPECT_FALSE(s.has("XP"));
}

TEST(SettingsTest, KeysAreCaseSensitive) {
    eng::Settings s(eng::memory_settings());
    s.set_int("XP", 500);
    EXPECT_EQ(s.get_int("xp"), 0);
    EXPECT_FALSE(s.has("Xp"));
}

TEST(SettingsTest, AKeyStoredWithAnotherTypeReadsAsTheDefault) {
    eng::Settings s(eng::memory_settings());
    s.set_text("XP", "lots");
    // The mismatch yields the caller's 7, but the text stays stored and has() still finds the key.
    EXPECT_EQ(s.get_int("XP", 7), 7);
    EXPECT_TRUE(s.has("XP"));
    // A write replaces the type along with the value: the float now reads back and the earlier
    // text is gone.
    s.set_float("XP", 2.5f);
    EXPECT_EQ(s.get_float("XP"), 2.5f);
    EXPECT_EQ(s.get_text("XP"), "");
}

TEST_F(SqliteSettingsTest, ValuesOfEveryTypeSurviveAReopen) {
    {
        eng::Settings s(eng::sqlite_settings(path));
        // The lowest int is spelled as a subtraction because 2147483648 does not fit an int.
        s.set_int("XP", -2147483647 - 1);
        s.set_float("PBGameMusicStore", 0.6f);
        s.set_text("LastDateTime", "12/31/2026 23:50:00");
        // Quotes and SQL inside a value must be stored as plain data.
        s.set_text("quote", "it's \"fine\"; DROP TABLE settings;--");
        // Replaces the first XP row instead of adding one: five writes leave the four keys counted
        // below.
        s.set_int("XP", 1500);
    }
    eng::Settings s(eng::sqlite_settings(path));
    EXPECT_EQ(s.get_int("XP"), 1500);
    EXPECT_FLOAT_EQ(s.get_float("PBGameMusicStore"), 0.6f);
    EXPECT_EQ(s.get_text("LastDateTime"), "12/31/2026 23:50:00");
    EXPECT_EQ(s.get_text("quote"), "it's \"fine\"; DROP TABLE settings;--");
    EXPECT_EQ(s.all().size(), 4u);
}

TEST_F(SqliteSettingsTest, AWriteThatReturnedSurvivesSigkill) {
    // The write happens in a child process that is killed straight after set_int returns, so the
    // parent can find just what had reached the file by then.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        eng::Settings s(eng::sqlite_settings(path));
        s.set_int("XP", 4242);
        ::kill(::getpid(), SIGKILL);  // no destructor, no checkpoint
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Proves that the child died from the signal and did not get as far as _exit(0), which would
    // make the check below mean less.
    ASSERT_TRUE(WIFSIGNALED(status));
    eng::Settings s(eng::sqlite_settings(path));
    EXPECT_EQ(s.get_int("XP"), 4242);
}

TEST_F(SqliteSettingsTest, ACorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the store opens it.
    std::ofstream(path) << "this is not a database, just some bytes that look nothing like one";
    eng::Settings s(eng::sqlite_settings(path));
    EXPECT_TRUE(s.all().empty());
    EXPECT_TRUE(logged("could not be read"));
    // Counts names that begin with the prefix, since rfind with position 0 matches at the start
    // alone. One match means the bad file was kept under a new name.
    int kept = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.db.unreadable-", 0) == 0) ++kept;
    EXPECT_EQ(kept, 1);
    s.set_int("XP", 9);
    // Opened while the first store is still alive, so the 9 must already be in the file.
    eng::Settings again(eng::sqlite_settings(path));
    EXPECT_EQ(again.get_int("XP"), 9);  // the fresh store works
}

TEST_F(SqliteSettingsTest, ALockedFileIsReadAndNothingIsLost) {
    {
        eng::Settings s(eng::sqlite_settings(path));
        s.set_int("XP", 700);
    }
    // Another process holds an exclusive lock on the save.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first access.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        eng::Settings s(eng::sqlite_settings(path));
        s.set_int("XP", 800);  // kept in memory for this run
        EXPECT_EQ(s.get_int("XP"), 800);
    }
    // In exclusive locking mode the end of the transaction does not release the file lock; closing
    // the connection does. Both must happen before the store is opened again below.
    sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    bool moved = false;
    for (auto& e : fs::directory_iterator(dir))
        moved = moved || e.path().filename().string().find("unreadable") != std::string::npos;
    EXPECT_FALSE(moved) << "a locked save is not corrupt and must stay where it is";
    eng::Settings s(eng::sqlite_settings(path));
    // The 800 was written under the lock and lived in memory, so the file still holds 700.
    EXPECT_EQ(s.get_int("XP"), 700);
}

TEST_F(SqliteSettingsTest, WrongTypedRowsAreSkippedWithALogLine) {
    {
        eng::Settings s(eng::sqlite_settings(path));
        s.set_int("XP", 1);
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Written through SQLite directly, since set_int takes an int and could not produce either
    // row. 99999999999 is far above the int maximum of 2147483647.
    sqlite3_exec(db,
                 "INSERT INTO settings VALUES('dog', 0, 'three');"
                 "INSERT INTO settings VALUES('big', 0, 99999999999);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    eng::Settings s(eng::sqlite_settings(path));
    EXPECT_EQ(s.get_int("XP"), 1);
    // A skipped row counts as absent, unlike a valid value of another type, for which has() stays
    // true.
    EXPECT_FALSE(s.has("dog"));
    EXPECT_FALSE(s.has("big"));
    EXPECT_TRUE(logged("\"dog\" has a malformed value"));
    EXPECT_TRUE(logged("\"big\" holds an out-of-range integer"));
}

// As another tool may leave it: the same rows in a table rebuilt without its
// primary key. The file was read and holds the player's values: they are
// played on, the reason the writes fail is said, and nothing is moved.
TEST_F(SqliteSettingsTest, ATableWithoutItsPrimaryKeyIsReadAndLeftInPlace) {
    {
        eng::Settings s(eng::sqlite_settings(path));
        s.set_int("XP", 1500);
        s.set_text("LastDateTime", "12/31/2026 23:50:00");
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // CREATE TABLE here declares no key, so the copied rows survive but an ON CONFLICT clause on
    // the key has no constraint to match.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE plain(key TEXT, type INTEGER, value);"
                           "INSERT INTO plain SELECT * FROM settings; DROP TABLE settings;"
                           "ALTER TABLE plain RENAME TO settings;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Drops what the first store may have logged, so the exact count below covers the second
    // opening alone.
    eng::clear_log_lines();
    // No value is set after this, so the log line and write_error() must come from opening the
    // store, before the game tries to save anything.
    eng::Settings s(eng::sqlite_settings(path));
    EXPECT_EQ(s.get_int("XP"), 1500);
    EXPECT_EQ(s.get_text("LastDateTime"), "12/31/2026 23:50:00");
    // Stops the test here if the log is empty, because the next check reads its first line.
    ASSERT_EQ(eng::log_lines().size(), 1u);
    EXPECT_EQ(eng::log_lines()[0],
              "settings: " + path +
                  " cannot be written (ON CONFLICT clause does not match any PRIMARY KEY or "
                  "UNIQUE constraint); playing on with its values, this run's changes are not "
                  "saved");
    EXPECT_FALSE(s.write_error().empty());
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("unreadable"), std::string::npos);
}

}  // namespace
