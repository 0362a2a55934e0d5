// The advertising service: banners, interstitials and rewarded videos.
//
// The local provider simulates one: every call is appended to ads.jsonl as
// {"time", "call", "unit"}, loads take a short while, and a rewarded video
// pays (raises rewarded_completed) only when it is watched to the end.
#pragma once

#include <map>
#include <string>

#include "engine/services/jsonl.h"
#include "engine/signal.h"

namespace eng {

enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
struct BannerSize {
    int width = 0, height = 0;  // banner units; 0 by 0 with `smart` is full width
    bool smart = false;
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

    // A rewarded video was watched far enough to pay.
    Signal<> rewarded_completed;
    // The service asks every banner to hide, or to show again.
    Signal<> hide_all, show_all;
};

class LocalAds : public Ads {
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

    // Simulation. Loads finish `load_delay` real seconds after they start;
    // with no fill nothing ever loads. A rewarded video plays for
    // `video_length` real seconds and pays when it runs out; an interstitial
    // stays on screen for `interstitial_length` seconds unless closed.
    float load_delay = 1.0f;
    bool no_fill = false;
    float video_length = 5.0f;
    float interstitial_length = 2.0f;
    float rewarded_left() const { return showing_rewarded_ ? video_left_ : 0; }
    bool showing_interstitial() const { return interstitial_left_ > 0; }
    void close_interstitial() { interstitial_left_ = 0; }
    // The game paints the interstitial itself, once its next screen is up:
    // true when one or more were shown since the last call.
    bool take_interstitial();
    void update(float real_dt);
    // The rewarded video on screen: watched to the end, or closed early.
    bool showing_rewarded() const { return showing_rewarded_; }
    void complete_rewarded();
    void close_rewarded();

    struct Banner {
        std::string unit;
        BannerSize size;
        BannerPosition pos;
        bool visible = false;
    };
    const std::map<std::string, Banner>& banners() const { return banners_; }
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
    float interstitial_left_ = 0;
    int interstitials_to_paint_ = 0;
};

Ads& ads();

}  // namespace eng
