/*
 * Simulates an ad service with countdowns that update() runs down by the frame time it is given.
 * An interstitial goes from loading to ready to a paint count that the game collects with
 * take_interstitial(), tracked per unit; the rewarded video has a single slot for its load and its
 * playback. Requests are logged before they are checked, so the log also holds calls that had no
 * effect.
 */
#include "engine/services/ads.h"

#include "engine/clock.h"

namespace eng {

void LocalAds::record(const std::string& call, const std::string& unit) {
    out_.append({{"time", iso8601(wall_clock().now())},
                 {"call", call},
                 {"unit", unit},
                 {"consent", consent_}});
}

void LocalAds::start(const std::string& app_id, bool consent) {
    consent_ = consent;
    record("start", app_id);
}

void LocalAds::request_banner(const std::string& placement, const std::string& unit,
                              BannerSize size, BannerPosition pos) {
    record("request_banner:" + placement, unit);
    // A repeated request updates the same entry and leaves its visible flag alone.
    Banner& b = banners_[placement];
    b.unit = unit;
    b.size = size;
    b.pos = pos;
}

void LocalAds::show_banner(const std::string& placement) {
    auto it = banners_.find(placement);
    record("show_banner:" + placement, it == banners_.end() ? "" : it->second.unit);
    // The signal is raised only on a real change, so showing a visible banner again causes no
    // redraw.
    if (it == banners_.end() || no_fill || it->second.visible) return;
    it->second.visible = true;
    banners_changed.emit();
}

void LocalAds::hide_banner(const std::string& placement) {
    auto it = banners_.find(placement);
    record("hide_banner:" + placement, it == banners_.end() ? "" : it->second.unit);
    if (it == banners_.end() || !it->second.visible) return;
    it->second.visible = false;
    banners_changed.emit();
}

void LocalAds::preload_interstitial(const std::string& unit) {
    record("preload_interstitial", unit);
    // A unit already loaded or loading is left alone, so a second preload does not restart its
    // countdown.
    if (!interstitial_ready_[unit] && !interstitial_loading_.count(unit) && !no_fill)
        interstitial_loading_[unit] = load_delay;
}

void LocalAds::show_interstitial(const std::string& unit) {
    record("show_interstitial", unit);
    // Shown now if loaded; otherwise once it has loaded (update()).
    if (interstitial_ready_[unit]) {
        // Showing uses up the loaded ad; the next one needs a new preload. A unit neither loaded
        // nor loading shows nothing, now or later.
        interstitial_ready_[unit] = false;
        record("interstitial_shown", unit);
        ++interstitials_to_paint_;
    } else if (interstitial_loading_.count(unit)) {
        pending_show_[unit] = true;
    }
}

bool LocalAds::take_interstitial() {
    // Two shown back to back are one ad on screen.
    const bool any = interstitials_to_paint_ > 0;
    interstitials_to_paint_ = 0;
    // showing() turns true here, not when the ad was requested, and stays so until
    // close_interstitial().
    if (any) interstitial_open_ = true;
    return any;
}

void LocalAds::request_rewarded(const std::string& unit) {
    record("request_rewarded", unit);
    rewarded_unit_ = unit;
    // A negative rewarded_left_ means no load is running, so a request during a load only changes
    // the unit name.
    if (!rewarded_ready_ && rewarded_left_ < 0 && !no_fill) rewarded_left_ = load_delay;
}

void LocalAds::show_rewarded() {
    record("show_rewarded", rewarded_unit_);
    if (!rewarded_ready_ || showing_rewarded_) return;
    rewarded_ready_ = false;
    showing_rewarded_ = true;
    video_left_ = video_length;
}

void LocalAds::complete_rewarded() {
    if (!showing_rewarded_) return;
    // Cleared before the signal, so a handler already sees the video as over and may show another
    // that is ready.
    showing_rewarded_ = false;
    record("rewarded_completed", rewarded_unit_);
    rewarded_completed.emit();
}

void LocalAds::close_rewarded() {
    if (!showing_rewarded_) return;
    showing_rewarded_ = false;
    record("rewarded_closed", rewarded_unit_);
}

void LocalAds::update(float dt) {
    for (auto it = interstitial_loading_.begin(); it != interstitial_loading_.end();) {
        it->second -= dt;
        // With a load_delay of 1.0 and frames of 0.25, the fourth update reaches 0 and the load is
        // done.
        if (it->second > 0) {
            ++it;
            continue;
        }
        // The key is copied because erasing the entry destroys it, and the unit is still needed
        // below.
        const std::string unit = it->first;
        it = interstitial_loading_.erase(it);
        if (pending_show_[unit]) {
            pending_show_[unit] = false;
            record("interstitial_shown", unit);
            ++interstitials_to_paint_;
        } else {
            interstitial_ready_[unit] = true;
        }
    }
    if (rewarded_left_ >= 0) {
        rewarded_left_ -= dt;
        // Zero still counts as loading here; the value left below zero also keeps this block from
        // running again.
        if (rewarded_left_ < 0) rewarded_ready_ = true;
    }
    if (showing_rewarded_) {
        video_left_ -= dt;
        if (video_left_ <= 0) complete_rewarded();  // watched to the end
    }
}

std::optional<AdsState> LocalAds::state() const {
    // The values are matched by position, so their order must follow the fields of AdsState.
    return AdsState{
        interstitial_loading_, interstitial_ready_, pending_show_,  interstitials_to_paint_,
        interstitial_open_,    rewarded_unit_,      rewarded_left_, rewarded_ready_,
        showing_rewarded_,     video_left_,         banners_};
}

void LocalAds::restore(const AdsState& s) {
    interstitial_loading_ = s.interstitial_loading;
    interstitial_ready_ = s.interstitial_ready;
    pending_show_ = s.pending_show;
    interstitials_to_paint_ = s.interstitials_to_paint;
    interstitial_open_ = s.interstitial_open;
    rewarded_unit_ = s.rewarded_unit;
    rewarded_left_ = s.rewarded_left;
    rewarded_ready_ = s.rewarded_ready;
    showing_rewarded_ = s.showing_rewarded;
    video_left_ = s.video_left;
    banners_ = s.banners;
    // The restored banners may differ in visibility from those drawn, so listeners are told once
    // everything is in place.
    banners_changed.emit();
}

}  // namespace eng
