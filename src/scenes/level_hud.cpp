#include "scenes/level_hud.h"

#include "engine/anim/animator.h"
#include "engine/animal/animal_controller.h"
#include "engine/animal/joystick.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "level/booster.h"
#include "level/gameplay_handler.h"
#include "level/pickup_handler.h"
#include "level/popup.h"
#include "level/timer.h"
#include "progress/keys.h"
#include "scenes/common.h"
#include "scenes/controls_page.h"
#include "scenes/hud_contrast.h"
#include "scenes/hud_icons.h"
#include "scenes/models.h"
#include "scenes/objective_looks.h"
#include "scenes/photo_mode.h"
#include "scenes/reward_looks.h"

namespace {

// The popup lines replay their little pop each time they get a text.
eng::Text* popup_label(eng::Scene& s, eng::Object* parent, const char* name) {
    eng::Text* t = make_label(s, parent, name, "");
    t->object()->add<eng::Animator>()->add_state("ComboScoreAnim", kPopupSeconds, false);
    t->swell_state = "ComboScoreAnim";
    return t;
}

eng::Button* button(eng::Scene& s, eng::Object* parent, const char* name,
                    const std::string& label) {
    eng::Object* o = s.create(name, parent);
    o->add<eng::Image>();
    make_label(s, o, "Label", label);
    return o->add<eng::Button>();
}

// A panel button: its icon, then its word.
std::string caption(const char* glyph, const char* word) {
    return std::string(glyph) + "  " + word;
}

// An objective row shows its label (kept as the objectives write it, but not
// drawn) as the player reads it: the kind's icon, its display name and count,
// and a tick once it is met.
class ObjectiveRow : public eng::ComponentOf<ObjectiveRow> {
  public:
    eng::Ref<eng::Text> label, icon, name;
    eng::Ref<eng::Object> tick;

    void on_update() override {
        if (!label || !icon || !name || !tick || label->text == shown_) return;
        shown_ = label->text;
        const ObjectiveView v = objective_view(shown_);
        name->text = v.text;
        icon->text = v.look ? v.look->icon : "";
        if (v.look) icon->color = v.look->colour;
        tick->set_active(v.met);
    }

  private:
    std::string shown_;
};

// The coin pill shows the stored balance as it is now, so a completed
// level's pay shows there as its coins fly in.
class CoinBalance : public eng::ComponentOf<CoinBalance> {
  public:
    eng::Ref<eng::Text> amount;
    void on_update() override {
        const int coins = progress::read(keys::XP);
        if (amount && coins != shown_) amount->text = std::to_string(shown_ = coins);
    }

  private:
    int shown_ = -1;
};

// While one of the panels shows, the HUD's controls and popup lines are put
// away, so that nothing but the panel sits on top; the level runs on.
class PanelCover : public eng::ComponentOf<PanelCover> {
  public:
    std::vector<eng::Ref<eng::Object>> panels;
    std::vector<eng::Ref<eng::UiGroup>> covered;
    eng::Ref<eng::Object> backdrop;

    void on_enable() override { cover(true); }
    void on_disable() override {
        bool other = false;
        for (auto& p : panels)
            if (p && p.get() != object() && p->active_in_hierarchy()) other = true;
        cover(other);
    }

  private:
    void cover(bool on) {
        for (auto& g : covered)
            if (g) g->shown = !on;
        if (backdrop) backdrop->set_active(on);
    }
};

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

// A puff of rings from the muzzle shows the bark; it is only looks, gone
// once its particles have faded.
void bark_sign(Gameplay_Handler& gh) {
    eng::AnimalController* c = active_dog(gh);
    eng::Object* head = c ? c->object()->find("Head") : nullptr;
    eng::Object* muzzle = head ? head->find("Muzzle") : nullptr;
    if (!muzzle) return;
    eng::Object* sign = add_effect(*head->scene(), head, "BarkSign", bark_effect());
    sign->set_position(muzzle->position());
    eng::destroy(sign, bark_effect().life + 0.1f);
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
    hud->add<HudContrast>();
    // The score and the coin balance sit on pills, the score under its name.
    eng::Object* score_badge = s.create("ScoreBadge", hud);
    score_badge->add<eng::Image>();
    make_label(s, score_badge, "Caption", "Score");
    gh.gameplaytext = make_label(s, hud, "Score", "0");
    eng::Object* coins = s.create("CoinBadge", hud);
    coins->add<eng::Image>();
    s.create("Icon", coins)->add<eng::Image>();
    coins->add<CoinBalance>()->amount =
        make_label(s, coins, "Amount", std::to_string(progress::read(keys::XP)));
    eng::Object* bar = s.create("HealthBar", hud);
    eng::Image* fill = bar->add<eng::Image>();
    fill->color = {0.2f, 0.85f, 0.3f, 1};
    gh.healthbar = fill;
    eng::Ref<eng::Text>* objectives[] = {&gh.obj1text, &gh.obj2text, &gh.obj3text};
    for (int i = 0; i < 3; ++i) {
        eng::Text* label = make_label(s, hud, "Objective" + std::to_string(i + 1), "");
        eng::Object* o = label->object();
        label->set_enabled(false);
        o->add<eng::Image>();
        auto* row = o->add<ObjectiveRow>();
        row->label = label;
        row->icon = make_label(s, o, "Icon", "");
        row->name = make_label(s, o, "Name", "");
        row->tick = make_label(s, o, "Tick", icon::tick)->object();
        row->tick->set_active(false);
        *objectives[i] = label;
    }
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
    button(s, controls, "RunButton", icon::run)->add_action("AnimalController.toggle_run", [ref] {
        if (auto* c = ref ? active_dog(*ref) : nullptr) c->toggle_run();
    });
    button(s, controls, "JumpButton", icon::jump)->add_action("AnimalController.jump", [ref] {
        if (auto* c = ref ? active_dog(*ref) : nullptr) c->jump();
    });
    button(s, controls, "BarkButton", icon::bark)
        ->add_action("Gameplay_Handler.attack_barking", [ref] {
            if (Gameplay_Handler* g = ref.get())
                g->attack_barking(), head_pose(*g, "bark"), bark_sign(*g);
        });
    button(s, controls, "HowlButton", icon::howl)
        ->add_action("Gameplay_Handler.action_barking", [ref] {
            if (Gameplay_Handler* g = ref.get()) g->action_barking(), head_pose(*g, "howl");
        });
    // Grab mode: the button carries the grab flag's handler itself.
    eng::Button* grab = button(s, controls, "GrabButton", icon::grab);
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
    button(s, hud, "BoostVideoButton", caption(icon::video, "Boost"))
        ->add_action("booster.showreward", [] {
            for (booster* b : eng::scene().find_all<booster>())
                if (b->active_and_enabled()) return b->showreward();
            eng::log("boost video: this level has no booster to boost");
        });

    // The clock sits on a plate of its own, so it reads over a light roof.
    eng::Text* clock = make_label(s, hud, "Timer", "20:00");
    clock->object()->add<eng::Image>()->raycast_target = false;
    clock->object()->add<Timer>()->timerText = clock;

    button(s, hud, "PauseButton", icon::pause)
        ->add_action("Gameplay_Handler.pause", on_gh(&Gameplay_Handler::pause));

    // One dim over the level behind whichever panel shows.
    eng::Object* backdrop = s.create("PanelBackdrop", hud);
    backdrop->add<eng::Image>();
    backdrop->set_active(false);

    auto panel = [&](const char* name) {
        eng::Object* p = s.create(name, hud);
        p->add<eng::Image>()->color = {0, 0, 0, 0.6f};
        p->set_active(false);
        return p;
    };
    auto home = [&](eng::Object* p) {
        button(s, p, "HomeButton", caption(icon::home, "Home"))
            ->add_action("Gameplay_Handler.HomeJump", on_gh(&Gameplay_Handler::HomeJump));
    };
    auto restart = [&](eng::Object* p, const char* label) {
        button(s, p, "RestartButton", caption(icon::replay, label))
            ->add_action("Gameplay_Handler.RestartJump", on_gh(&Gameplay_Handler::RestartJump));
    };

    eng::Object* pause = panel("PausePanel");
    gh.Levelpause = pause;
    make_label(s, pause, "Title", "Paused");
    button(s, pause, "ResumeButton", caption(icon::play, "Resume"))
        ->add_action("Gameplay_Handler.resume", on_gh(&Gameplay_Handler::resume));
    home(pause);
    restart(pause, "Restart");
    // Before the controls card, which then covers it.
    button(s, pause, "PhotoButton", caption(icon::camera, "Photo"))
        ->add_action("photo_mode.open", open_photo_mode);
    build_controls_card(s, pause, pause);

    // The complete and failed panels differ only in their names and texts.
    struct EndPanel {
        const char* name;
        const char* title;
        const char* again;  // the restart button's label
        bool reward;        // whether it shows what the level paid
        eng::Ref<eng::Object>& panel;
        eng::Ref<eng::Text>& coins;
        eng::Ref<eng::Text>& score;
    };
    const EndPanel ends[] = {
        {"LevelCompletePanel", "Level Complete", "Replay", true, gh.Levelcomplete,
         gh.completecointext, gh.completesoretxt},
        {"LevelFailedPanel", "Level Failed", "Retry", false, gh.Levelfailed, gh.failedcointext,
         gh.failedscoretxt},
    };
    for (const EndPanel& e : ends) {
        eng::Object* p = panel(e.name);
        e.panel = p;
        make_label(s, p, "Title", e.title);
        // Each number under its name; the coins by a coin, the complete
        // panel's with what the level paid.
        s.create("CoinIcon", p)->add<eng::Image>();
        make_label(s, p, "CoinsCaption", "Coins");
        e.coins = make_label(s, p, "Coins", "");
        if (e.reward) {
            eng::Text* paid =
                make_label(s, p, "Reward", "+" + std::to_string(Gameplay_Handler::kLevelReward));
            // Its coins fly from there to the coin pill as the panel shows.
            auto* moment = p->add<MomentOnShow>();
            moment->moment = build_reward_moment(s)->get<RewardMoment>();
            moment->from = paid->object();
            moment->to = coins->find("Icon");
            moment->amount = Gameplay_Handler::kLevelReward;
        }
        make_label(s, p, "ScoreCaption", "Score");
        e.score = make_label(s, p, "Score", "");
        home(p);
        restart(p, e.again);
        button(s, p, "SkipButton", caption(icon::skip, "Skip"))
            ->add_action("Gameplay_Handler.skip_btn_event",
                         on_gh(&Gameplay_Handler::skip_btn_event));
    }

    // The panels put the controls and popups away while they show.
    std::vector<eng::Ref<eng::UiGroup>> covered;
    for (eng::Object* o :
         {controls, gh.ComboScore->object(), gh.prase_text->object(), gh.remain_text->object(),
          hud->find("PauseButton"), hud->find("BoostVideoButton")})
        covered.emplace_back(o->add<eng::UiGroup>());
    for (eng::Object* p : {gh.Levelpause.get(), gh.Levelcomplete.get(), gh.Levelfailed.get()}) {
        auto* c = p->add<PanelCover>();
        c->panels = {gh.Levelpause, gh.Levelcomplete, gh.Levelfailed};
        c->covered = covered;
        c->backdrop = backdrop;
    }
}
