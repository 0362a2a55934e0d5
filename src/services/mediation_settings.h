// The advertising configuration: unit ids, banner sizes and positions and the
// player's consent. The ids come from assets/config/ads.json; a missing or
// malformed file is reported and the built-in defaults stay.
#pragma once

#include <string>

#include "engine/services/ads.h"

struct MediationSettings {
    static std::string applicationId;
    static eng::BannerPosition bannerPosition;
    static eng::BannerSize bannerSize;
    static eng::BannerPosition BigbannerPosition;
    static eng::BannerSize bigBannerSize;
    static std::string bannerAdUnitId;
    static std::string bigBannerAdUnitId;
    static std::string rectangleAdUnitId;
    static std::string interOnModeSelection;
    static std::string interOnSelectionAdUnitId;
    static std::string interOnGpEndAdUnitId;
    static std::string interOnPauseAdUnitId;
    static std::string rewardedAdUnitId;
    static std::string ExtraBigbannerLeftAdUnitId;
    static std::string ExtraBigbannerRightAdUnitId;
    static eng::BannerPosition ExtraBannerPositionLeft;
    static eng::BannerPosition ExtraBannerPositionright;
    static eng::BannerSize ExtraBigBannerSize;
    static eng::BannerSize ExtraBigBannerSizeSmall;
    static eng::BannerSize BannerGamePlay;
    static bool userConsent;

    // Reads the ids from a JSON config file. Returns false (after logging a
    // line naming the file) when it cannot be read; the defaults then stay.
    static bool load(const std::string& path);
};
