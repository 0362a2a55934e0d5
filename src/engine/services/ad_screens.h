// The screens of a provider that draws none of its own (the simulated one):
// the game draws what it shows, as UI objects, and passes the player's taps
// back through this.
#pragma once

#include <map>
#include <string>

#include "engine/services/banner.h"
#include "engine/signal.h"

namespace eng {

class AdScreens {
  public:
    virtual ~AdScreens() = default;

    struct Banner {
        std::string unit;
        BannerSize size;
        BannerPosition pos;
        bool visible = false;
    };
    virtual const std::map<std::string, Banner>& banners() const = 0;
    // Raised at once when a banner is shown or hidden, so that what is drawn
    // never lags behind the screen that asked for it.
    Signal<> banners_changed;

    // True when an interstitial was shown since the last call: the game has
    // put it on screen, and it counts as showing until closed.
    virtual bool take_interstitial() = 0;
    virtual void close_interstitial() = 0;

    // The rewarded video on screen: seconds left until it pays, and the
    // player's early close (which pays nothing).
    virtual bool showing_rewarded() const = 0;
    virtual float rewarded_left() const = 0;
    virtual void close_rewarded() = 0;
};

}  // namespace eng
