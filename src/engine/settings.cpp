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

int32_t Settings::get_int(const std::string& key, int32_t def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == SettingValue::Type::Int ? it->second.i : def;
}

float Settings::get_float(const std::string& key, float def) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == SettingValue::Type::Float ? it->second.f : def;
}

std::string Settings::get_text(const std::string& key, const std::string& def) const {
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
    explicit MemoryBackend(std::map<std::string, SettingValue> v) : start_(std::move(v)) {}
    std::map<std::string, SettingValue> load() override { return start_; }
    void write(const std::string&, const SettingValue&) override {}

  private:
    std::map<std::string, SettingValue> start_;
};

// --- SQLite ----------------------------------------------------------------------

class SqliteBackend : public SettingsBackend {
  public:
    explicit SqliteBackend(std::string path) : path_(std::move(path)) { open(); }
    ~SqliteBackend() override { close(); }

    std::map<std::string, SettingValue> load() override { return std::move(loaded_); }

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
            log("settings: could not save \"" + key + "\" to " + path_ + ": " +
                sqlite3_errmsg(db_) + "; this run's changes stay in memory only");
            finalize_put();
        }
    }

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
        // WAL with NORMAL sync: a committed write survives the process dying.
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
        std::string why;
        if (try_open(why) && prepare_put()) return;
        const bool locked =
            db_ && (sqlite3_errcode(db_) == SQLITE_BUSY || sqlite3_errcode(db_) == SQLITE_LOCKED ||
                    sqlite3_errcode(db_) == SQLITE_READONLY);
        close();
        loaded_.clear();
        if (locked || read_only_file()) {
            // Someone else holds it, or we may not write: keep what is there.
            log("settings: " + path_ + " is locked or read-only (" + why +
                "); playing on with its values, this run's changes are not saved");
            // A WAL save in a directory we may not write cannot be opened the usual
            // way (SQLite cannot make its -shm file there): read it as immutable.
            if (!read_from(path_, SQLITE_OPEN_READONLY) &&
                !(read_only_file() && read_from("file:" + uri_path(path_) + "?immutable=1",
                                                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)))
                log("settings: cannot read " + path_ + " either; this run starts empty");
            return;
        }
        namespace fs = std::filesystem;
        const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
        const std::string aside = path_ + ".unreadable-" + std::to_string(stamp);
        std::error_code ec;
        fs::rename(path_, aside, ec);
        for (const char* ext : {"-wal", "-shm"}) fs::rename(path_ + ext, aside + ext, ec);
        log("settings: " + path_ + " could not be read (" + why + "); kept it as " + aside +
            " and started with empty settings");
        if (!try_open(why) || !prepare_put()) {
            log("settings: cannot create " + path_ + " (" + why + "); changes are not saved");
            close();
        }
    }

    // Reads every value through a read-only connection; false when it cannot.
    bool read_from(const std::string& name, int flags) {
        bool ok = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(db_, 2000);
            std::string ignored;
            ok = read_all(ignored);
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

    bool read_only_file() const {
        return ::access(path_.c_str(), F_OK) == 0 && ::access(path_.c_str(), W_OK) != 0;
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
    std::map<std::string, SettingValue> loaded_;
};

}  // namespace

std::unique_ptr<SettingsBackend> memory_settings(std::map<std::string, SettingValue> start) {
    return std::make_unique<MemoryBackend>(std::move(start));
}

std::unique_ptr<SettingsBackend> sqlite_settings(const std::string& path) {
    return std::make_unique<SqliteBackend>(path);
}

}  // namespace eng
