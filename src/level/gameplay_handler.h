// The level controller: one per level scene. It places the chosen level and
// dog, runs the objective routine (score, health drain, objectives), the
// complete and failed sequences, pause, restart and the way home. It is also
// the hub that holds the level's labels, panels, controls and clips.
#pragma once

#include <vector>

#include "engine/audio/clip.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class Gameplay_Handler : public eng::ComponentOf<Gameplay_Handler> {
  public:
    static eng::Ref<Gameplay_Handler> _instance;
    static constexpr int kLevelReward = 500;  // coins a completed level pays

    std::vector<eng::Ref<eng::Object>> Dog;    // one model per dog of the shop, in order
    std::vector<eng::Ref<eng::Object>> level;  // level n is element n-1
    int scoreCount = 0;
    float playerHealth = 100;
    float decreasePerMinute = 200;
    eng::Ref<eng::Image> healthbar;
    eng::Ref<eng::Text> gameplaytext;
    eng::Ref<eng::Text> obj1text, obj2text, obj3text;
    eng::Ref<eng::Text> ComboScore, prase_text, remain_text;
    eng::Ref<eng::Object> Levelpause, Levelcomplete, Levelfailed;
    eng::Ref<eng::Text> completecointext, completesoretxt;
    eng::Ref<eng::Text> failedcointext, failedscoretxt;
    eng::Ref<eng::Object> Controls;
    eng::Ref<eng::Object> joystick;
    eng::Ref<eng::Object> coin;  // template of the coin a broken object throws out
    eng::Clip barking, barking_shoot, completelevel, hit, bone, coin_sound;
    eng::Clip rat, hen, swan, people, dog, cat;
    std::vector<eng::Clip> breakinSounds;

    // Bound to on-screen controls.
    void attack_barking();
    void action_barking();
    void pause();
    void resume();
    void skip_btn_event();
    void HomeJump();
    void RestartJump();
    void level_complete();
    void level_failed();

    eng::Routine customupdate();
    eng::Routine complete();
    eng::Routine failed();

    // What this scene plays, from the stored chapter and level as they stand
    // now. A level that is unset or has no level object plays as level 1, the
    // room and the objectives alike.
    struct Playing {
        int chapter;
        int level;
    };
    Playing playing() const;

    bool completed() const { return completecheck; }
    bool has_failed() const { return failedcheck; }
    // An end panel (complete or failed) is up: from then on the dog takes no
    // input, and the score behind the dim keeps what it showed.
    bool panel_shown() const { return panel_shown_; }
    // The controls come back after a stun or a meal, unless an end panel is up.
    void give_back_controls();

    void on_create() override;
    void on_enable() override;
    void on_start() override;

  private:
    friend void objective_step(Gameplay_Handler& gh);
    void show_end_panel(eng::Object& panel);
    bool completecheck = false;
    bool failedcheck = false;
    bool panel_shown_ = false;
};
