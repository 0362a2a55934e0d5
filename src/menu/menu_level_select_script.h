// The level selection of a chapter. It opens the levels that progress allows
// (takes the lock overlay, each button's first child, off levels 1 to V+1 of
// the stored chapter's open-level value V), shows the tick, each button's
// second child, on the levels once completed, stores the level the player taps
// for the level scene, and lets a locked level be played once for a rewarded
// video watched to the end. After a choice it hands over to `NextScene`
// 0.2 s later and hides itself.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/object.h"

class MenuLevelSelectScript : public eng::ComponentOf<MenuLevelSelectScript> {
  public:
    std::vector<eng::Ref<eng::Object>> LevelSelectButton;  // element k: level k+1
    eng::Ref<eng::Object> NextScene;

    void SelectLevelowner(int i);    // house level i, counted from 1
    void SelectLeveljoyland(int i);  // joyland level i
    void Showrewardad(int value);    // one play of level `value` for a video
    void DestroyObject(eng::Object* a);
    // Completion handlers of the rewarded video, one per chapter.
    void ownerReward();
    void joylandReward();
    eng::Routine wait();

    void on_create() override;
    void on_start() override;
    void on_enable() override;
    void on_disable() override;

  private:
    void show_ticks(int completed);  // bit k: level k+1 was completed
    int levelIndex = 0;
    int watchlevel = 0;
    int reward_handler_ = 0;  // connection id on the completion notification
};
