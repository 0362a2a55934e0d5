/*
 * Locates the data files, reads them as JSON objects and checks single fields, so that bad data
 * ends in a message naming its place. A relative name goes through asset_path to read_json_file,
 * which throws DataError; load_json_or_log turns that into a log line and an empty optional.
 * DataReader takes typed values out of the parsed object. Its getters send type errors to reject,
 * which throws or, with a problems list, notes the error and lets the getter return its default.
 */
#include "scenes/assets.h"

#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace {

// The parser stops at a number beyond a double's range without saying where
// it stood. This second pass over the text follows the keys and list places
// down to the value it stopped at, so the error can name the field.
class FieldAtError : public nlohmann::json_sax<nlohmann::json> {
  public:
    std::string path;

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t&) override { return value(); }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        levels_.back().key = k;
        return true;
    }
    // The open levels, from the outside in, spell the path. For {"props": [{"x": 1}, {"x":
    // 1e999}]} they are key props, index 1 and key x, giving props[1].x.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        for (const Level& l : levels_) {
            if (l.list)
                path += "[" + std::to_string(l.index) + "]";
            else
                path += (path.empty() ? "" : ".") + l.key;
        }
        return false;
    }

  private:
    struct Level {
        bool list;
        std::size_t index = 0;
        std::string key;
    };
    std::vector<Level> levels_;

    bool value() {
        if (!levels_.empty() && levels_.back().list) ++levels_.back().index;
        return true;
    }
    bool open(bool list) {
        levels_.push_back({list, 0, {}});
        return true;
    }
    // A closed object or list counts as one finished value of the list around it, so the pop has
    // to come before value().
    bool close() {
        levels_.pop_back();
        return value();
    }
};

}  // namespace

const std::string& assets_dir() {
    // Worked out once, on the first call; a later change of the environment variable has no
    // effect.
    static const std::string dir = [] {
        if (const char* env = std::getenv("PAWMONT_ASSETS"); env && *env) return std::string(env);
        if (fs::is_directory(PAWMONT_ASSETS_DIR)) return std::string(PAWMONT_ASSETS_DIR);
        std::error_code ec;
        // An executable at /usr/bin/game leads to /usr/share/pawmont/assets. If the link cannot be
        // read, exe is empty and the result is share/pawmont/assets relative to the working
        // directory.
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return (exe.parent_path().parent_path() / "share/pawmont/assets").string();
    }();
    return dir;
}

std::string asset_path(const std::string& relative) { return assets_dir() + "/" + relative; }

nlohmann::json load_json(const std::string& relative) {
    return read_json_file(asset_path(relative));
}

std::optional<nlohmann::json> load_json_or_log(const std::string& relative, const std::string& who,
                                               const std::string& without) {
    try {
        return load_json(relative);
    } catch (const DataError& e) {
        eng::log(who + ": " + e.what() + "; " + without);
        return std::nullopt;
    }
}

nlohmann::json read_json_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot be read");
    std::ostringstream text;
    // Kept as text because a number out of range calls for a second pass. An empty file gives
    // empty text, which the parser refuses as invalid JSON.
    text << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::out_of_range& e) {
        // out_of_range derives from json::exception, so its handler must stand first, or the
        // general one would take it and the field would go unnamed.
        FieldAtError where;
        nlohmann::json::sax_parse(text.str(), &where);
        throw DataError(path + ": field \"" + where.path + "\" is a number beyond any range (" +
                        e.what() + ")");
    } catch (const nlohmann::json::exception& e) {
        throw DataError(path + ": not valid JSON (" + e.what() + ")");
    }
    if (!j.is_object()) throw DataError(path + ": the top level must be a JSON object");
    return j;
}

namespace {

std::string number_text(double x) {
    std::ostringstream out;
    out << x;
    return out.str();
}

// How many single-letter edits turn `a` into `b`.
size_t edit_distance(const std::string& a, const std::string& b) {
    // One row of the table is enough. While letter i of `a` is worked on, row[j] still holds the
    // count for i - 1 letters against j letters of `b`, and `diagonal` the one for i - 1 against j
    // - 1, saved before it was overwritten. "shw" against "show" gives 1, a single insertion.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

}  // namespace

double DataReader::within(double v, const std::string& field, Limit limit, double fallback) const {
    // NaN fails both comparisons and so takes the fallback too. Unlike reject, this does not throw
    // when there is no problems list.
    if (v >= limit.min && v <= limit.max) return v;
    const std::string line = "data: " + file + ": field \"" + field + "\" is " + number_text(v) +
                             ", beyond " + number_text(limit.min) + " to " +
                             number_text(limit.max) + "; using " + number_text(fallback);
    eng::log(line);
    if (problems) problems->push_back(line);
    return fallback;
}

DataReader DataReader::at(const std::string& where) const {
    // The copy shares the problems list, so what it notes also reaches the holder of the first
    // reader.
    return {file + ", " + where, problems};
}

void DataReader::fail(const std::string& field, const std::string& why) const {
    throw DataError(file + ": field \"" + field + "\" " + why);
}

void DataReader::reject(const std::string& field, const std::string& why,
                        const std::string& outcome) const {
    // fail throws, so the lines below run only with a list, and a caller gets past reject only
    // when reading field by field.
    if (!problems) fail(field, why);
    const std::string line = "data: " + file + ": field \"" + field + "\" " + why + "; " + outcome;
    eng::log(line);
    problems->push_back(line);
}

void DataReader::unknown_keys(const nlohmann::json& j, const std::string& where,
                              const std::vector<std::string>& known) const {
    if (!j.is_object()) return;
    for (const auto& [key, value] : j.items()) {
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        std::string nearest;
        for (const std::string& k : known)
            if (nearest.empty() || edit_distance(key, k) < edit_distance(key, nearest)) nearest = k;
        const std::string line = "data: " + file + ": unknown key \"" +
                                 (where.empty() ? "" : where + ".") + key +
                                 "\" is left out (did you mean " + nearest + "?)";
        eng::log(line);
        if (problems) problems->push_back(line);
    }
}

int DataReader::get_int(const nlohmann::json& j, const char* field, int def) const {
    // Asked first because operator[] on a const object must not be given a missing key.
    if (!j.contains(field)) return def;
    const auto& v = j[field];
    // A JSON 3.0 is a float to the parser and is refused here, as is "3".
    if (!v.is_number_integer()) return reject(field, "must be a whole number"), def;
    const long long x = v.get<long long>();
    if (x < -1000000 || x > 1000000) return reject(field, "is out of range"), def;
    return int(x);
}

float DataReader::number(const nlohmann::json& v, const std::string& field,
                         const std::string& shape) const {
    return numbers(v, 1, field, shape) ? v.get<float>() : 0;
}

bool DataReader::numbers(const nlohmann::json& v, size_t n, const std::string& field,
                         const std::string& shape) const {
    auto usable = [&](const nlohmann::json& x) {
        if (!x.is_number()) return reject(field, "must be " + shape), false;
        const double d = x.get<double>();
        // Checked as a double before narrowing: 1e39 is finite there but beyond FLT_MAX, about
        // 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
            return reject(field, "is a number beyond any range"), false;
        return true;
    };
    // A single number is expected bare, so [5] is refused for n = 1.
    if (n == 1) return usable(v);
    if (!v.is_array() || v.size() != n) return reject(field, "must be " + shape), false;
    // Stops at the first bad entry, so a list gets one report at most.
    for (const auto& x : v)
        if (!usable(x)) return false;
    return true;
}

float DataReader::get_float(const nlohmann::json& j, const char* field, float def) const {
    if (!j.contains(field) || !numbers(j[field], 1, field, "a number")) return def;
    return j[field].get<float>();
}

std::string DataReader::get_text(const nlohmann::json& j, const char* field,
                                 const std::string& def) const {
    if (!j.contains(field)) return def;
    if (!j[field].is_string()) return reject(field, "must be a text"), def;
    return j[field].get<std::string>();
}

bool DataReader::get_bool(const nlohmann::json& j, const char* field, bool def) const {
    if (!j.contains(field)) return def;
    if (!j[field].is_boolean()) return reject(field, "must be true or false"), def;
    return j[field].get<bool>();
}

eng::Vec3 DataReader::get_vec3(const nlohmann::json& j, const char* field, eng::Vec3 def) const {
    // One bad coordinate discards the whole vector: [1, "a", 3] gives `def`, not a mix.
    if (!j.contains(field) || !numbers(j[field], 3, field, "three numbers [x, y, z]")) return def;
    const auto& v = j[field];
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}
