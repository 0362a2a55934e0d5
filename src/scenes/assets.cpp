/*
 * Finds the assets folder, loads JSON objects from it and reads their fields with checks.
 * load_json turns read and parse failures into a DataError; callers then take fields through a
 * DataReader carrying the file's name for its messages. Wrong types throw, while within() only
 * logs and falls back. FieldAtError serves the error path of load_json alone, which parses the
 * text again to learn where a number was too large.
 */
#include "scenes/assets.h"

#include <unistd.h>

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
        // start_object has already pushed a level, so back() is the object this key belongs to.
        levels_.back().key = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Joins the levels from the outermost in. For {"a": [1, {"b": 1e999}]} they are key a,
        // index 1 and key b, which gives a[1].b.
        for (const Level& l : levels_) {
            if (l.list)
                path += "[" + std::to_string(l.index) + "]";
            else
                path += (path.empty() ? "" : ".") + l.key;
        }
        return false;
    }

  private:
    // One open container: a list uses index, an object uses key.
    struct Level {
        bool list;
        std::size_t index = 0;
        std::string key;
    };
    std::vector<Level> levels_;

    bool value() {
        // Counting finished values makes index the place of the value still to come, which is the
        // one an error concerns. In an object the key already names it.
        if (!levels_.empty() && levels_.back().list) ++levels_.back().index;
        return true;
    }
    bool open(bool list) {
        levels_.push_back({list, 0, {}});
        return true;
    }
    bool close() {
        // The container is popped before it is counted as a value of its parent; the other way
        // round, a closing list would raise its own index.
        levels_.pop_back();
        return value();
    }
};

}  // namespace

const std::string& assets_dir() {
    // Worked out on the first call and kept, so a later change of the environment has no effect.
    // An empty variable counts as unset.
    static const std::string dir = [] {
        if (const char* env = std::getenv("PAWMONT_ASSETS"); env && *env) return std::string(env);
        if (fs::is_directory(PAWMONT_ASSETS_DIR)) return std::string(PAWMONT_ASSETS_DIR);
        // With an error code a failed read does not throw; exe is then empty and the result is the
        // relative path share/pawmont/assets.
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        // Two steps up drop the program's name and its folder: /usr/bin/game leads to
        // /usr/share/pawmont/assets.
        return (exe.parent_path().parent_path() / "share/pawmont/assets").string();
    }();
    return dir;
}

std::string asset_path(const std::string& relative) { return assets_dir() + "/" + relative; }

nlohmann::json load_json(const std::string& relative) {
    const std::string path = asset_path(relative);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::out_of_range& e) {
        // This handler stands before the general one because out_of_range derives from the same
        // base and would be caught there without a field name.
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

double DataReader::within(double v, const std::string& field, Limit limit, double fallback) const {
    // NaN fails both comparisons, so it gets the fallback as well.
    if (v >= limit.min && v <= limit.max) return v;
    auto text = [](double x) {
        std::ostringstream out;
        out << x;
        return out.str();
    };
    eng::log("data: " + file + ": field \"" + field + "\" is " + text(v) + ", beyond " +
             text(limit.min) + " to " + text(limit.max) + "; using " + text(fallback));
    return fallback;
}

void DataReader::fail(const std::string& field, const std::string& why) const {
    throw DataError(file + ": field \"" + field + "\" " + why);
}

int DataReader::get_int(const nlohmann::json& j, const char* field, int def) const {
    // Indexing a const json requires the key to exist, so presence is tested first here and in the
    // other getters.
    if (!j.contains(field)) return def;
    const auto& v = j[field];
    // A number written as 3.0 is parsed as a float and is refused too.
    if (!v.is_number_integer()) fail(field, "must be a whole number");
    const long long x = v.get<long long>();
    if (x < -1000000 || x > 1000000) fail(field, "is out of range");
    return int(x);
}

float DataReader::number(const nlohmann::json& v, const std::string& field,
                         const std::string& shape) const {
    if (!v.is_number()) fail(field, "must be " + shape);
    const double x = v.get<double>();
    // Tested as a double before the cast: 1e39 is a valid double, but converting it to a float
    // would be undefined.
    if (!std::isfinite(x) || std::fabs(x) > FLT_MAX) fail(field, "is a number beyond any range");
    return float(x);
}

float DataReader::get_float(const nlohmann::json& j, const char* field, float def) const {
    if (!j.contains(field)) return def;
    return number(j[field], field, "a number");
}

std::string DataReader::get_text(const nlohmann::json& j, const char* field,
                                 const std::string& def) const {
    if (!j.contains(field)) return def;
    if (!j[field].is_string()) fail(field, "must be a text");
    return j[field].get<std::string>();
}

bool DataReader::get_bool(const nlohmann::json& j, const char* field, bool def) const {
    if (!j.contains(field)) return def;
    // The numbers 0 and 1 are refused, as is the text "true".
    if (!j[field].is_boolean()) fail(field, "must be true or false");
    return j[field].get<bool>();
}

eng::Vec3 DataReader::get_vec3(const nlohmann::json& j, const char* field, eng::Vec3 def) const {
    if (!j.contains(field)) return def;
    const auto& v = j[field];
    const char* shape = "three numbers [x, y, z]";
    // The length is checked before the three elements are read. A bad element is reported under
    // the name of the whole field, with the same shape in the message.
    if (!v.is_array() || v.size() != 3) fail(field, std::string("must be ") + shape);
    return {number(v[0], field, shape), number(v[1], field, shape), number(v[2], field, shape)};
}
