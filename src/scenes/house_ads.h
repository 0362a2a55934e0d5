// The simulated provider's ads as the player sees them: house ads for the
// game's own dogs and chapters, on a canvas over every other one.
//
// Each banner the provider shows gets an element of its size in its corner
// (built from the file's "banner" element, then laid out for its shape);
// an interstitial fills the screen once the screen behind it is up (never
// over the loading screen), counts down on its close button, and then can be
// closed; over a level it pauses the level. The rewarded video fills the
// screen until it has played or the player closes it. All of them are UI
// objects: they show in scene dumps with their rects, and their buttons are
// tapped like any other (so replays and scripts see the taps).
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/ui/text.h"

namespace eng {
class AdScreens;
class Button;
}  // namespace eng

// One house ad: a headline, a line under it, an icon glyph and a sprite.
struct HouseAd {
    std::string title, line, icon, sprite;
};

class HouseAds : public eng::ComponentOf<HouseAds> {
  public:
    std::vector<HouseAd> creatives;
    std::vector<eng::Ref<eng::Object>> hold_while;  // the interstitial waits while one is shown
    float closable_after = 2;
    // A banner unit on a desktop window, as a share of the window's height
    // (whatever the UI scale): small enough for the screens' corners.
    float banner_unit = 1.0f / 720;
    std::string video_countdown = "{} s";  // "{}" is the seconds left
    eng::Ref<eng::Object> interstitial, card, video;
    eng::Ref<eng::Text> icon, title, line, video_left;
    eng::Ref<eng::Button> close;
    std::string close_label;  // the close button's own label, once it works
    // The element each banner is built from, once per placement: its
    // "{placement}" is the provider's name for it. Null: none can be built.
    nlohmann::json banner_layout;

    void on_enable() override;
    void on_disable() override;
    void on_update() override;
    void close_interstitial();
    void close_video();

  private:
    const HouseAd& next_ad();
    void sync_banners();
    void show_interstitial();
    void show_video(eng::AdScreens& ads);
    eng::Object* banner(const std::string& placement);
    std::map<std::string, eng::Ref<eng::Object>> banners_;
    std::map<std::string, bool> was_visible_;
    size_t next_ = 0;
    int banners_changed_ = 0;
    bool waiting_ = false;  // shown by the provider, not yet on screen
    float open_for_ = -1;   // seconds on screen; below zero when closed
};

// Builds the ad canvas from assets/ui/house_ads.json into `s`. Bad data is
// logged; without the file no house ads are drawn.
void build_house_ads(eng::Scene& s);
