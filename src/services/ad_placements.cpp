/*
 * Connects screens opening and closing to the advertising service. Both banner components share
 * one body, which looks up its side's placement, unit, size and position in a small table. While a
 * screen is open the body also follows the service's hide-all and show-all signals. The
 * interstitial component keeps no state and acts on each enable.
 */
#include "services/ad_placements.h"

#include "engine/services/ads.h"
#include "services/mediation_settings.h"

namespace {

// What differs between the two extra-big banners.
struct BannerSide {
    // Pointers into the settings, not copies: the table is built once, but a request still reads
    // the values current at that moment.
    const char* placement;
    const std::string* unit;
    const eng::BannerSize* size;
    const eng::BannerPosition* position;
};

const BannerSide& side_of(ExtraBanner b) {
    static const BannerSide sides[2] = {
        {"extra_big_left", &MediationSettings::ExtraBigbannerLeftAdUnitId,
         &MediationSettings::ExtraBigBannerSize, &MediationSettings::ExtraBannerPositionLeft},
        {"extra_big_right", &MediationSettings::ExtraBigbannerRightAdUnitId,
         &MediationSettings::ExtraBigBannerSizeSmall, &MediationSettings::ExtraBannerPositionright},
    };
    return sides[b == ExtraBanner::Left ? 0 : 1];
}

}  // namespace

void ExtraBigBannerScript::ShowAd() { eng::ads().show_banner(side_of(side_).placement); }
void ExtraBigBannerScript::HideAd() { eng::ads().hide_banner(side_of(side_).placement); }

void ExtraBigBannerScript::request_and_show() {
    const BannerSide& s = side_of(side_);
    eng::ads().request_banner(s.placement, *s.unit, *s.size, *s.position);
    eng::ads().show_banner(s.placement);
}

// Must be paired with closed(): only one connection id per signal is kept, and closed() needs it
// to disconnect.
void ExtraBigBannerScript::opened() {
    hide_all_ = eng::ads().hide_all.connect([this] { HideAd(); });
    show_all_ = eng::ads().show_all.connect([this] { ShowAd(); });
    if (ShowExtraBigBanner)
        request_and_show();
    else
        HideAd();
}

void ExtraBigBannerScript::closed() {
    // The banner the screen kept hidden comes back when the screen closes.
    if (ShowExtraBigBanner)
        HideAd();
    else
        request_and_show();
    // The handlers capture this, so they must not stay connected after the screen closes.
    eng::ads().hide_all.disconnect(hide_all_);
    eng::ads().show_all.disconnect(show_all_);
}

void PreLoadInterstitailEnableAndDisableScript1::on_enable() {
    eng::ads().preload_interstitial(MediationSettings::interOnModeSelection);
    eng::ads().show_interstitial(MediationSettings::interOnModeSelection);
}
