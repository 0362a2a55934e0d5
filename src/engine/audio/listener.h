// An audio listener: sound is heard while at least one is enabled. Sounds
// placed in the world are heard from where a listener anchor stands.
#pragma once

#include "engine/component.h"

namespace eng {

class AudioListener : public ComponentOf<AudioListener> {
  public:
    void on_enable() override;
    void on_disable() override;
};

// Puts the ears where its object is, facing where it faces, every frame: on
// a level's camera, so that what is on the left of the view sounds on the left.
class ListenerAnchor : public ComponentOf<ListenerAnchor> {
  public:
    void on_update() override;
};

}  // namespace eng
