// The simulated provider's ads as the player sees them: house ads for the
// game's own dogs and chapters, on a canvas over every other one.
//
// Each banner the provider shows gets an element of its size in its corner;
// an interstitial fills the screen once the screen behind it is up (never
// over the loading screen), counts down, and then can be closed. Being UI
// objects, they show in scene dumps with their rects. The provider's calls
// and its log are not touched here: this only paints what it shows.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/ui/text.h"

namespace eng {
class Button;
}

// One house ad: a headline, a line under it, an icon glyph and a sprite.
struct HouseAd {
    std::string title, line, icon, sprite;
};

class HouseAds : public eng::ComponentOf<HouseAds> {
  public:
    std::vector<HouseAd> creatives;
    std::vector<eng::Ref<eng::Object>> hold_while;  // the interstitial waits while one is shown
    float closable_after = 2;
    eng::Ref<eng::Object> interstitial;
    eng::Ref<eng::Object> card;
    eng::Ref<eng::Text> icon, title, line, countdown;
    eng::Ref<eng::Button> close;

    void on_update() override;
    void close_interstitial();

  private:
    const HouseAd& next_ad();
    void sync_banners();
    eng::Object* banner(const std::string& placement);
    std::map<std::string, eng::Ref<eng::Object>> banners_;
    std::map<std::string, bool> was_visible_;
    size_t next_ = 0;
    bool waiting_ = false;  // shown by the provider, not yet on screen
    float open_for_ = -1;   // seconds on screen; below zero when closed
};

// Builds the ad canvas from assets/ui/house_ads.json into `s`. Bad data is
// logged; without the file no house ads are drawn.
void build_house_ads(eng::Scene& s);
