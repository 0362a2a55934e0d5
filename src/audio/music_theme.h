// A scene's own tune. The persistent sound manager plays on across scene
// loads; when a scene with another tune comes in, its tune takes over the
// manager's music source, muted or not as that source already was: the two
// cross-fade, and the tune comes back in where it was left.
#pragma once

#include "engine/audio/clip.h"
#include "engine/component.h"

class MusicTheme : public eng::ComponentOf<MusicTheme> {
  public:
    eng::Clip music;
    void on_start() override;
};
