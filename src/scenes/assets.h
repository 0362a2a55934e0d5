// Finding and reading the game's data files.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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
// The same, or nothing after one line "WHO: why; WITHOUT" (what the game
// does without the file).
std::optional<nlohmann::json> load_json_or_log(const std::string& relative, const std::string& who,
                                               const std::string& without);
// The same from a path of its own.
nlohmann::json read_json_file(const std::string& path);

// Typed field reads that name the file and the field when they fail.
// An absent field gives `def`; a field of the wrong type throws, unless the
// file is read field by field (`problems` set): then the field's problem is
// logged and noted there, and the field keeps its default.
struct DataReader {
    DataReader() = default;
    DataReader(std::string file_name, std::shared_ptr<std::vector<std::string>> notes = {})
        : file(std::move(file_name)), problems(std::move(notes)) {}

    std::string file;
    std::shared_ptr<std::vector<std::string>> problems;
    // The same reader, its lines naming `where` in the file too ("props[2]").
    DataReader at(const std::string& where) const;
    // A field that cannot be used: noted when reading field by field, thrown
    // (DataError) otherwise.
    void reject(const std::string& field, const std::string& why,
                const std::string& outcome = "it keeps its default") const;
    // Notes every key of the object `j` that is not among `known`, with the
    // known key nearest to it.
    void unknown_keys(const nlohmann::json& j, const std::string& where,
                      const std::vector<std::string>& known) const;
    int get_int(const nlohmann::json& j, const char* field, int def) const;
    float get_float(const nlohmann::json& j, const char* field, float def) const;
    std::string get_text(const nlohmann::json& j, const char* field, const std::string& def) const;
    eng::Vec3 get_vec3(const nlohmann::json& j, const char* field, eng::Vec3 def) const;
    bool get_bool(const nlohmann::json& j, const char* field, bool def) const;
    // Whether `v` is `n` numbers (a list of them for n > 1), each within a
    // float's range; if not, the field is rejected as not being `shape`.
    bool numbers(const nlohmann::json& v, size_t n, const std::string& field,
                 const std::string& shape) const;
    // The value `v` of `field` as a float; rejects it when it is no number
    // (the error says it must be `shape`) or lies beyond a float's range, and
    // then gives 0 when reading field by field.
    float number(const nlohmann::json& v, const std::string& field, const std::string& shape) const;
    // `v` when it lies within `limit`; otherwise a log line naming the file and
    // the field (noted as a problem too), and `fallback`.
    double within(double v, const std::string& field, Limit limit, double fallback) const;
    [[noreturn]] void fail(const std::string& field, const std::string& why) const;
};
