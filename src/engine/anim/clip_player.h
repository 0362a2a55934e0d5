// Keeps a model moving while its animator is switched off: plays one clip of
// the animator's set on a loop, in scaled time, through the animator's own
// parts. A carried creature kicks, a body gone limp slumps, and the
// animator's states, times and parameters stay as they were for when it
// comes back on. While the animator is on, the player only keeps time.
#pragma once

#include <string>

#include "engine/component.h"

namespace eng {

class Scene;

class ClipPlayer : public ComponentOf<ClipPlayer> {
  public:
    ~ClipPlayer() override;
    // Starts `clip` from its start and switches the player on.
    void play(const std::string& clip);
    // Switches the player off; the model keeps its last pose until the
    // animator poses it again.
    void stop() { set_enabled(false); }
    const std::string& clip() const { return clip_; }
    float normalized_time() const { return time_; }

    // Writes this frame's pose through the object's switched-off animator.
    void sample() const;

    void on_update() override;
    void on_enable() override;
    void on_disable() override;

  private:
    std::string clip_;
    float time_ = 0;
};

// Poses every enabled player of `scene`; sample_poses calls it.
void sample_clip_players(const Scene& scene);

}  // namespace eng
