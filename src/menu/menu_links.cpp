/*
 * Holds the outside addresses as static strings that start at built-in values and can be
 * overwritten from a JSON file. load() checks the fields one by one, so a bad text costs only its
 * own entry, and the result is false if anything was rejected. It doesn't call reset(), so a field
 * absent from the file keeps what it held before the call.
 */
#include "menu/menu_links.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace {

const char* const kMoreGames = "https://play.google.com/store/apps/developer?id=Pawmont+Games";
const char* const kRateUs = "https://play.google.com/store/apps/details?id=com.pawmont.simulator";
const char* const kPrivacy = "https://pawmont-games.github.io/privacy-policy.html";
// Has to stay above MenuLinks::promoted: objects in one source file are built in the order of
// their definitions, and that one is copied from this.
const std::array<std::string, 3> kPromoted = {
    "https://play.google.com/store/apps/details?id=com.pawmont.catrescue",
    "https://play.google.com/store/apps/details?id=com.pawmont.horsefarm",
    "https://play.google.com/store/apps/details?id=com.pawmont.petvet",
};

}  // namespace

std::string MenuLinks::moregames = kMoreGames;
std::string MenuLinks::rateus = kRateUs;
std::string MenuLinks::privacy = kPrivacy;
std::array<std::string, 3> MenuLinks::promoted = kPromoted;

void MenuLinks::reset() {
    moregames = kMoreGames;
    rateus = kRateUs;
    privacy = kPrivacy;
    promoted = kPromoted;
}

bool MenuLinks::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        eng::log("links config: cannot read " + path + "; using the built-in links");
        return false;
    }
    // The final `false` turns parse exceptions off; broken text yields a discarded value instead,
    // which the next check catches.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::log("links config: " + path + " is not a JSON object; using the built-in links");
        return false;
    }
    bool ok = true;
    auto text = [&](const std::string& field, const nlohmann::json& v, std::string& into) {
        if (!v.is_string() || v.get<std::string>().empty()) {
            eng::log("links config: " + path + ": \"" + field +
                     "\" must be a non-empty text; kept the built-in link");
            ok = false;
            return;
        }
        into = v.get<std::string>();
    };
    // An absent field is no error: it is skipped and `ok` stays true.
    if (j.contains("moregames")) text("moregames", j["moregames"], moregames);
    if (j.contains("rateus")) text("rateus", j["rateus"], rateus);
    if (j.contains("privacy")) text("privacy", j["privacy"], privacy);
    if (j.contains("promoted")) {
        const auto& p = j["promoted"];
        // The length must match before p[i] is read below. A list of two or four is refused whole,
        // while in a list of three a bad element leaves the other two in use.
        if (!p.is_array() || p.size() != promoted.size()) {
            eng::log("links config: " + path +
                     ": \"promoted\" must be a list of three store pages; kept the built-in ones");
            ok = false;
        } else {
            for (size_t i = 0; i < promoted.size(); ++i)
                text("promoted[" + std::to_string(i) + "]", p[i], promoted[i]);
        }
    }
    return ok;
}
