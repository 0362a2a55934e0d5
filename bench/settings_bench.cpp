// The settings store: a read, a durable write, and the same durable write
// done straight on SQLite, so the store's own cost shows as a ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "engine/log.h"
#include "engine/settings.h"
#include "progress/keys.h"
#include "support/figures.h"
#include "support/process.h"

namespace {

// A save the size of a player's: every key the game keeps.
void fill_like_a_player(eng::Settings& s) {
    // All eleven whole-number keys get 3, since the benchmarks need the rows to exist and not to
    // hold a believable save.
    for (const keys::IntKey& k :
         {keys::XP, keys::chapter, keys::Levelselected, keys::Levelselectedjoy,
          keys::levelonweropen, keys::leveljoyopen, keys::dog, keys::Day, keys::NotificationId,
          keys::FirstTimePlay, keys::MainMenuFTUCompleted})
        s.set_int(k.name, 3);
    s.set_float(keys::PBGameSoundStore.name, 0.8f);
    s.set_float(keys::PBGameMusicStore.name, 0.6f);
    s.set_text(keys::LastDateTime.name, "12/31/2026 23:50:00");
    // Numbers 1 to 4 under two key families add eight more writes.
    for (int n = 1; n <= 4; ++n) {
        s.set_int(keys::numbered(keys::unLockDog, n), 1);
        s.set_int(keys::numbered(keys::unLockCar, n), 1);
    }
}

void settings_read(benchmark::State& state) {
    // The directory is declared before the store, so it is destroyed after it and its files are
    // removed only once the store is gone.
    DataDir dir("read");
    eng::Settings s(eng::sqlite_settings(dir.path + "/settings.db"));
    fill_like_a_player(s);
    // The key string is built once here, so the loop times the read and not the making of a
    // string.
    const std::string key = keys::XP.name;
    // DoNotOptimize uses the result, or the compiler could drop a read whose value nobody needs.
    for (auto _ : state) benchmark::DoNotOptimize(s.get_int(key));
}

void settings_write(benchmark::State& state) {
    DataDir dir("write");
    eng::Settings s(eng::sqlite_settings(dir.path + "/settings.db"));
    fill_like_a_player(s);
    const std::string key = keys::XP.name;
    int32_t coins = 0;
    // The value grows by 500 each time (500, 1000, 1500), so no write repeats the one before it.
    for (auto _ : state) s.set_int(key, coins += 500);
}

// The same table, the same WAL journal and sync level, one prepared upsert.
void bare_sqlite_write(benchmark::State& state) {
    DataDir dir("bare");
    sqlite3* db = nullptr;
    sqlite3_open((dir.path + "/bare.db").c_str(), &db);
    // Opening, creating the table and preparing the statement all come before the loop, so none of
    // it is timed. In WAL mode, NORMAL syncs at checkpoints and not at each commit.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                 "value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    // The first step inserts the row; later ones meet the same primary key and update it, so the
    // table stays at one row.
    sqlite3_prepare_v2(db,
                       "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET type = ?2, value = ?3",
                       -1, &put, nullptr);
    int32_t coins = 0;
    for (auto _ : state) {
        // A statement that has been stepped must be reset before it takes new values; on the first
        // pass this does nothing.
        sqlite3_reset(put);
        sqlite3_bind_text(put, 1, "XP", -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(put, 2, 0);
        sqlite3_bind_int(put, 3, coins += 500);
        // No transaction is open, so each step commits by itself. An upsert returns no rows, which
        // makes SQLITE_DONE its success result.
        if (sqlite3_step(put) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
    }
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(put);
    sqlite3_close(db);
}

}  // namespace

BENCHMARK(settings_read)->Name("settings read ns")->Unit(benchmark::kNanosecond);
BENCHMARK(settings_write)->Name("settings write us")->Unit(benchmark::kMicrosecond);
BENCHMARK(bare_sqlite_write)->Name("bare sqlite write us")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    eng::set_log_quiet(true);
    // Both names must match the registered ones exactly. With writes of 12 us and 8 us the line
    // reads 1.50 x.
    return run_figures(
        argc, argv,
        {{"settings write vs bare sqlite", "settings write us", "bare sqlite write us"}});
}
