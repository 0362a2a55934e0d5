// Finding and reading the game's data files.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/math.h"
#include "scenes/data_limits.h"

// The assets folder: $PAWMONT_ASSETS, the source tree's assets/, or the
// installed share/pawmont/assets next to the executable.
const std::string& assets_dir();
std::string asset_path(const std::string& relative);

// A data file that cannot be used. what() names the file and the field.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads a JSON object from assets/<relative>; throws DataError.
nlohmann::json load_json(const std::string& relative);

// Typed field reads that name the file and the field when they fail.
// An absent field gives `def`; a field of the wrong type throws.
struct DataReader {
    std::string file;
    int get_int(const nlohmann::json& j, const char* field, int def) const;
    float get_float(const nlohmann::json& j, const char* field, float def) const;
    std::string get_text(const nlohmann::json& j, const char* field, const std::string& def) const;
    eng::Vec3 get_vec3(const nlohmann::json& j, const char* field, eng::Vec3 def) const;
    bool get_bool(const nlohmann::json& j, const char* field, bool def) const;
    // The value `v` of `field` as a float; throws when it is no number (the
    // error says it must be `shape`) or lies beyond a float's range.
    float number(const nlohmann::json& v, const std::string& field, const std::string& shape) const;
    // `v` when it lies within `limit`; otherwise a log line naming the file and
    // the field, and `fallback`.
    double within(double v, const std::string& field, Limit limit, double fallback) const;
    [[noreturn]] void fail(const std::string& field, const std::string& why) const;
};
