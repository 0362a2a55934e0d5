#include "scenes/level_hud.h"

#include "engine/anim/animator.h"
#include "engine/animal/animal_controller.h"
#include "engine/animal/joystick.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "level/booster.h"
#include "level/gameplay_handler.h"
#include "level/pickup_handler.h"
#include "level/timer.h"
#include "scenes/common.h"

namespace {

// The popup lines replay their little pop each time they get a text.
eng::Text* popup_label(eng::Scene& s, eng::Object* parent, const char* name) {
    eng::Text* t = make_label(s, parent, name, "");
    t->object()->add<eng::Animator>()->add_state("ComboScoreAnim", 1.0f, false);
    return t;
}

eng::Button* button(eng::Scene& s, eng::Object* parent, const char* name, const char* label) {
    eng::Object* o = s.create(name, parent);
    o->add<eng::Image>();
    make_label(s, o, "Label", label);
    return o->add<eng::Button>();
}

// The locomotion buttons drive whichever dog is out.
eng::AnimalController* active_dog(Gameplay_Handler& gh) {
    for (auto& d : gh.Dog)
        if (d && d->active_in_hierarchy())
            if (auto* c = d->get<eng::AnimalController>()) return c;
    return nullptr;
}

// A bark or howl also plays on the dog's head, over whatever its legs do.
void head_pose(Gameplay_Handler& gh, const char* state) {
    if (eng::AnimalController* c = active_dog(gh))
        if (auto* a = c->object()->get<eng::Animator>()) a->play(state, 1, 0);
}

}  // namespace

void build_level_hud(eng::Scene& s, Gameplay_Handler& gh) {
    eng::Ref<Gameplay_Handler> ref(&gh);
    auto on_gh = [ref](void (Gameplay_Handler::*op)()) {
        return [ref, op] {
            if (Gameplay_Handler* g = ref.get()) (g->*op)();
        };
    };
    eng::Object* hud = s.create("HUD");
    gh.gameplaytext = make_label(s, hud, "Score", "0");
    eng::Object* bar = s.create("HealthBar", hud);
    eng::Image* fill = bar->add<eng::Image>();
    fill->color = {0.2f, 0.85f, 0.3f, 1};
    gh.healthbar = fill;
    gh.obj1text = make_label(s, hud, "Objective1", "");
    gh.obj2text = make_label(s, hud, "Objective2", "");
    gh.obj3text = make_label(s, hud, "Objective3", "");
    gh.ComboScore = popup_label(s, hud, "ComboScore");
    gh.prase_text = popup_label(s, hud, "PraiseText");
    gh.remain_text = popup_label(s, hud, "RemainText");

    eng::Object* controls = s.create("Controls", hud);
    gh.Controls = controls;
    eng::Object* joystick = s.create("Joystick", controls);
    joystick->add<eng::Image>();
    s.create("Knob", joystick)->add<eng::Image>();
    joystick->add<eng::Joystick>();
    gh.joystick = joystick;
    button(s, controls, "RunButton", "Run")->add_action("AnimalController.toggle_run", [ref] {
        if (auto* c = ref ? active_dog(*ref) : nullptr) c->toggle_run();
    });
    button(s, controls, "JumpButton", "Jump")->add_action("AnimalController.jump", [ref] {
        if (auto* c = ref ? active_dog(*ref) : nullptr) c->jump();
    });
    button(s, controls, "BarkButton", "Bark")->add_action("Gameplay_Handler.attack_barking", [ref] {
        if (Gameplay_Handler* g = ref.get()) g->attack_barking(), head_pose(*g, "bark");
    });
    button(s, controls, "HowlButton", "Howl")->add_action("Gameplay_Handler.action_barking", [ref] {
        if (Gameplay_Handler* g = ref.get()) g->action_barking(), head_pose(*g, "howl");
    });
    // Grab mode: the button carries the grab flag's handler itself.
    eng::Button* grab = button(s, controls, "GrabButton", "Grab");
    eng::Ref<pickup_handler> grabber = grab->object()->add<pickup_handler>();
    grab->add_action("pickup_handler.button_attach", [grabber] {
        if (pickup_handler* p = grabber.get()) p->button_attach();
    });

    // Boosts: a glow over the screen while one runs (the level's boosters are
    // built before the HUD), and a button that asks for a video; every
    // enabled booster answers a finished video, so any one can ask.
    eng::Object* glow = s.create("BoostEffect", hud);
    glow->add<eng::Image>();  // its look (ui/sprites.json) gives its colours
    glow->set_active(false);
    for (booster* b : s.find_all<booster>(true)) b->effect = glow;
    button(s, hud, "BoostVideoButton", "Boost")->add_action("booster.showreward", [] {
        for (booster* b : eng::scene().find_all<booster>())
            if (b->active_and_enabled()) return b->showreward();
        eng::log("boost video: this level has no booster to boost");
    });

    eng::Text* clock = make_label(s, hud, "Timer", "20:00");
    clock->object()->add<Timer>()->timerText = clock;

    button(s, hud, "PauseButton", "II")
        ->add_action("Gameplay_Handler.pause", on_gh(&Gameplay_Handler::pause));

    auto panel = [&](const char* name) {
        eng::Object* p = s.create(name, hud);
        p->add<eng::Image>()->color = {0, 0, 0, 0.6f};
        p->set_active(false);
        return p;
    };
    auto home = [&](eng::Object* p) {
        button(s, p, "HomeButton", "Home")
            ->add_action("Gameplay_Handler.HomeJump", on_gh(&Gameplay_Handler::HomeJump));
    };
    auto restart = [&](eng::Object* p, const char* label) {
        button(s, p, "RestartButton", label)
            ->add_action("Gameplay_Handler.RestartJump", on_gh(&Gameplay_Handler::RestartJump));
    };

    eng::Object* pause = panel("PausePanel");
    gh.Levelpause = pause;
    make_label(s, pause, "Title", "Paused");
    button(s, pause, "ResumeButton", "Resume")
        ->add_action("Gameplay_Handler.resume", on_gh(&Gameplay_Handler::resume));
    home(pause);
    restart(pause, "Restart");

    // The complete and failed panels differ only in their names and texts.
    struct EndPanel {
        const char* name;
        const char* title;
        const char* again;  // the restart button's label
        eng::Ref<eng::Object>& panel;
        eng::Ref<eng::Text>& coins;
        eng::Ref<eng::Text>& score;
    };
    const EndPanel ends[] = {
        {"LevelCompletePanel", "Level Complete", "Replay", gh.Levelcomplete, gh.completecointext,
         gh.completesoretxt},
        {"LevelFailedPanel", "Level Failed", "Retry", gh.Levelfailed, gh.failedcointext,
         gh.failedscoretxt},
    };
    for (const EndPanel& e : ends) {
        eng::Object* p = panel(e.name);
        e.panel = p;
        make_label(s, p, "Title", e.title);
        e.coins = make_label(s, p, "Coins", "");
        e.score = make_label(s, p, "Score", "");
        home(p);
        restart(p, e.again);
        button(s, p, "SkipButton", "Skip")
            ->add_action("Gameplay_Handler.skip_btn_event",
                         on_gh(&Gameplay_Handler::skip_btn_event));
    }
}
