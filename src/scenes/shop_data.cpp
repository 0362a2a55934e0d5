#include "scenes/shop_data.h"

#include "engine/log.h"
#include "scenes/assets.h"

using nlohmann::json;

namespace {

// The first paid entry is in reach after two or three completed levels
// (500 coins each); the last takes a good while longer.
const std::vector<ShopEntry> kDogs = {
    {"Beagle", 0},
    {"Husky", 1200},
    {"Corgi", 2500},
    {"Shepherd", 4000},
};
const std::vector<ShopEntry> kOwners = {
    {"Emma", 0},
    {"Oliver", 1000},
    {"Grandpa Joe", 2200},
    {"Mia", 3500},
};
constexpr size_t kEntries = 4;

const json& list(const json& j, const char* field, const DataReader& r) {
    if (!j.contains(field) || !j[field].is_array() || j[field].size() != kEntries)
        r.fail(field, "must be a list of four entries");
    return j[field];
}

ShopEntry entry(const json& e, const std::string& where, const DataReader& r) {
    if (!e.is_object()) r.fail(where, "must be an object");
    ShopEntry out;
    out.price = r.get_int(e, "price", -1);
    if (out.price < 0) r.fail(where + ".price", "must be a price of 0 or more");
    out.name = r.get_text(e, "name", "");
    return out;
}

std::vector<ShopEntry> load(const char* field, const std::vector<ShopEntry>& fallback,
                            bool names_from_levels) {
    const std::string file = "menu/shops.json";
    try {
        const json j = load_json(file);
        const DataReader r{asset_path(file)};
        const json& l = list(j, field, r);
        std::vector<ShopEntry> out;
        for (size_t i = 0; i < kEntries; ++i) {
            const std::string where = std::string(field) + "[" + std::to_string(i) + "]";
            out.push_back(entry(l[i], where, r));
            if (!names_from_levels && out.back().name.empty())
                r.fail(where + ".name", "must be a non-empty text");
        }
        if (names_from_levels) {
            const std::string level_file = "scenes/house.json";
            const json lj = load_json(level_file);
            const DataReader lr{asset_path(level_file)};
            const json& dogs = list(lj, "dogs", lr);
            for (size_t i = 0; i < kEntries; ++i) {
                if (!dogs[i].is_string() || dogs[i].get<std::string>().empty())
                    lr.fail("dogs", "must be four names");
                out[i].name = dogs[i].get<std::string>();
            }
        }
        return out;
    } catch (const DataError& e) {
        eng::log(std::string("shop data: ") + e.what() + "; using the built-in " + field);
        return fallback;
    }
}

}  // namespace

std::vector<ShopEntry> load_dog_shop() { return load("dogs", kDogs, true); }

DogStage load_dog_stage() {
    const std::string file = "menu/shops.json";
    DogStage out;
    try {
        const json stage = load_json(file).value("dog_stage", json::object());
        const DataReader r{asset_path(file)};
        out.at = r.get_vec3(stage, "position", out.at);
        out.scale = r.get_float(stage, "scale", out.scale);
        out.beside_owner = r.get_vec3(stage, "beside_owner", out.beside_owner);
        if (!(out.scale > 0)) r.fail("dog_stage.scale", "must be above 0");
    } catch (const DataError& e) {
        eng::log(std::string("shop data: ") + e.what() + "; the dog stands where it always did");
        return DogStage{};
    }
    return out;
}
std::vector<ShopEntry> load_owner_shop() { return load("owners", kOwners, false); }
