/*
 * Pairs the breeds' names with prices from the shops file to make the two shops' entries, and
 * reads the dog's placing from the same file. Each price list and the placing catch their own data
 * errors, so a bad dog list leaves the owners' prices in use.
 */
#include "scenes/shop_data.h"

#include "engine/log.h"
#include "scenes/assets.h"
#include "scenes/breeds.h"

using nlohmann::json;

namespace {

// The first paid entry is in reach after two or three completed levels
// (500 coins each); the last takes a good while longer.
const std::vector<int> kDogPrices = {0, 1200, 2500, 4000};
const std::vector<int> kOwnerPrices = {0, 1000, 2200, 3500};
// shop() indexes names and prices up to this count without checking, so both built-in lists and
// the breeds' lists need at least four.
constexpr size_t kEntries = 4;

std::vector<int> prices(const char* field, const std::vector<int>& fallback) {
    const std::string file = "menu/shops.json";
    try {
        const json j = load_json(file);
        const DataReader r{asset_path(file)};
        if (!j.contains(field) || !j[field].is_array() || j[field].size() != kEntries)
            r.fail(field, "must be a list of four entries");
        std::vector<int> out;
        for (size_t i = 0; i < kEntries; ++i) {
            const std::string where = std::string(field) + "[" + std::to_string(i) + "]";
            if (!j[field][i].is_object()) r.fail(where, "must be an object");
            // The -1 default lies outside the allowed range, so an entry that falls back to it is
            // rejected below; 0 passes.
            out.push_back(r.get_int(j[field][i], "price", -1));
            if (out.back() < 0) r.fail(where + ".price", "must be a price of 0 or more");
        }
        return out;
    } catch (const DataError& e) {
        // One bad entry drops the whole list: prices already read are not mixed with built-in
        // ones.
        eng::log(std::string("shop data: ") + e.what() + "; using the built-in " + field);
        return fallback;
    }
}

template <typename T>
std::vector<ShopEntry> shop(const std::vector<T>& who, const std::vector<int>& price) {
    std::vector<ShopEntry> out;
    for (size_t i = 0; i < kEntries; ++i) out.push_back({who[i].name, price[i]});
    return out;
}

}  // namespace

std::vector<ShopEntry> load_dog_shop() { return shop(breeds().dogs, prices("dogs", kDogPrices)); }

DogStage load_dog_stage() {
    const std::string file = "menu/shops.json";
    DogStage out;
    try {
        const json stage = load_json(file).value("dog_stage", json::object());
        const DataReader r{asset_path(file)};
        out.at = r.get_vec3(stage, "position", out.at);
        out.scale = r.get_float(stage, "scale", out.scale);
        out.beside_owner = r.get_vec3(stage, "beside_owner", out.beside_owner);
        // The negated test refuses NaN along with zero and negatives.
        if (!(out.scale > 0)) r.fail("dog_stage.scale", "must be above 0");
    } catch (const DataError& e) {
        eng::log(std::string("shop data: ") + e.what() + "; the dog stands where it always did");
        // A fresh value, since `out` may already hold a position read before the failure.
        return DogStage{};
    }
    return out;
}
std::vector<ShopEntry> load_owner_shop() {
    return shop(breeds().owners, prices("owners", kOwnerPrices));
}
