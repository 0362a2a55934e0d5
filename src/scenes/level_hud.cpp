#include "scenes/level_hud.h"

#include "engine/ui/image.h"
#include "level/gameplay_handler.h"
#include "scenes/common.h"

void build_level_hud(eng::Scene& s, Gameplay_Handler& gh) {
    eng::Object* hud = s.create("HUD");
    gh.gameplaytext = make_label(s, hud, "Score", "0");
    eng::Object* bar = s.create("HealthBar", hud);
    eng::Image* fill = bar->add<eng::Image>();
    fill->color = {0.2f, 0.85f, 0.3f, 1};
    gh.healthbar = fill;
    gh.obj1text = make_label(s, hud, "Objective1", "");
    gh.obj2text = make_label(s, hud, "Objective2", "");
    gh.obj3text = make_label(s, hud, "Objective3", "");
    gh.ComboScore = make_label(s, hud, "ComboScore", "");
    gh.prase_text = make_label(s, hud, "PraiseText", "");
    gh.remain_text = make_label(s, hud, "RemainText", "");

    eng::Object* controls = s.create("Controls", hud);
    gh.Controls = controls;
    eng::Object* joystick = s.create("Joystick", controls);
    s.create("Knob", joystick);
    gh.joystick = joystick;

    auto panel = [&](const char* name) {
        eng::Object* p = s.create(name, hud);
        p->set_active(false);
        return p;
    };
    gh.Levelpause = panel("PausePanel");
    eng::Object* complete = panel("LevelCompletePanel");
    gh.Levelcomplete = complete;
    gh.completecointext = make_label(s, complete, "Coins", "");
    gh.completesoretxt = make_label(s, complete, "Score", "");
    eng::Object* failed = panel("LevelFailedPanel");
    gh.Levelfailed = failed;
    gh.failedcointext = make_label(s, failed, "Coins", "");
    gh.failedscoretxt = make_label(s, failed, "Score", "");
}
