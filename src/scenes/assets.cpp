#include "scenes/assets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

const std::string& assets_dir() {
    static const std::string dir = [] {
        if (const char* env = std::getenv("PAWMONT_ASSETS"); env && *env) return std::string(env);
        if (fs::is_directory(PAWMONT_ASSETS_DIR)) return std::string(PAWMONT_ASSETS_DIR);
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return (exe.parent_path().parent_path() / "share/pawmont/assets").string();
    }();
    return dir;
}

std::string asset_path(const std::string& relative) { return assets_dir() + "/" + relative; }

nlohmann::json load_json(const std::string& relative) {
    const std::string path = asset_path(relative);
    std::ifstream in(path);
    if (!in) throw DataError(path + ": cannot be read");
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        if (!j.is_object()) throw DataError(path + ": the top level must be a JSON object");
        return j;
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(path + ": not valid JSON (" + e.what() + ")");
    }
}

void DataReader::fail(const std::string& field, const std::string& why) const {
    throw DataError(file + ": field \"" + field + "\" " + why);
}

int DataReader::get_int(const nlohmann::json& j, const char* field, int def) const {
    if (!j.contains(field)) return def;
    const auto& v = j[field];
    if (!v.is_number_integer()) fail(field, "must be a whole number");
    const long long x = v.get<long long>();
    if (x < -1000000 || x > 1000000) fail(field, "is out of range");
    return int(x);
}

float DataReader::get_float(const nlohmann::json& j, const char* field, float def) const {
    if (!j.contains(field)) return def;
    if (!j[field].is_number()) fail(field, "must be a number");
    return j[field].get<float>();
}

std::string DataReader::get_text(const nlohmann::json& j, const char* field,
                                 const std::string& def) const {
    if (!j.contains(field)) return def;
    if (!j[field].is_string()) fail(field, "must be a text");
    return j[field].get<std::string>();
}

bool DataReader::get_bool(const nlohmann::json& j, const char* field, bool def) const {
    if (!j.contains(field)) return def;
    if (!j[field].is_boolean()) fail(field, "must be true or false");
    return j[field].get<bool>();
}

eng::Vec3 DataReader::get_vec3(const nlohmann::json& j, const char* field, eng::Vec3 def) const {
    if (!j.contains(field)) return def;
    const auto& v = j[field];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number())
        fail(field, "must be three numbers [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}
