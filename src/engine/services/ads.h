// The advertising service: banners, interstitials and rewarded videos.
//
// The local provider simulates one: every call is appended to ads.jsonl as
// {"time", "call", "unit"}, loads take a short while, and a rewarded video
// pays (raises rewarded_completed) only when it is watched to the end.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/services/ad_screens.h"
#include "engine/services/banner.h"
#include "engine/services/jsonl.h"
#include "engine/signal.h"

namespace eng {

// What the simulated provider holds that play depends on. A replay starts
// its provider from it: an interstitial that was loading or waiting as a
// level began then comes up over the replayed level as it did in play.
struct AdsState {
    std::map<std::string, float> interstitial_loading;  // unit -> seconds left
    std::map<std::string, bool> interstitial_ready, pending_show;
    int interstitials_to_paint = 0;
    bool interstitial_open = false;
    std::string rewarded_unit;
    float rewarded_left = -1;  // loading: seconds left
    bool rewarded_ready = false, showing_rewarded = false;
    float video_left = 0;
    std::map<std::string, AdScreens::Banner> banners;
};

class Ads {
  public:
    virtual ~Ads() = default;
    virtual void start(const std::string& app_id, bool consent) = 0;
    // Banners are named by their placement (e.g. "extra_big_left").
    virtual void request_banner(const std::string& placement, const std::string& unit,
                                BannerSize size, BannerPosition pos) = 0;
    virtual void show_banner(const std::string& placement) = 0;
    virtual void hide_banner(const std::string& placement) = 0;
    virtual void preload_interstitial(const std::string& unit) = 0;
    virtual void show_interstitial(const std::string& unit) = 0;
    virtual void request_rewarded(const std::string& unit) = 0;
    virtual void show_rewarded() = 0;
    // Called every frame with the real time since the last one.
    virtual void update(float) {}
    // True while a full-screen ad covers the game.
    virtual bool showing() const = 0;
    // The screens the game must draw for the provider; null for a provider
    // that draws its own.
    virtual AdScreens* screens() { return nullptr; }
    // Nothing for a provider whose ads come from outside the game.
    virtual std::optional<AdsState> state() const { return std::nullopt; }
    virtual void restore(const AdsState&) {}

    // A rewarded video was watched far enough to pay.
    Signal<> rewarded_completed;
    // The service asks every banner to hide, or to show again.
    Signal<> hide_all, show_all;
};

class LocalAds : public Ads, public AdScreens {
  public:
    explicit LocalAds(std::string path = "") : out_(std::move(path)) {}

    void start(const std::string& app_id, bool consent) override;
    void request_banner(const std::string& placement, const std::string& unit, BannerSize size,
                        BannerPosition pos) override;
    void show_banner(const std::string& placement) override;
    void hide_banner(const std::string& placement) override;
    void preload_interstitial(const std::string& unit) override;
    void show_interstitial(const std::string& unit) override;
    void request_rewarded(const std::string& unit) override;
    void show_rewarded() override;
    void update(float real_dt) override;
    bool showing() const override { return interstitial_open_ || showing_rewarded_; }
    AdScreens* screens() override { return this; }
    std::optional<AdsState> state() const override;
    void restore(const AdsState& s) override;

    // Simulation. Loads finish `load_delay` real seconds after they start;
    // with no fill nothing ever loads. A rewarded video plays for
    // `video_length` real seconds and pays when it runs out; an interstitial
    // stays on screen until the game closes it.
    float load_delay = 1.0f;
    bool no_fill = false;
    float video_length = 5.0f;

    const std::map<std::string, Banner>& banners() const override { return banners_; }
    bool take_interstitial() override;
    void close_interstitial() override { interstitial_open_ = false; }
    bool showing_rewarded() const override { return showing_rewarded_; }
    float rewarded_left() const override { return showing_rewarded_ ? video_left_ : 0; }
    void close_rewarded() override;
    // As if the video had run to its end (tests).
    void complete_rewarded();

    bool consent() const { return consent_; }
    const std::deque<nlohmann::ordered_json>& calls() const { return out_.lines(); }

  private:
    void record(const std::string& call, const std::string& unit);
    JsonLines out_;
    bool consent_ = false;
    std::map<std::string, Banner> banners_;
    std::map<std::string, float> interstitial_loading_;  // unit -> seconds left
    std::map<std::string, bool> interstitial_ready_;
    std::map<std::string, bool> pending_show_;
    std::string rewarded_unit_;
    float rewarded_left_ = -1;  // loading: seconds left
    bool rewarded_ready_ = false;
    bool showing_rewarded_ = false;
    float video_left_ = 0;
    bool interstitial_open_ = false;
    int interstitials_to_paint_ = 0;
};

Ads& ads();

}  // namespace eng
