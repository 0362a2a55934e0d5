// The settings panel: two sliders for the effect and the music volume. Each
// time the panel is shown it loads the stored volumes into the sliders, 0
// (muted) included; with none stored yet, 1.0 and 0.6, which are stored.
// Moving a slider applies and stores.
#pragma once

#include "engine/component.h"
#include "engine/ui/slider.h"

class settingMenuHandler : public eng::ComponentOf<settingMenuHandler> {
  public:
    eng::Ref<eng::Slider> Sound;
    eng::Ref<eng::Slider> Music;

    // Bound to the sliders' change events.
    void ChangeSound(const eng::Slider& slider);
    void ChangeMusic(const eng::Slider& slider);

    void on_enable() override;
};
