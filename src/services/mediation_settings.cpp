/*
 * Holds the advertising settings as static values shared by the whole program, with defaults that
 * load() can replace from a JSON file. Only the application id and the ad unit ids can come from
 * the file; positions, sizes and consent are not read from it. Code that reads a setting before
 * load() runs sees the default.
 */
#include "services/mediation_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"

using eng::BannerPosition;
using eng::BannerSize;

std::string MediationSettings::applicationId;
BannerPosition MediationSettings::bannerPosition = BannerPosition::Top;
BannerSize MediationSettings::bannerSize = {0, 0, true};
BannerPosition MediationSettings::BigbannerPosition = BannerPosition::BottomLeft;
BannerSize MediationSettings::bigBannerSize = {80, 50};
std::string MediationSettings::bannerAdUnitId;
std::string MediationSettings::bigBannerAdUnitId;
std::string MediationSettings::rectangleAdUnitId;
std::string MediationSettings::interOnModeSelection;
std::string MediationSettings::interOnSelectionAdUnitId;
std::string MediationSettings::interOnGpEndAdUnitId;
std::string MediationSettings::interOnPauseAdUnitId;
std::string MediationSettings::rewardedAdUnitId;
std::string MediationSettings::ExtraBigbannerLeftAdUnitId;
std::string MediationSettings::ExtraBigbannerRightAdUnitId;
BannerPosition MediationSettings::ExtraBannerPositionLeft = BannerPosition::BottomRight;
BannerPosition MediationSettings::ExtraBannerPositionright = BannerPosition::BottomLeft;
BannerSize MediationSettings::ExtraBigBannerSize = {300, 45};
BannerSize MediationSettings::ExtraBigBannerSizeSmall = {250, 250};
BannerSize MediationSettings::BannerGamePlay = {250, 50};
// Stays false until an answer is known, so the starting state is no consent.
bool MediationSettings::userConsent = false;

// Returns false if the file cannot be read, is not a JSON object, or has a listed field that is
// not text. In the last case the good fields are still applied, so false does not mean that
// nothing changed.
bool MediationSettings::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        eng::log("ads config: cannot read " + path + "; using the built-in defaults");
        return false;
    }
    // The final false turns parse exceptions off; bad JSON comes back as a discarded value, tested
    // next.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        eng::log("ads config: " + path + " is not a JSON object; using the built-in defaults");
        return false;
    }
    struct Field {
        const char* name;
        std::string* value;
    };
    // Pairs each key with the static it fills. A new id must be added here to be loaded; keys not
    // listed are ignored without a log line.
    const Field fields[] = {
        {"applicationId", &applicationId},
        {"bannerAdUnitId", &bannerAdUnitId},
        {"bigBannerAdUnitId", &bigBannerAdUnitId},
        {"rectangleAdUnitId", &rectangleAdUnitId},
        {"interOnModeSelection", &interOnModeSelection},
        {"interOnSelectionAdUnitId", &interOnSelectionAdUnitId},
        {"interOnGpEndAdUnitId", &interOnGpEndAdUnitId},
        {"interOnPauseAdUnitId", &interOnPauseAdUnitId},
        {"rewardedAdUnitId", &rewardedAdUnitId},
        {"ExtraBigbannerLeftAdUnitId", &ExtraBigbannerLeftAdUnitId},
        {"ExtraBigbannerRightAdUnitId", &ExtraBigbannerRightAdUnitId},
    };
    bool ok = true;
    for (const Field& f : fields) {
        // A missing key is not an error: the setting keeps its current value and the result stays
        // true.
        if (!j.contains(f.name)) continue;
        if (!j[f.name].is_string()) {
            eng::log("ads config: " + path + ": \"" + f.name +
                     "\" must be a text; kept the default");
            ok = false;
            continue;
        }
        *f.value = j[f.name].get<std::string>();
    }
    return ok;
}
