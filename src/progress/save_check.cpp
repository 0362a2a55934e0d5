/*
 * Compares stored settings with a table of what each key may hold and words any mismatch for the
 * log. A table entry gives a key's type and its range, or for a binding the device whose names
 * count; a value is judged against its entry, and an empty string means nothing is wrong. The
 * check of the whole store and the query for a single key share that judgement, so both give the
 * same wording. The store is only read.
 */
#include "progress/save_check.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/platform/desktop_input.h"
#include "engine/settings.h"
#include "progress/bindings.h"
#include "progress/keys.h"
#include "progress/stars.h"

namespace {

using Type = eng::SettingValue::Type;

// What the game stores under each key.
struct Expected {
    std::string key;
    Type type;
    // Doubles, so whole and fractional ranges share one test; a max of INT_MAX is worded as having
    // no upper limit.
    double min = 0, max = 0;  // numbers only
    // Bindings only: the name of a key (or of a gamepad button), and the default.
    enum class Names { None, Key, Pad } names = Names::None;
    const char* def = "";
};

std::vector<Expected> catalogue() {
    // A new key needs a row here, or a wrong value under it goes unreported. The completed masks
    // end at 31 because five levels use bits 0 to 4: 1 + 2 + 4 + 8 + 16. The chosen levels start
    // at 1 although an absent one reads as 0, so a stored 0 is reported.
    std::vector<Expected> all = {
        {keys::XP.name, Type::Int, 0, INT_MAX},
        {keys::chapter.name, Type::Int, 0, 1},
        {keys::Levelselected.name, Type::Int, 1, 5},
        {keys::Levelselectedjoy.name, Type::Int, 1, 5},
        {keys::levelonweropen.name, Type::Int, 0, 5},
        {keys::leveljoyopen.name, Type::Int, 0, 5},
        {keys::housecompleted.name, Type::Int, 0, 31},
        {keys::joycompleted.name, Type::Int, 0, 31},
        {keys::dog.name, Type::Int, 0, 3},
        {keys::LastDateTime.name, Type::Text},
        {keys::Day.name, Type::Int, 1, 8},
        {keys::NotificationId.name, Type::Int, 0, INT_MAX},
        {keys::PBGameSoundStore.name, Type::Float, 0, 1},
        {keys::PBGameMusicStore.name, Type::Float, 0, 1},
        {keys::FirstTimePlay.name, Type::Int, 0, 1},
        {keys::MainMenuFTUCompleted.name, Type::Int, 0, 1},
        {keys::AdsConsent.name, Type::Int, 0, 2},
        {keys::GraphicsShadows.name, Type::Int, 0, 2},
        {keys::FullScreen.name, Type::Int, 0, 1},
        {keys::UiScale.name, Type::Int, 100, 150},
        {keys::CameraSensitivity.name, Type::Int, 25, 200},
        {keys::InvertCamera.name, Type::Int, 0, 1},
        {keys::Captions.name, Type::Int, 0, 1},
        {keys::CameraAutoTurn.name, Type::Int, 0, 1},
        {keys::RunToggle.name, Type::Int, 0, 1},
        {keys::HighContrast.name, Type::Int, 0, 1},
    };
    for (int chapter : {0, 1})
        for (int level = 1; level <= 5; ++level) {
            // Both lookups return null outside these chapters and levels, so the loop bounds are
            // what make the dereferences valid.
            all.push_back({progress::best_score_key(chapter, level)->name, Type::Int, 0, INT_MAX});
            all.push_back(
                {progress::stars_key(chapter, level)->name, Type::Int, 0, progress::kMaxStars});
        }
    for (const Action& a : kActions) {
        all.push_back(
            {keys::BindKey + std::string(a.id), Type::Text, 0, 0, Expected::Names::Key, a.key});
        all.push_back(
            {keys::BindPad + std::string(a.id), Type::Text, 0, 0, Expected::Names::Pad, a.pad});
    }
    return all;
}

// "unLockDog" and "unLockCar" followed by a number from 1.
bool owned_flag(const std::string& key) {
    for (const std::string prefix : {keys::unLockDog, keys::unLockCar}) {
        // A bare prefix has to be ruled out here: the digit search below would start at its end,
        // find nothing and accept it.
        if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) continue;
        if (key.find_first_not_of("0123456789", prefix.size()) == std::string::npos) return true;
    }
    return false;
}

const char* type_name(Type t) {
    return t == Type::Int ? "a whole number" : t == Type::Float ? "a number" : "a text";
}

std::string number(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", x);
    return buf;
}

std::string shown(const eng::SettingValue& v) {
    switch (v.type) {
        case Type::Int:
            return std::to_string(v.i);
        case Type::Float:
            return number(v.f);
        case Type::Text:
            return eng::log_quote(v.s);
    }
    return "";
}

// Empty when the value is one the game stores; otherwise why not.
std::string problem(const Expected& want, const eng::SettingValue& v) {
    // The type comes first, since it decides which member of the value the checks below read.
    if (v.type != want.type)
        return std::string("holds ") + type_name(v.type) + " (" + shown(v) +
               ") where the game keeps " + type_name(want.type) + "; it reads as if absent";
    if (v.type == Type::Text) {
        const bool key = want.names == Expected::Names::Key;
        if (want.names == Expected::Names::None ||
            (key ? eng::known_key(v.s) : eng::known_pad_button(v.s)))
            return "";
        return "holds " + shown(v) + ", which is no " + (key ? "key" : "gamepad button") +
               "; the game uses \"" + want.def + "\"";
    }
    const double x = v.type == Type::Int ? double(v.i) : double(v.f);
    if (std::isfinite(x) && x >= want.min && x <= want.max) return "";
    // A UiScale of 200 gives "holds 200 where the game keeps 100 to 150"; an XP of -5 ends in "0
    // or more".
    const std::string range = want.max == INT_MAX ? number(want.min) + " or more"
                                                  : number(want.min) + " to " + number(want.max);
    return "holds " + shown(v) + " where the game keeps " + range;
}

}  // namespace

std::string saved_value_problem(const std::string& key, const eng::SettingValue& v) {
    for (const Expected& want : catalogue())
        if (want.key == key) return problem(want, v);
    // Ownership keys are numbered without a fixed count, so their entry is made on the spot: a
    // whole number, 0 or 1.
    if (owned_flag(key)) return problem({key, Type::Int, 0, 1}, v);
    return "is not a key the game reads";
}

int check_saved_values(const eng::Settings& s) {
    int reported = 0;
    auto report = [&](const std::string& key, const std::string& why) {
        eng::log("save: " + eng::log_quote(key) + " " + why);
        ++reported;
    };
    // Goes by the table, so an absent key is passed over without a report.
    for (const Expected& want : catalogue()) {
        auto it = s.all().find(want.key);
        if (it == s.all().end()) continue;
        if (std::string why = problem(want, it->second); !why.empty()) report(want.key, why);
    }
    // Ownership keys are not in the table, so finding them takes a pass over the store itself. A
    // key that neither pass knows is left unreported, and none is reported twice.
    for (const auto& [key, value] : s.all())
        if (owned_flag(key))
            if (std::string why = saved_value_problem(key, value); !why.empty()) report(key, why);
    return reported;
}
