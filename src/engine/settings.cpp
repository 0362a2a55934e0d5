#include "engine/settings.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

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

class SqliteBackend : public SettingsBackend {
  public:
    explicit SqliteBackend(std::string path) : path_(std::move(path)) { open(); }
    ~SqliteBackend() override { close(); }

    SettingValues load() override { return std::move(loaded_); }

    void write(const std::string& key, const SettingValue& v) override {
        if (!put_) return;
        sqlite3_reset(put_);
        sqlite3_bind_text(put_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(put_, 2, static_cast<int>(v.type));
        switch (v.type) {
            case SettingValue::Type::Int:
                sqlite3_bind_int(put_, 3, v.i);
                break;
            case SettingValue::Type::Float:
                sqlite3_bind_double(put_, 3, v.f);
                break;
            case SettingValue::Type::Text:
                sqlite3_bind_text(put_, 3, v.s.c_str(), -1, SQLITE_TRANSIENT);
                break;
        }
        if (sqlite3_step(put_) != SQLITE_DONE) {
            unsaved_ = "could not write to " + path_ + ": " + sqlite3_errmsg(db_);
            log("settings: could not save \"" + key + "\" to " + path_ + ": " +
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
    bool try_open(std::string& why) {
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            why = db_ ? sqlite3_errmsg(db_) : "cannot open";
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
            sqlite3_free(err);
            return false;
        }
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &q, nullptr) != SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        bool ok = sqlite3_step(q) == SQLITE_ROW &&
                  std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) == "ok";
        sqlite3_finalize(q);
        if (!ok) {
            why = "integrity check failed";
            return false;
        }
        return read_all(why);
    }

    bool read_all(std::string& why) {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings", -1, &q, nullptr) !=
            SQLITE_OK) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            if (!k) continue;
            SettingValue v;
            const int type = sqlite3_column_int(q, 1);
            const int col = sqlite3_column_type(q, 2);
            if (type == 0 && col == SQLITE_INTEGER) {
                const sqlite3_int64 raw = sqlite3_column_int64(q, 2);
                if (raw < INT32_MIN || raw > INT32_MAX) {
                    log(std::string("settings: \"") + k +
                        "\" holds an out-of-range integer; ignored");
                    continue;
                }
                v.type = SettingValue::Type::Int;
                v.i = static_cast<int32_t>(raw);
            } else if (type == 1 && (col == SQLITE_FLOAT || col == SQLITE_INTEGER)) {
                v.type = SettingValue::Type::Float;
                v.f = static_cast<float>(sqlite3_column_double(q, 2));
            } else if (type == 2 && col == SQLITE_TEXT) {
                v.type = SettingValue::Type::Text;
                v.s = reinterpret_cast<const char*>(sqlite3_column_text(q, 2));
            } else {
                log(std::string("settings: \"") + k + "\" has a malformed value; ignored");
                continue;
            }
            loaded_[k] = std::move(v);
        }
        sqlite3_finalize(q);
        if (rc != SQLITE_DONE) {
            why = sqlite3_errmsg(db_);
            return false;
        }
        return true;
    }

    void open() {
        namespace fs = std::filesystem;
        std::error_code ec;
        const bool existed = fs::exists(path_, ec);
        for (int i = 0; i < 2; ++i) had_side_[i] = fs::exists(path_ + kSides[i], ec);
        if (existed && !writable(path_))
            return read_only(path_ + (writable(directory()) ? " is read-only"
                                                            : " and its directory are read-only"));
        // A read-only run of an older build may have left side files as
        // read-only as the save was; SQLite cannot write through them.
        for (int i = 0; i < 2; ++i)
            if (existed && had_side_[i] && !writable(path_ + kSides[i]))
                fs::permissions(path_ + kSides[i], fs::status(path_, ec).permissions(), ec);
        std::string why = "the file is empty";
        // A bare empty file is a first start cut short before SQLite wrote
        // its first page: nothing was ever in it, so say so and start afresh
        // in it. Beside a -wal with something in it, it is damage: SQLite
        // would take it for a new database and drop the -wal, so it goes
        // aside with the rest.
        const bool empty = existed && empty_file();
        if (empty && !side_has_data(0))
            log("settings: " + path_ +
                " is empty (nothing was ever saved in it); started with "
                "empty settings");
        if (!(empty && side_has_data(0)) && try_open(why) && prepare_put()) return;
        const int code = db_ ? sqlite3_errcode(db_) : SQLITE_OK;
        close();
        loaded_.clear();
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            return read_only(path_ + " is in use by another program (" + why + ")");
        if (code == SQLITE_READONLY) return read_only(path_ + " cannot be written (" + why + ")");
        const bool dir_writable = writable(directory());
        if (!existed) {
            give_up("cannot create " + path_ + " (" +
                    (dir_writable ? why : "its directory is read-only") + ")");
            return;
        }
        if (!dir_writable)
            return read_only("the directory of " + path_ + " is read-only (" + why + ")");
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
        if (!try_open(why) || !prepare_put()) {
            close();
            give_up("cannot create " + path_ + " (" + why + ")");
        }
    }

    // The save is there but may not be written: play on with its values.
    void read_only(const std::string& reason) {
        namespace fs = std::filesystem;
        unsaved_ = reason;
        // A WAL save in a directory we may not write cannot be opened the usual
        // way (SQLite cannot make its -shm file there): read it as immutable,
        // which is safe only when no one else can be writing it either.
        const bool nobody_writes = !writable(path_) || !writable(directory());
        std::string why = "the file is empty";
        if (!empty_file() &&
            (read_from(path_, SQLITE_OPEN_READONLY, why) ||
             (nobody_writes && read_from("file:" + uri_path(path_) + "?immutable=1",
                                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, why))))
            log("settings: " + reason +
                "; playing on with its values, this run's changes are not saved");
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

    // Reads every value through a read-only connection; false when it cannot.
    bool read_from(const std::string& name, int flags, std::string& why) {
        bool ok = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(db_, 2000);
            ok = read_all(why);
        } else {
            why = db_ ? sqlite3_errmsg(db_) : "cannot open";
        }
        if (!ok) loaded_.clear();
        close();
        return ok;
    }
    static std::string uri_path(const std::string& p) {
        std::string out;
        for (char c : p)
            out += c == '%' ? "%25" : c == '?' ? "%3f" : c == '#' ? "%23" : std::string(1, c);
        return out;
    }

    static bool writable(const std::string& p) { return ::access(p.c_str(), W_OK) == 0; }
    bool side_has_data(int i) const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(path_ + kSides[i], ec);
        return !ec && size > 0;
    }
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
    std::string unsaved_;  // why writes no longer reach the file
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

}  // namespace eng
