#include "engine/settings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/log.h"

namespace eng {

Settings::Settings(std::unique_ptr<SettingsBackend> backend) : backend_(std::move(backend)) {
    values_ = backend_->load();
}

int32_t Settings::get_int(std::string_view key, int32_t def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == SettingValue::Type::Int ? it->second.i : def;
}

float Settings::get_float(std::string_view key, float def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == SettingValue::Type::Float ? it->second.f : def;
}

std::string Settings::get_text(std::string_view key, const std::string& def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == SettingValue::Type::Text ? it->second.s : def;
}

void Settings::put(const std::string& key, SettingValue v) {
    backend_->write(key, v);
    values_[key] = std::move(v);
}

void Settings::set_int(const std::string& key, int32_t v) {
    put(key, {SettingValue::Type::Int, v, 0, {}});
}
void Settings::set_float(const std::string& key, float v) {
    put(key, {SettingValue::Type::Float, 0, v, {}});
}
void Settings::set_text(const std::string& key, const std::string& v) {
    put(key, {SettingValue::Type::Text, 0, 0, v});
}
void Settings::save() { backend_->flush(); }

// --- memory ----------------------------------------------------------------------

namespace {

class MemoryBackend : public SettingsBackend {
  public:
    explicit MemoryBackend(SettingValues v) : start_(std::move(v)) {}
    SettingValues load() override { return start_; }
    void write(const std::string&, const SettingValue&) override {}

  private:
    SettingValues start_;
};

// --- SQLite ----------------------------------------------------------------------

// The codes that say the file itself is damaged. Anything else (a full disk,
// an I/O error, a lock, a statement that does not fit the table) says nothing
// about the save, which then stays where it is.
bool damage_code(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

// SQLite's own check of the file's structure; `damaged` when it finds faults.
bool intact(sqlite3* db, std::string& why, bool& damaged) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &q, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        damaged = damage_code(sqlite3_errcode(db));
        return false;
    }
    const int rc = sqlite3_step(q);
    const unsigned char* first = rc == SQLITE_ROW ? sqlite3_column_text(q, 0) : nullptr;
    const bool ok = first && std::string(reinterpret_cast<const char*>(first)) == "ok";
    if (!ok) {
        damaged = rc == SQLITE_ROW || damage_code(sqlite3_errcode(db));
        why = rc == SQLITE_ROW ? "integrity check failed" : sqlite3_errmsg(db);
    }
    sqlite3_finalize(q);
    return ok;
}

// Every row of the settings table into `out`; rows of the wrong shape are
// skipped with a log line. False, with why, when the table cannot be read to
// its end (what was read is kept).
bool read_rows(sqlite3* db, SettingValues& out, std::string& why, bool& damaged) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings", -1, &q, nullptr) !=
        SQLITE_OK) {
        why = sqlite3_errmsg(db);
        damaged = damage_code(sqlite3_errcode(db));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        const unsigned char* text_key = sqlite3_column_text(q, 0);
        if (!text_key) continue;
        const std::string k(reinterpret_cast<const char*>(text_key),
                            size_t(sqlite3_column_bytes(q, 0)));
        SettingValue v;
        const int type = sqlite3_column_int(q, 1);
        const int col = sqlite3_column_type(q, 2);
        if (type == 0 && col == SQLITE_INTEGER) {
            const sqlite3_int64 raw = sqlite3_column_int64(q, 2);
            if (raw < INT32_MIN || raw > INT32_MAX) {
                log("settings: " + log_quote(k) + " holds an out-of-range integer; ignored");
                continue;
            }
            v.type = SettingValue::Type::Int;
            v.i = static_cast<int32_t>(raw);
        } else if (type == 1 && (col == SQLITE_FLOAT || col == SQLITE_INTEGER)) {
            v.type = SettingValue::Type::Float;
            v.f = static_cast<float>(sqlite3_column_double(q, 2));
        } else if (type == 2 && col == SQLITE_TEXT) {
            v.type = SettingValue::Type::Text;
            v.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(q, 2)),
                       size_t(sqlite3_column_bytes(q, 2)));
        } else {
            log("settings: " + log_quote(k) + " has a malformed value; ignored");
            continue;
        }
        out[k] = std::move(v);
    }
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        damaged = damage_code(sqlite3_errcode(db));
    }
    sqlite3_finalize(q);
    return rc == SQLITE_DONE;
}

// SQLite's own check and every row in one read transaction, so that both
// see the save as it stood at one moment, never part before and part after
// another program's write.
bool read_checked(sqlite3* db, SettingValues& out, std::string& why, bool& damaged) {
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        damaged = damage_code(sqlite3_errcode(db));
        return false;
    }
    const bool ok = intact(db, why, damaged) && read_rows(db, out, why, damaged);
    // Only reads were made: ending the transaction either way changes nothing.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

std::string uri_path(const std::string& p) {
    std::string out;
    for (char c : p)
        out += c == '%' ? "%25" : c == '?' ? "%3f" : c == '#' ? "%23" : std::string(1, c);
    return out;
}

bool file_has_data(const std::string& p) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(p, ec);
    return !ec && size > 0;
}

// An immutable read takes no lock and skips the -wal, so it gives the save
// as it stands only when nothing waits in a -wal to be moved into the file
// and no other program has the file open: every SQLite connection to it
// holds a lock on its lock bytes (in WAL mode for as long as it is open).
bool nobody_else_has(const std::string& p) {
    if (file_has_data(p + "-wal")) return false;
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000;  // SQLite's pending, reserved and shared bytes
    lock.l_len = 512;
    // The open-file-description query also sees locks this process holds.
    const bool free = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
    ::close(fd);
    return free;
}

class SqliteBackend : public SettingsBackend {
  public:
    explicit SqliteBackend(std::string path) : path_(std::move(path)) { open(); }
    ~SqliteBackend() override { close(); }

    SettingValues load() override { return std::move(loaded_); }

    void write(const std::string& key, const SettingValue& v) override {
        if (!put_) return;
        sqlite3_reset(put_);
        sqlite3_bind_text(put_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(put_, 2, static_cast<int>(v.type));
        switch (v.type) {
            case SettingValue::Type::Int:
                sqlite3_bind_int(put_, 3, v.i);
                break;
            case SettingValue::Type::Float:
                sqlite3_bind_double(put_, 3, v.f);
                break;
            case SettingValue::Type::Text:
                sqlite3_bind_text(put_, 3, v.s.data(), int(v.s.size()), SQLITE_TRANSIENT);
                break;
        }
        if (sqlite3_step(put_) != SQLITE_DONE) {
            unsaved_ = "could not write to " + path_ + ": " + sqlite3_errmsg(db_);
            log("settings: could not save " + log_quote(key) + " to " + path_ + ": " +
                sqlite3_errmsg(db_) + "; this run's changes stay in memory only");
            finalize_put();
        }
    }

    std::string write_error() const override { return unsaved_; }

    void flush() override {
        if (db_)
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

  private:
    // Opens the save for writing and reads it; false, with why, when it
    // cannot. `damaged` says the file itself is at fault.
    bool try_open(std::string& why, bool& damaged) {
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            why = db_ ? sqlite3_errmsg(db_) : "cannot open";
            damaged = db_ && damage_code(sqlite3_errcode(db_));
            return false;
        }
        sqlite3_busy_timeout(db_, 2000);
        char* err = nullptr;
        // WAL with NORMAL sync: a committed write survives the process being
        // killed; only a power cut or a system crash can lose the last ones.
        const char* setup =
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS settings("
            "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
        if (sqlite3_exec(db_, setup, nullptr, nullptr, &err) != SQLITE_OK) {
            why = err ? err : "setup failed";
            damaged = damage_code(sqlite3_errcode(db_));
            sqlite3_free(err);
            return false;
        }
        read_whole_ = read_checked(db_, loaded_, why, damaged);
        if (!read_whole_) return false;
        if (prepare_put()) return true;
        why = sqlite3_errmsg(db_);
        damaged = damage_code(sqlite3_errcode(db_));
        return false;
    }

    void open() {
        namespace fs = std::filesystem;
        std::error_code ec;
        const bool existed = fs::exists(path_, ec);
        for (int i = 0; i < 2; ++i) had_side_[i] = fs::exists(path_ + kSides[i], ec);
        if (existed && !writable(path_))
            return read_only(path_ + (writable(directory()) ? " is read-only"
                                                            : " and its directory are read-only"),
                             "");
        // A read-only run of an older build may have left side files as
        // read-only as the save was; SQLite cannot write through them.
        for (int i = 0; i < 2; ++i)
            if (existed && had_side_[i] && !writable(path_ + kSides[i]))
                fs::permissions(path_ + kSides[i], fs::status(path_, ec).permissions(), ec);
        // A bare empty file is a first start cut short before SQLite wrote
        // its first page: nothing was ever in it, so say so and start afresh
        // in it. Beside a -wal with something in it, it is damage: SQLite
        // would take it for a new database and drop the -wal, so it goes
        // aside with the rest.
        const bool empty = existed && empty_file();
        std::string why = "the file is empty";
        bool damaged = empty && file_has_data(path_ + kSides[0]);
        if (!damaged && try_open(why, damaged)) {
            if (empty)
                log("settings: " + path_ +
                    " is empty (nothing was ever saved in it); started with empty settings");
            return;
        }
        const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_OK;
        close();
        const bool dir_writable = writable(directory());
        if (!existed) {
            // Whatever SQLite could make of the new file before it failed
            // holds nothing: leave no empty save behind to puzzle the next start.
            loaded_.clear();
            if (empty_file()) fs::remove(path_, ec);
            for (int i = 0; i < 2; ++i)
                if (!file_has_data(path_ + kSides[i])) fs::remove(path_ + kSides[i], ec);
            give_up("cannot create " + path_ + " (" +
                    (dir_writable ? why : "its directory is read-only") + ")");
            return;
        }
        // Only a damaged file is moved aside. One on a full disk, behind an
        // I/O error or a lock, or with a table of another shape is the
        // player's progress: it stays, and this run plays on what it holds.
        if (!damaged) {
            if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
                return read_only(path_ + " is in use by another program (" + why + ")", why);
            return read_only(path_ + " cannot be written (" + why + ")", why);
        }
        loaded_.clear();
        read_whole_ = false;
        if (!dir_writable)
            return read_only("the directory of " + path_ + " is read-only (" + why + ")", why);
        const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
        const std::string aside = path_ + ".unreadable-" + std::to_string(stamp);
        fs::rename(path_, aside, ec);
        if (ec) {
            give_up(path_ + " could not be read (" + why + ") nor moved aside (" + ec.message() +
                    "); started with empty settings");
            return;
        }
        for (const char* ext : kSides) fs::rename(path_ + ext, aside + ext, ec);
        log("settings: " + path_ + " could not be read (" + why + "); kept it as " + aside +
            " and started with empty settings");
        if (!try_open(why, damaged)) {
            close();
            loaded_.clear();
            give_up("cannot create " + path_ + " (" + why + ")");
        }
    }

    // The save is there but may not be written: play on with its values,
    // as they stood at one moment. `failed` says why the writable open did
    // not read it whole (what it read, whole or in part, is in loaded_).
    void read_only(const std::string& reason, std::string failed) {
        namespace fs = std::filesystem;
        unsaved_ = reason;
        std::string why = empty_file() ? "the file is empty" : std::move(failed);
        // Each read below is its own: rows are never mixed from two of them,
        // which may have seen the save at two moments.
        auto keep_better = [&](SettingValues got, bool whole, const std::string& got_why) {
            if (whole || got.size() > loaded_.size()) {
                loaded_ = std::move(got);
                read_whole_ = whole;
                why = got_why;
            } else if (loaded_.empty()) {
                why = got_why;
            }
        };
        bool in_use = false;
        if (!read_whole_ && !empty_file()) {
            SettingValues got;
            std::string got_why;
            const bool whole = read_from(path_, SQLITE_OPEN_READONLY, got, got_why, in_use);
            keep_better(std::move(got), whole, got_why);
        }
        // A WAL save that SQLite cannot make or map its -shm file for (a
        // directory we may not write, a full disk) cannot be opened the usual
        // way. Read alone, the file itself is the save then; with another
        // program at it, it may be half way through a change.
        const bool nobody_writes = !writable(path_) || !writable(directory());
        if (!read_whole_ && !empty_file() && !in_use && nobody_else_has(path_)) {
            SettingValues got;
            std::string got_why;
            const bool whole =
                read_from("file:" + uri_path(path_) + "?immutable=1",
                          SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, got, got_why, in_use);
            keep_better(std::move(got), whole, got_why);
        }
        if (read_whole_)
            log("settings: " + reason +
                "; playing on with its values, this run's changes are not saved");
        else if (!loaded_.empty())
            log("settings: " + reason + ", and only part of it can be read (" + why +
                "); playing on with the " + std::to_string(loaded_.size()) +
                " values read, this run's changes are not saved");
        else
            log("settings: " + reason + ", and it cannot be read (" + why +
                "); started with empty settings, this run's changes are not saved");
        // SQLite makes its side files as read-only as the save: left behind,
        // they would stop every write once the save is writable again. A
        // read-only connection writes nothing into them, and with no writer
        // there is no other connection that could need them.
        std::error_code ec;
        for (int i = 0; i < 2; ++i)
            if (nobody_writes && !had_side_[i]) fs::remove(path_ + kSides[i], ec);
    }

    // No write of this run reaches the file.
    void give_up(const std::string& reason) {
        unsaved_ = reason;
        log("settings: " + reason + "; this run's changes are not saved");
    }

    // Reads every value through a read-only connection into `out`, in one
    // statement and so one read transaction; false, with why, when it cannot
    // read them all (what it read before it stopped is kept: it is the
    // player's, and nothing of this run is written back). `busy` is set when
    // another program's lock stopped it.
    bool read_from(const std::string& name, int flags, SettingValues& out, std::string& why,
                   bool& busy) {
        bool ok = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) == SQLITE_OK;
        bool damaged = false;
        if (ok) {
            sqlite3_busy_timeout(db_, 2000);
            ok = read_rows(db_, out, why, damaged);
        } else {
            why = db_ ? sqlite3_errmsg(db_) : "cannot open";
        }
        const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_OK;
        busy = busy || code == SQLITE_BUSY || code == SQLITE_LOCKED;
        close();
        return ok;
    }

    static bool writable(const std::string& p) { return ::access(p.c_str(), W_OK) == 0; }
    bool empty_file() const {
        std::error_code ec;
        return std::filesystem::file_size(path_, ec) == 0 && !ec;
    }
    std::string directory() const {
        const std::string d = std::filesystem::path(path_).parent_path().string();
        return d.empty() ? "." : d;
    }

    bool prepare_put() {
        return sqlite3_prepare_v2(db_,
                                  "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                                  "ON CONFLICT(key) DO UPDATE SET type = ?2, value = ?3",
                                  -1, &put_, nullptr) == SQLITE_OK;
    }
    void finalize_put() {
        if (put_) sqlite3_finalize(put_);
        put_ = nullptr;
    }
    void close() {
        finalize_put();
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    SettingValues loaded_;
    bool read_whole_ = false;  // loaded_ holds every row, read in one transaction
    std::string unsaved_;      // why writes no longer reach the file
    static constexpr const char* kSides[2] = {"-wal", "-shm"};
    bool had_side_[2] = {};  // which were there before this run opened the save
};

}  // namespace

std::unique_ptr<SettingsBackend> memory_settings(SettingValues start) {
    return std::make_unique<MemoryBackend>(std::move(start));
}

std::unique_ptr<SettingsBackend> sqlite_settings(const std::string& path) {
    return std::make_unique<SqliteBackend>(path);
}

std::optional<SettingValues> read_settings(const std::string& path, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(path, ec)) return SettingValues{};
    if (!fs::is_regular_file(path, ec)) {
        why = path + " is not a file";
        return std::nullopt;
    }
    if (fs::file_size(path, ec) == 0 && !ec) {
        // A first start cut short: nothing was saved.
        if (!file_has_data(path + "-wal")) return SettingValues{};
        why = path + " is empty beside a -wal that holds data: the save is damaged";
        return std::nullopt;
    }
    // With a -wal, or another program holding the file, a game may have the
    // save open: read through SQLite's shared index as a reader. Without,
    // nobody has it open, and an immutable read needs no side file at all, so
    // none is made.
    const bool wal = fs::exists(path + "-wal", ec) || !nobody_else_has(path);
    const std::string name = "file:" + uri_path(path) + (wal ? "?mode=ro" : "?immutable=1");
    sqlite3* db = nullptr;
    SettingValues out;
    bool damaged = false;
    bool ok = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
              SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(db, 2000);
        ok = read_checked(db, out, why, damaged);
    } else {
        why = db ? sqlite3_errmsg(db) : "cannot open";
    }
    sqlite3_close(db);
    if (ok) return out;
    why = path + (damaged ? " is damaged (" : " cannot be read (") + why + ")";
    return std::nullopt;
}

}  // namespace eng
