// The complete panel's show of the run. As the panel shows, the run is
// recorded (LevelStars); its score counts up from 0, then the stars it earned
// fill one by one, each with a sound, and "New best!" shows when the score
// beat the level's stored best. The panel's own score label keeps the score
// throughout: it steps aside while the count runs in its place.
#pragma once

#include <array>

#include "engine/audio/clip.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/text.h"
#include "level/level_stars.h"

class CompleteStars : public eng::ComponentOf<CompleteStars> {
  public:
    static constexpr float kCountSeconds = 1.0f;  // the count-up, in real time
    static constexpr float kStarGap = 0.4f;       // from the count's end to each star
    static constexpr float kPopSeconds = 0.25f;   // a star or "New best!" shrinks into place
    static constexpr float kPop = 0.4f;           // it starts this much larger
    static constexpr float kInset = 12;           // the count's box inside the score's

    eng::Ref<eng::Text> score;  // the panel's own score label
    eng::Ref<eng::Text> count;  // the count, over the score label
    std::array<eng::Ref<eng::Text>, 3> stars;
    eng::Ref<eng::Text> new_best;
    std::array<eng::Clip, 3> sounds;  // the first, second and third star's
    StarLook earned, unearned;

    const LevelStars::Run& run() const { return run_; }

    void on_enable() override;
    void on_disable() override;
    void on_update() override;

  private:
    void pop(eng::Text& t, float size, float since) const;
    LevelStars::Run run_;
    float t_ = 0;
    int filled_ = 0;
    bool counted_ = false;
    float star_size_ = 0, best_size_ = 0;
};
