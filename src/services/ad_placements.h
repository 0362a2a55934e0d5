// Screen components that place ads: the two extra-big banners that show or
// hide while their screen is open, a component with no behaviour, and the
// interstitial shown each time a screen opens.
#pragma once

#include "engine/component.h"

// Which extra-big banner a banner component drives.
enum class ExtraBanner { Left, Right };

// The shared body of the left and right banner components.
class ExtraBigBannerScript {
  public:
    bool ShowExtraBigBanner = false;

    void ShowAd();  // also the show-all handler
    void HideAd();  // also the hide-all handler

  protected:
    explicit ExtraBigBannerScript(ExtraBanner side) : side_(side) {}
    void opened();
    void closed();
    void request_and_show();

  private:
    ExtraBanner side_;
    int hide_all_ = 0, show_all_ = 0;
};

class ExtraBigBannerLeftEnableAndDisableScript
    : public eng::ComponentOf<ExtraBigBannerLeftEnableAndDisableScript>,
      public ExtraBigBannerScript {
  public:
    ExtraBigBannerLeftEnableAndDisableScript() : ExtraBigBannerScript(ExtraBanner::Left) {}
    void on_enable() override { opened(); }
    void on_disable() override { closed(); }
};

class ExtraBigBannerRightEnableAndDisableScript
    : public eng::ComponentOf<ExtraBigBannerRightEnableAndDisableScript>,
      public ExtraBigBannerScript {
  public:
    ExtraBigBannerRightEnableAndDisableScript() : ExtraBigBannerScript(ExtraBanner::Right) {}
    void on_enable() override { opened(); }
    void on_disable() override { closed(); }
};

// Kept for the screens that carry it; it does nothing.
class ExtraBigBannerLeftDisableScript : public eng::ComponentOf<ExtraBigBannerLeftDisableScript> {};

class PreLoadInterstitailEnableAndDisableScript1
    : public eng::ComponentOf<PreLoadInterstitailEnableAndDisableScript1> {
  public:
    void on_enable() override;
};
