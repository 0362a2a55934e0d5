// The persistent key-value settings store.
//
// Keys are case-sensitive texts; each holds a 32-bit int, a 32-bit float or a
// text. Reads come from memory and never fail: an absent key (or one stored
// with another type) reads as the default. Every write goes straight to the
// backend, so a write that has returned survives the process being killed
// (not a power cut: see sqlite_settings).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct SettingValue {
    enum class Type { Int, Float, Text } type = Type::Int;
    int32_t i = 0;
    float f = 0;
    std::string s;
};
// By key; looked up by any string without making one, as the game asks for
// some values every frame.
using SettingValues = std::map<std::string, SettingValue, std::less<>>;

// Where the values are kept between runs.
class SettingsBackend {
  public:
    virtual ~SettingsBackend() = default;
    virtual SettingValues load() = 0;
    virtual void write(const std::string& key, const SettingValue& v) = 0;
    virtual void flush() {}
    // Empty while writes reach the backend; once they no longer do, why not.
    virtual std::string write_error() const { return {}; }
};

// A backend that keeps nothing after the process (tests, inspection).
std::unique_ptr<SettingsBackend> memory_settings(SettingValues start = {});
// SQLite in `path`, in WAL mode with synchronous=NORMAL: a write that has
// returned survives the process being killed, but the last ones before a power
// cut or a system crash may be lost (the right trade for a game). Only a file
// SQLite finds damaged (corrupt, not a database, an empty one beside a -wal
// with data) is moved aside (kept, never deleted) and the store starts empty.
// Any other failure (a full disk, an I/O error, a lock, a read-only file or
// directory, a table of another shape) leaves the file as it is: what can be
// read of it is, and this run's writes then stay in memory.
std::unique_ptr<SettingsBackend> sqlite_settings(const std::string& path);
// Reads the save in `path` for inspection, changing nothing on disk: no file
// is made, moved or written. A missing file holds no values; one that cannot
// be read gives nothing, with `why` saying so in a line.
std::optional<SettingValues> read_settings(const std::string& path, std::string& why);

class Settings {
  public:
    explicit Settings(std::unique_ptr<SettingsBackend> backend);

    int32_t get_int(std::string_view key, int32_t def = 0) const;
    float get_float(std::string_view key, float def = 0.0f) const;
    std::string get_text(std::string_view key, const std::string& def = "") const;
    bool has(std::string_view key) const { return values_.count(key) > 0; }

    void set_int(const std::string& key, int32_t v);
    void set_float(const std::string& key, float v);
    void set_text(const std::string& key, const std::string& v);
    // Asks the backend to make everything permanent now.
    void save();
    // Empty while writes are kept; otherwise why this run's writes are not.
    std::string write_error() const { return backend_->write_error(); }

    const SettingValues& all() const { return values_; }

  private:
    void put(const std::string& key, SettingValue v);
    std::unique_ptr<SettingsBackend> backend_;
    SettingValues values_;
};

Settings& settings();

}  // namespace eng
