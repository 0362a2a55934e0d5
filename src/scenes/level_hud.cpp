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
#include "scenes/assets.h"
#include "scenes/common.h"
#include "scenes/controls_page.h"
#include "scenes/hud_contrast.h"
#include "scenes/models.h"
#include "scenes/objective_looks.h"
#include "scenes/photo_mode.h"
#include "scenes/reward_looks.h"
#include "scenes/ui_layout.h"

namespace {

const char* kHudFile = "ui/level_hud.json";

// The popup lines replay their little pop each time they get a text.
eng::Text* popup(eng::Text* t) {
    if (!t) return nullptr;
    t->object()->add<eng::Animator>()->add_state("ComboScoreAnim", kPopupSeconds, false);
    t->swell_state = "ComboScoreAnim";
    return t;
}

eng::Text* text_at(eng::Object* root, const char* path) {
    eng::Object* o = root ? root->find(path) : nullptr;
    return o ? o->get<eng::Text>() : nullptr;
}

// A part the level's code leans on: when the layout lacks it (logged), a
// bare one stands in, with nothing to see, so that the level still plays.
eng::Object* need(eng::Object* under, const std::string& path, bool shown = true) {
    if (eng::Object* o = under->find(path)) return o;
    eng::log("level hud: " + asset_path(kHudFile) + " has no " + under->name + "/" + path +
             "; a bare one stands in");
    eng::Object* o = under->scene()->create(path.substr(path.rfind('/') + 1), under);
    o->set_active(shown);
    return o;
}
template <class T>
T* need(eng::Object* under, const std::string& path) {
    eng::Object* o = need(under, path);
    return o->get<T>() ? o->get<T>() : o->add<T>();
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

// The calls the layout's buttons name.
UiLayout::ClickBinder hud_actions(Gameplay_Handler& gh, eng::Ref<pickup_handler> grabber) {
    eng::Ref<Gameplay_Handler> ref(&gh);
    using Op = void (Gameplay_Handler::*)();
    const std::pair<const char*, Op> on_gh[] = {
        {"Gameplay_Handler.pause", &Gameplay_Handler::pause},
        {"Gameplay_Handler.resume", &Gameplay_Handler::resume},
        {"Gameplay_Handler.HomeJump", &Gameplay_Handler::HomeJump},
        {"Gameplay_Handler.RestartJump", &Gameplay_Handler::RestartJump},
        {"Gameplay_Handler.skip_btn_event", &Gameplay_Handler::skip_btn_event}};
    return [ref, grabber, on_gh](const std::string& name, const std::string&,
                                 eng::Object*) -> std::function<void()> {
        for (const auto& entry : on_gh)
            if (name == entry.first)
                return [ref, op = entry.second] {
                    if (Gameplay_Handler* g = ref.get()) (g->*op)();
                };
        if (name == "AnimalController.toggle_run")
            return [ref] {
                if (auto* c = ref ? active_dog(*ref) : nullptr) c->toggle_run();
            };
        if (name == "AnimalController.jump")
            return [ref] {
                if (auto* c = ref ? active_dog(*ref) : nullptr) c->jump();
            };
        if (name == "Gameplay_Handler.attack_barking")
            return [ref] {
                if (Gameplay_Handler* g = ref.get())
                    g->attack_barking(), head_pose(*g, "bark"), bark_sign(*g);
            };
        if (name == "Gameplay_Handler.action_barking")
            return [ref] {
                if (Gameplay_Handler* g = ref.get()) g->action_barking(), head_pose(*g, "howl");
            };
        if (name == "photo_mode.open") return open_photo_mode;
        if (name == "pickup_handler.button_attach")
            return [grabber] {
                if (pickup_handler* p = grabber.get()) p->button_attach();
            };
        // Every enabled booster answers a finished video, so any one can ask.
        if (name == "booster.showreward")
            return [] {
                for (booster* b : eng::scene().find_all<booster>())
                    if (b->active_and_enabled()) return b->showreward();
                eng::log("boost video: this level has no booster to boost");
            };
        return {};
    };
}

// The complete and failed panels: their numbers, and the complete panel's
// pay flying from its "+" to the coin pill as it shows.
void bind_end_panels(eng::Scene& s, Gameplay_Handler& gh, eng::Object* hud) {
    struct EndPanel {
        const char* name;
        eng::Ref<eng::Object>& panel;
        eng::Ref<eng::Text>& coins;
        eng::Ref<eng::Text>& score;
    };
    const EndPanel ends[] = {
        {"LevelCompletePanel", gh.Levelcomplete, gh.completecointext, gh.completesoretxt},
        {"LevelFailedPanel", gh.Levelfailed, gh.failedcointext, gh.failedscoretxt},
    };
    for (const EndPanel& e : ends) {
        e.panel = need(hud, e.name, false);
        e.coins = need<eng::Text>(e.panel.get(), "Coins");
        e.score = need<eng::Text>(e.panel.get(), "Score");
        eng::Text* paid = text_at(e.panel.get(), "Reward");
        if (!paid) continue;
        paid->text = "+" + std::to_string(Gameplay_Handler::kLevelReward);
        auto* moment = e.panel->add<MomentOnShow>();
        moment->moment = build_reward_moment(s)->get<RewardMoment>();
        moment->from = paid->object();
        moment->to = hud->find("CoinBadge/Icon");
        moment->amount = Gameplay_Handler::kLevelReward;
    }
}

// The panels put the controls and popups away while they show.
void cover_under_panels(Gameplay_Handler& gh, eng::Object* hud) {
    std::vector<eng::Ref<eng::UiGroup>> covered;
    for (const char* path :
         {"Controls", "ComboScore", "PraiseText", "RemainText", "PauseButton", "BoostVideoButton"})
        if (eng::Object* o = hud->find(path)) covered.emplace_back(o->add<eng::UiGroup>());
    for (const eng::Ref<eng::Object>& p : {gh.Levelpause, gh.Levelcomplete, gh.Levelfailed}) {
        auto* c = p->add<PanelCover>();
        c->panels = {gh.Levelpause, gh.Levelcomplete, gh.Levelfailed};
        c->covered = covered;
        c->backdrop = hud->find("PanelBackdrop");
    }
}

}  // namespace

void build_level_hud(eng::Scene& s, Gameplay_Handler& gh) {
    const UiLayout::Rows rows = {{"objectives", {{{"n", "1"}}, {{"n", "2"}}, {{"n", "3"}}}}};
    UiLayout ui = UiLayout::build(s, kHudFile, rows);
    eng::Object* hud = ui.canvas() ? ui.canvas() : s.create("HUD");
    hud->add<HudContrast>();
    gh.gameplaytext = need<eng::Text>(hud, "Score");
    if (eng::Object* coins = hud->find("CoinBadge")) {
        auto* balance = coins->add<CoinBalance>();
        balance->amount = text_at(coins, "Amount");
        if (balance->amount) balance->amount->text = std::to_string(progress::read(keys::XP));
    }
    gh.healthbar = need<eng::Image>(hud, "HealthBar");
    // An objective row shows its label (kept as the objectives write it, but
    // not drawn) as the player reads it.
    eng::Ref<eng::Text>* objectives[] = {&gh.obj1text, &gh.obj2text, &gh.obj3text};
    for (int i = 0; i < 3; ++i) {
        eng::Object* o = hud->find("Objective" + std::to_string(i + 1));
        eng::Text* label = o ? o->get<eng::Text>() : nullptr;
        if (!label) continue;
        label->set_enabled(false);
        auto* row = o->add<ObjectiveRow>();
        row->label = label;
        row->icon = text_at(o, "Icon");
        row->name = text_at(o, "Name");
        if (eng::Object* tick = o->find("Tick")) row->tick = tick;
        *objectives[i] = label;
    }
    gh.ComboScore = popup(need<eng::Text>(hud, "ComboScore"));
    gh.prase_text = popup(need<eng::Text>(hud, "PraiseText"));
    gh.remain_text = popup(need<eng::Text>(hud, "RemainText"));
    gh.Controls = need(hud, "Controls");
    gh.joystick = need(hud, "Controls/Joystick");
    gh.joystick->add<eng::Joystick>();
    // Grab mode: the button carries the grab flag's handler itself.
    eng::Object* grab = hud->find("Controls/GrabButton");
    eng::Ref<pickup_handler> grabber = grab ? grab->add<pickup_handler>() : nullptr;
    // Boosts: a glow over the screen while one runs (the level's boosters are
    // built before the HUD).
    if (eng::Object* glow = hud->find("BoostEffect"))
        for (booster* b : s.find_all<booster>(true)) b->effect = glow;
    // The clock sits on a plate of its own, so it reads over a light roof.
    if (eng::Text* clock = text_at(hud, "Timer")) clock->object()->add<Timer>()->timerText = clock;
    ui.bind(hud_actions(gh, grabber));
    gh.Levelpause = need(hud, "PausePanel", false);
    build_controls_card(s, gh.Levelpause.get(), gh.Levelpause.get());
    bind_end_panels(s, gh, hud);
    cover_under_panels(gh, hud);
}
