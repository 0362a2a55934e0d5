/*
 * Adds the pieces described in menu/extras.json to a main menu that is already built: a daily
 * reward, sound settings, a stand of four animated dogs and a first-run tour. build_menu_extras
 * builds the file's layout, lets one function per piece look up its elements there and collects
 * the results in Parts. Then bind turns the operation names on the layout's controls into calls on
 * those pieces, so it runs last. A piece whose elements are missing is logged and left out while
 * the others go on. Apart from this, frame_shop_dog places the shop's dog as the shop opens and
 * closes.
 */
#include "scenes/menu_extras.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>

#include "audio/pb_game_audio_manager.h"
#include "audio/setting_menu_handler.h"
#include "engine/anim/animator.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "menu/button_click.h"
#include "menu/main_menu_ftue.h"
#include "menu/shop_screen.h"
#include "menu/tour_spotlight.h"
#include "rewards/coins_manager_script.h"
#include "rewards/daily_reward_new.h"
#include "scenes/assets.h"
#include "scenes/controls_page.h"
#include "scenes/models.h"
#include "scenes/reward_looks.h"
#include "scenes/shapes.h"
#include "scenes/ui_layout.h"

namespace {

using Call = std::function<void()>;
using json = nlohmann::json;
constexpr const char* kExtrasFile = "menu/extras.json";

// Wraps a method as a click handler. A piece that was not built gives an empty Call; one destroyed
// later is noticed at the click, because the lambda keeps the ref and asks it again each time. C
// is deduced from the ref and the method alike, so the method has to be declared in C itself and
// not in a base class.
template <class C>
Call call(eng::Ref<C> c, void (C::*fn)()) {
    if (!c) return {};
    return [c, fn] {
        if (C* p = c.get()) (p->*fn)();
    };
}

// The pieces the layout's controls are bound to.
struct Parts {
    // A ref stays empty when its piece is left out, and bind relies on that to give its controls
    // no handler.
    eng::Ref<DailyRewardNew> reward;
    eng::Ref<settingMenuHandler> settings;
    eng::Ref<ButtonClick> showcase;
    eng::Ref<CoinsManagerScript> wallet;
    eng::Ref<RewardMoment> moment;
    eng::Ref<eng::Object> pill;  // the main menu's coin, where claimed coins fly
};

// An element that a piece needs; logs it when missing.
eng::Object* need(const UiLayout& ui, const std::string& name, const char* what) {
    eng::Object* o = ui.find(name);
    // Null still goes back to the caller, which decides whether its piece can do without the
    // element.
    if (!o) eng::log(std::string("menu: ") + what + " has no element " + name);
    return o;
}

eng::Ref<DailyRewardNew> build_daily_reward(eng::Scene& s, const UiLayout& ui) {
    eng::Object* panel = need(ui, "DailyRewardPanel", "the daily reward");
    if (!panel) return {};
    // Every day's elements are found before the reward is made: one made and
    // then destroyed would still start, on the days it lacks.
    std::array<eng::Object*, 7> selected{}, claims{};
    for (size_t d = 0; d < 7; ++d) {
        // The layout counts days from 1 and the arrays from 0: "Selected1" goes to index 0 and
        // "Selected7" to index 6.
        selected[d] = need(ui, "Selected" + std::to_string(d + 1), "the daily reward");
        claims[d] = need(ui, "Claim" + std::to_string(d + 1), "the daily reward");
        if (!selected[d] || !claims[d]) return {};
    }
    // On an object of its own that stays active, so its check runs at every
    // start of the menu while the panel starts hidden.
    auto* r = s.create("DailyReward")->add<DailyRewardNew>();
    r->DailyRwdPanel = panel;
    for (size_t d = 0; d < 7; ++d) {
        r->Selected[d] = selected[d];
        r->ClaimButtons[d] = claims[d];
    }
    // The cards show what was claimed, today's and what is still locked.
    auto* cards = panel->add<RewardCards>();
    // The cards are optional: a missing one is stored as null, without a log line, and the reward
    // is still built.
    for (size_t d = 0; d < 7; ++d) cards->cards[d] = ui.find("Day" + std::to_string(d + 1));
    return r;
}

eng::Ref<settingMenuHandler> build_settings(eng::Scene& s, const UiLayout& ui, const json& j,
                                            const DataReader& data) {
    // Made before the panel is checked, so both volumes are set even when the settings panel is
    // left out.
    auto* m = s.create("AudioSettings")->add<PB_GameAudioManager>();
    const json& cfg = j.value("settings", json::object());
    m->SoundPercentage = data.get_float(cfg, "sound", 1.0f);
    m->MusicPercenetage = data.get_float(cfg, "music", 0.6f);
    eng::Object* panel = need(ui, "SettingsPanel", "the settings panel");
    eng::Slider* sound = ui.get<eng::Slider>("SoundSlider");
    eng::Slider* music = ui.get<eng::Slider>("MusicSlider");
    if (!panel || !sound || !music) {
        eng::log("menu: the settings panel is left out: it needs SoundSlider and MusicSlider");
        return {};
    }
    auto* h = panel->add<settingMenuHandler>();
    h->Sound = sound;
    h->Music = music;
    build_controls_page(s, panel, ui.find("SettingsBox"));
    return h;
}

eng::Object* build_camera(eng::Scene& s, const json& show, const DataReader& data) {
    // A camera already in the scene wins, and the file's "camera" entry is then not read.
    if (eng::Camera* c = eng::find_camera(s)) return c->object();
    const json& cam = show.value("camera", json::object());
    eng::Object* o = s.create("MainCam");
    o->add<eng::Camera>();
    o->set_position(data.get_vec3(cam, "position", {0, 1.3f, 6.5f}));
    o->set_euler_angles(data.get_vec3(cam, "rotation", {8, 180, 0}));
    return o;
}

// Places the dog shop's dog: on its stage while the shop shows (this is on
// then), each new dog as it is shown; to scale beside the owner once the shop
// is left.
class ShopDogFraming : public eng::ComponentOf<ShopDogFraming> {
  public:
    eng::Ref<DogSelection> shop;
    DogStage stage;
    void on_enable() override {
        if (!shop) return;
        // The signal only tells of dogs shown from now on, so the one already out is placed by
        // hand first.
        place(shop->dog.get(), stage.at, stage.scale);
        heard_ =
            shop->shown.connect([this](eng::Object* dog) { place(dog, stage.at, stage.scale); });
    }
    void on_disable() override {
        if (!shop) return;
        // Disconnecting keeps a dog shown after the shop is left from being put on the stage at
        // the stage's scale.
        shop->shown.disconnect(heard_);
        place(shop->dog.get(), stage.beside_owner, 1);
    }

  private:
    static void place(eng::Object* dog, eng::Vec3 at, float scale) {
        if (!dog) return;
        dog->set_position(at);
        dog->set_local_scale(eng::Vec3(scale));
    }
    // The connection's id from on_enable, which on_disable needs to disconnect it.
    int heard_ = 0;
};

// Four dogs with the nine showcase states, under `parent`.
eng::Ref<ButtonClick> build_showcase(eng::Scene& s, eng::Object* parent, const json& show,
                                     const DataReader& data) {
    const json& dogs = show.value("dogs", json::array());
    const json& states = show.value("states", json::array());
    // Checked before anything is created, so a bad entry leaves the scene and the menu's backdrop
    // as they were. The count is exactly four because the animators are handed to four separate
    // ButtonClick fields by index below.
    if (!dogs.is_array() || dogs.size() != 4 || !states.is_array()) {
        eng::log("menu: the showcase is left out: " + data.file + " needs four dogs and states");
        return {};
    }
    eng::Object* stand = s.create("ShowcaseDogs", parent);
    // The dogs stand in the world, on a lawn either side of the menu's
    // buttons, a third of the screen tall, so the menu's flat backdrop gives
    // way to the sky and the lawn.
    if (auto* backdrop = parent->parent() ? parent->parent()->get<eng::Image>() : nullptr)
        backdrop->set_enabled(false);
    const json& lawn = show.value("lawn", json::object());
    shape(s, stand, "Lawn", Shape::Cylinder, data.get_vec3(lawn, "position", {0, -0.04f, 2.6f}),
          data.get_vec3(lawn, "size", {10, 0.08f, 3.6f}), rgb(0x8ccc73));
    // One scale serves all the dogs. It is set on each spot and not on the stand, so the positions
    // in the file are not multiplied by it.
    const float scale = data.get_float(show, "scale", 1);
    std::vector<eng::Animator*> anims;
    for (const json& d : dogs) {
        eng::Object* spot = s.create("ShowcaseDog", stand);
        spot->set_local_position(data.get_vec3(d, "position", {0, 0, 0}));
        spot->set_local_rotation(eng::euler(data.get_vec3(d, "rotation", {0, 0, 0})));
        spot->set_local_scale(eng::Vec3(scale));
        add_dog_model(s, spot, data.get_int(d, "dog", 0));
        auto* a = spot->add<eng::Animator>();
        // Each dog gets the whole list of states, so one ButtonClick finds the same state names on
        // all four animators.
        for (const json& st : states)
            a->add_state(data.get_text(st, "name", "Idle"), data.get_float(st, "length", 1),
                         data.get_bool(st, "loop", true), 0, data.get_text(st, "clip", ""));
        a->clips = rig_clips("dog");
        anims.push_back(a);
    }
    auto* b = stand->add<ButtonClick>();
    b->anim = anims[0];
    b->anim2 = anims[1];
    b->anim3 = anims[2];
    b->anim4 = anims[3];
    return b;
}

void build_tour(eng::Scene& s, const UiLayout& ui, const UiLayout& menu, const json& j,
                eng::Object* camera) {
    const json& targets = j.value("tutorial", json::object()).value("targets", json::array());
    std::vector<eng::Object*> t;
    // Order matters, since the entries are assigned by position further down. An entry that is not
    // a string is dropped, so five entries with a number among them leave a size of 4 and no tour.
    // A name that is not found keeps its place as null, which fails the check too.
    for (const json& name : targets)
        if (name.is_string()) t.push_back(need(ui, name.get<std::string>(), "the tour"));
    eng::Object* panel = need(ui, "TutorialPanel", "the tour");
    auto* highlight = ui.get<eng::Image>("TutorialHighlight");
    auto* text = ui.get<eng::Text>("TutorialText");
    // Looked up in the scene and not in the layout, so the event system has to exist by now.
    eng::Object* events = s.find("EventSystem");
    const bool targets_ok = t.size() == 5 && std::all_of(t.begin(), t.end(), [](eng::Object* o) {
                                return o && o->get<eng::Button>();
                            });
    // Everything is tested before MainMenuFTUE is created, so one with empty fields never gets to
    // run.
    if (!targets_ok || !panel || !highlight || !highlight->object()->get<eng::Button>() || !text ||
        !events) {
        eng::log(
            "menu: the first-run tour is left out: it needs five target buttons, "
            "TutorialPanel, TutorialHighlight, TutorialText and the event system");
        return;
    }
    auto* f = s.create("MainMenuFTUE")->add<MainMenuFTUE>();
    f->Joystick = t[0];
    f->PunchBtn = t[1];
    f->KickBtn = t[2];
    f->JumpBtn = t[3];
    f->DefendBtn = t[4];
    f->tutorialImage = highlight;
    f->tutorialText = text;
    f->tutorialPanel = panel;
    // The canvas is the main menu's, while the panel, highlight and text come from the extras' own
    // layout.
    f->MainCanvas = menu.canvas();
    f->MainCam = camera;
    f->EventSystems = events;
    // The dim leaves a hole round the highlight, framed, so the real target
    // shows through it.
    auto* light = panel->add<TourSpotlight>();
    light->hole = highlight->object();
    const char* dims[] = {"TutorialDimTop", "TutorialDimBottom", "TutorialDimLeft",
                          "TutorialDimRight"};
    // A missing dim or frame is stored as null and does not stop the tour.
    for (size_t i = 0; i < 4; ++i) light->dims[i] = ui.find(dims[i]);
    light->frame = ui.find("TutorialFrame");
}

// A claim's moment, before the claim pays: "RewardMoment.claim(N)" on day
// N's button celebrates that day's coins flying from it to the coin pill.
Call claim_moment(const Parts& p, const std::string& arg, eng::Object* at) {
    // The argument "3" gives '3' - '0' = 3, and so kDailyCoins[2]. An argument of any other length
    // becomes 0, and a character other than '1' to '7' falls outside the range, so neither gets a
    // handler.
    const int day = arg.size() == 1 ? arg[0] - '0' : 0;
    if (!p.moment || !p.pill || day < 1 || day > 7) return {};
    eng::Ref<RewardMoment> moment = p.moment;
    eng::Ref<eng::Object> from = at, to = p.pill;
    const int coins = kDailyCoins[size_t(day - 1)];
    // The refs and the amount are captured by value, because Parts is gone by the time of a click.
    return [moment, from, to, coins] {
        if (moment) moment->play(coins, from, to);
    };
}

void bind(UiLayout& ui, const Parts& p) {
    using B = ButtonClick;
    // The refs are copied as they stand here, so a piece put into Parts after this point would
    // stay unbound.
    const std::map<std::string, Call> clicks = {
        {"DailyRewardNew.OnClickClaim", call(p.reward, &DailyRewardNew::OnClickClaim)},
        {"DailyRewardNew.onRewardCompleted", call(p.reward, &DailyRewardNew::onRewardCompleted)},
        {"CoinsManagerScript.UpdateAllCoinText",
         call(p.wallet, &CoinsManagerScript::UpdateAllCoinText)},
        {"ButtonClick.Run", call(p.showcase, &B::Run)},
        {"ButtonClick.Idle", call(p.showcase, &B::Idle)},
        {"ButtonClick.Sit", call(p.showcase, &B::Sit)},
        {"ButtonClick.Walk", call(p.showcase, &B::Walk)},
        {"ButtonClick.Eat", call(p.showcase, &B::Eat)},
        {"ButtonClick.Sleep", call(p.showcase, &B::Sleep)},
        {"ButtonClick.Barking", call(p.showcase, &B::Barking)},
        {"ButtonClick.Play", call(p.showcase, &B::Play)},
        {"ButtonClick.Jump", call(p.showcase, &B::Jump)},
    };
    using ChangeFn = void (settingMenuHandler::*)(const eng::Slider&);
    const std::map<std::string, ChangeFn> values = {
        {"settingMenuHandler.ChangeSound", &settingMenuHandler::ChangeSound},
        {"settingMenuHandler.ChangeMusic", &settingMenuHandler::ChangeMusic},
    };
    ui.bind(
        [&](const std::string& op, const std::string& arg, eng::Object* at) -> Call {
            // The one click that takes an argument and needs to know which element was clicked, so
            // it is handled ahead of the map.
            if (op == "RewardMoment.claim") return claim_moment(p, arg, at);
            auto it = clicks.find(op);
            // An unknown name gets an empty Call, and so does a known one with an argument, such
            // as "ButtonClick.Run(1)".
            return it == clicks.end() || !arg.empty() ? Call{} : it->second;
        },
        [&](const std::string& op, const std::string& arg,
            eng::Object* at) -> std::function<void(float)> {
            auto it = values.find(op);
            if (it == values.end() || !arg.empty() || !p.settings) return {};
            eng::Ref<settingMenuHandler> h = p.settings;
            eng::Ref<eng::Slider> slider = at->get<eng::Slider>();
            const ChangeFn fn = it->second;
            // The float is ignored: the methods take the slider itself. Both refs are tested at
            // each change, as the panel or the slider may be gone by then.
            return [h, slider, fn](float) {
                if (h && slider) (h.get()->*fn)(*slider);
            };
        });
}

}  // namespace

void build_menu_extras(eng::Scene& s, const UiLayout& menu) {
    const std::optional<json> loaded =
        load_json_or_log(kExtrasFile, "menu", "no daily reward, settings or tour");
    if (!loaded) return;
    const json& j = *loaded;
    UiLayout ui = UiLayout::build(s, j, asset_path(kExtrasFile));
    if (!ui.ok()) return;
    const DataReader data{asset_path(kExtrasFile)};
    // A DataError from any step ends the sequence there: pieces already built stay in the scene,
    // later ones are not made, and bind is not reached.
    try {
        Parts p;
        eng::Object* on_menu = need(ui, "MainMenuExtras", "the main menu's extras");
        // Has to come before build_showcase, which looks for the backdrop image on the parent of
        // MainMenuExtras.
        if (eng::Object* main = menu.find("MainMenu"); main && on_menu)
            on_menu->set_parent(main, false);
        const json& show = j.value("showcase", json::object());
        eng::Object* camera = build_camera(s, show, data);
        if (on_menu) p.showcase = build_showcase(s, on_menu, show, data);
        p.reward = build_daily_reward(s, ui);
        p.moment = build_reward_moment(s)->get<RewardMoment>();
        p.pill = menu.find("CoinIcon");
        p.settings = build_settings(s, ui, j, data);
        // The wallet is not built here but taken from the scene, the first one found. Without one,
        // UpdateAllCoinText gets an empty handler.
        auto wallets = s.find_all<CoinsManagerScript>(true);
        if (!wallets.empty()) p.wallet = wallets.front();
        build_tour(s, ui, menu, j, camera);
        bind(ui, p);
    } catch (const DataError& e) {
        eng::log(std::string("menu: ") + e.what() + "; the rest of the extras is left out");
    }
}

// The framing sits on the shop's own object, so it is enabled and disabled with it, and that is
// what moves the dog on and off the stage.
void frame_shop_dog(DogSelection& shop, const DogStage& stage) {
    auto* f = shop.object()->add<ShopDogFraming>();
    f->shop = &shop;
    f->stage = stage;
}
