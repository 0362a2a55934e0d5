// A level's star thresholds, on its level object. It times the run in game
// time, from the level's first frame to the frame after its objectives are
// met (the HUD's clock counts the same time), and when the complete panel
// shows it holds the run to the thresholds and stores what the run beat.
#pragma once

#include "engine/component.h"
#include "engine/routine.h"
#include "progress/stars.h"

class LevelStars : public eng::ComponentOf<LevelStars> {
  public:
    StarThresholds thresholds;

    struct Run {
        int score = 0;
        float seconds = 0;
        int stars = 0;
        progress::RunRecord record;
    };
    // The completed run as it stands: its score, time and stars, stored
    // where they beat the level's best and its stars.
    Run record();

    // The level being played; null outside a level scene.
    static LevelStars* playing();

    // Called once, in the frame the objectives are met; the run's time ends
    // with the frame after it.
    void objectives_met();

    void on_start() override;

  private:
    eng::Routine end_time();
    double started_ = 0;
    double completed_ = -1;  // when the objectives were met
};
