// An audio listener: sound is heard while at least one is enabled.
#pragma once

#include "engine/component.h"

namespace eng {

class AudioListener : public ComponentOf<AudioListener> {
  public:
    void on_enable() override;
    void on_disable() override;
};

}  // namespace eng
