/*
 * Builds the menu from its JSON layout by looking up elements by name and attaching the game's
 * components to them. The wallet, level selections, shops and loading screen go on first, since a
 * control's operation is later resolved against the components that then exist. A table maps each
 * operation name in the layout to a factory that checks the argument, finds the component and
 * returns the call to run on a tap. A component that lacks an element is logged and left out,
 * while the rest of the menu is still built.
 */
#include "scenes/menu_scene.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

#include "engine/audio/source.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "menu/ingame_app.h"
#include "menu/loading_screen_async_script.h"
#include "menu/main_menu_handler.h"
#include "menu/menu_level_select_script.h"
#include "menu/menu_links.h"
#include "menu/shop_screen.h"
#include "rewards/coins_manager_script.h"
#include "scenes/ad_placement_builder.h"
#include "scenes/assets.h"
#include "scenes/clip_library.h"
#include "scenes/common.h"
#include "scenes/house_ads.h"
#include "scenes/menu_extras.h"
#include "scenes/models.h"
#include "scenes/shop_data.h"
#include "scenes/star_looks.h"
#include "scenes/ui_layout.h"

namespace {

using Call = std::function<void()>;
// Makes the call of one operation for a control; empty when it cannot.
using Binding =
    std::function<Call(eng::Scene&, const UiLayout&, const std::string& arg, eng::Object* at)>;

// The component an operation runs on: the nearest one at or above the
// control, else the first in the scene.
template <class C>
C* nearest(eng::Scene& s, eng::Object* at) {
    // The walk starts at the control itself and goes up, so a button inside the Joyland level
    // selection reaches that panel's script and not the House one, though both are of the same
    // type.
    for (eng::Object* o = at; o; o = o->parent())
        if (C* c = o->get<C>()) return c;
    // This serves components on objects made outside the layout, such as main_menu_handler on
    // MenuHandler, which the layout's controls do not sit under. With none in the scene the result
    // is null, and the control gets no call.
    auto all = s.find_all<C>(true);
    return all.empty() ? nullptr : all.front();
}

// The component is looked up once, when the call is made, and not again on each tap. The reference
// is checked every time the call runs, so if it yields null by then, the tap does nothing.
template <class C, class Fn>
Call on(eng::Scene& s, eng::Object* at, Fn fn) {
    eng::Ref<C> ref = nearest<C>(s, at);
    if (!ref) return {};
    return [ref, fn] {
        if (C* c = ref.get()) fn(*c);
    };
}

template <class C>
Binding op(void (C::*fn)()) {
    return [fn](eng::Scene& s, const UiLayout&, const std::string& arg, eng::Object* at) -> Call {
        // An operation without a parameter refuses an argument instead of ignoring it, so a layout
        // entry that gives one ends up with an empty call.
        if (!arg.empty()) return {};
        return on<C>(s, at, [fn](C& c) { (c.*fn)(); });
    };
}

template <class C>
Binding op_int(void (C::*fn)(int)) {
    return [fn](eng::Scene& s, const UiLayout&, const std::string& arg, eng::Object* at) -> Call {
        // The whole argument has to be one number that fits an int. "3" gives 3 and "-2" gives -2,
        // while "3a" stops before the end, "+3" and " 3" do not parse, and "99999999999" is out of
        // range; all of these give an empty call.
        int n = 0;
        const char* end = arg.data() + arg.size();
        auto [p, ec] = std::from_chars(arg.data(), end, n);
        if (arg.empty() || ec != std::errc() || p != end) return {};
        return on<C>(s, at, [fn, n](C& c) { (c.*fn)(n); });
    };
}

template <class C>
Binding op_object(void (C::*fn)(eng::Object*)) {
    return
        [fn](eng::Scene& s, const UiLayout& ui, const std::string& arg, eng::Object* at) -> Call {
            // The argument names a layout element, which must exist when the binding is made;
            // otherwise the control gets an empty call. The element is held by reference until the
            // tap.
            eng::Ref<eng::Object> target = ui.find(arg);
            if (!target) return {};
            return on<C>(s, at, [fn, target](C& c) { (c.*fn)(target.get()); });
        };
}

template <class C>
Binding op_clip(void (C::*fn)(const eng::Clip&)) {
    return [fn](eng::Scene& s, const UiLayout&, const std::string& arg, eng::Object* at) -> Call {
        if (arg.empty()) return {};
        // The clip is fetched once, while binding, and kept inside the call, so a tap needs no
        // lookup by name. Only an empty name is refused here.
        eng::Clip clip = game_clip(arg);
        return on<C>(s, at, [fn, clip](C& c) { (c.*fn)(clip); });
    };
}

// Registers the same operations for either shop under its own class name. The explicit op<Shop>
// matters: it lets a method inherited from ShopScreen convert to the derived type, so that
// nearest() searches for this very shop and not for whichever one comes first.
template <class Shop>
void add_shop_ops(std::map<std::string, Binding>& m, const std::string& cls) {
    m[cls + ".OnNextButton"] = op<Shop>(&Shop::OnNextButton);
    m[cls + ".OnBackButton"] = op<Shop>(&Shop::OnBackButton);
    m[cls + ".BuyButtonClicked"] = op<Shop>(&Shop::BuyButtonClicked);
    m[cls + ".SelectButton"] = op<Shop>(&Shop::SelectButton);
    m[cls + ".showRewardedAd"] = op<Shop>(&Shop::showRewardedAd);
    m[cls + ".onRewardedVideoAdShownEvent"] = op<Shop>(&Shop::onRewardedVideoAdShownEvent);
    m[cls + ".car_Rewawd"] = op<Shop>(&Shop::car_Rewawd);
}

// Every operation that a control of the menu can run, by its binding name.
const std::map<std::string, Binding>& menu_operations() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::map<std::string, Binding> ops = [] {
        using M = main_menu_handler;
        using L = MenuLevelSelectScript;
        using W = CoinsManagerScript;
        // The keys must match the operation names in the layout letter for letter. A wrong method
        // name fails to compile, but a wrong key only leaves its control without a call.
        std::map<std::string, Binding> m = {
            {"main_menu_handler.play", op<M>(&M::play)},
            {"main_menu_handler.Storymode", op<M>(&M::Storymode)},
            {"main_menu_handler.freemode", op<M>(&M::freemode)},
            {"main_menu_handler.farm", op<M>(&M::farm)},
            {"main_menu_handler.joyland", op<M>(&M::joyland)},
            {"main_menu_handler.yes", op<M>(&M::yes)},
            {"main_menu_handler.back", op<M>(&M::back)},
            {"main_menu_handler.moregames", op<M>(&M::moregames)},
            {"main_menu_handler.rateus", op<M>(&M::rateus)},
            {"main_menu_handler.privacy", op<M>(&M::privacy)},
            {"main_menu_handler.ad", op<M>(&M::ad)},
            {"ingame_app.app1", op<ingame_app>(&ingame_app::app1)},
            {"ingame_app.app2", op<ingame_app>(&ingame_app::app2)},
            {"ingame_app.app3", op<ingame_app>(&ingame_app::app3)},
            {"ingame_app.ads", op<ingame_app>(&ingame_app::ads)},
            {"MenuLevelSelectScript.SelectLevelowner", op_int<L>(&L::SelectLevelowner)},
            {"MenuLevelSelectScript.SelectLeveljoyland", op_int<L>(&L::SelectLeveljoyland)},
            {"MenuLevelSelectScript.Showrewardad", op_int<L>(&L::Showrewardad)},
            {"MenuLevelSelectScript.DestroyObject", op_object<L>(&L::DestroyObject)},
            {"CoinsManagerScript.UpdateAllCoinText", op<W>(&W::UpdateAllCoinText)},
            {"CoinsManagerScript.CoinValueChange", op_int<W>(&W::CoinValueChange)},
            {"CoinsManagerScript.ButtonClick", op<W>(&W::ButtonClick)},
            {"CoinsManagerScript.PlaySound", op_clip<W>(&W::PlaySound)},
            {"CoinsManagerScript.DestroyObject", op_object<W>(&W::DestroyObject)},
        };
        add_shop_ops<DogSelection>(m, "DogSelection");
        add_shop_ops<CharcterSelection>(m, "CharcterSelection");
        return m;
    }();
    return ops;
}

// Finds the elements a component needs; logs the first one missing.
struct Needs {
    const UiLayout& ui;
    std::string what;
    // Turns false at the first miss and stays so. A builder can therefore ask for everything it
    // needs, storing nulls on the way, and test this once at the end.
    bool ok = true;
    eng::Object* operator()(const std::string& name) {
        eng::Object* o = ui.find(name);
        if (!o && ok) eng::log("menu: " + what + " is left out: it needs " + name);
        if (!o) ok = false;
        return o;
    }
    eng::Text* text(const std::string& name) {
        eng::Object* o = (*this)(name);
        eng::Text* t = o ? o->get<eng::Text>() : nullptr;
        // An element that is missing altogether has already been logged by the lookup above; this
        // branch is for one that exists but carries no text.
        if (o && !t) {
            if (ok) eng::log("menu: " + what + " is left out: " + name + " is no label");
            ok = false;
        }
        return t;
    }
};

void build_wallet(eng::Scene& s, const UiLayout& ui) {
    eng::Object* o = s.create("CoinsManager");
    o->add<eng::AudioSource>();
    auto* w = o->add<CoinsManagerScript>();
    w->StorageNameString = "XP";
    w->ButtonSound = game_clip("click");
    w->CoinSound = game_clip("coin");
    for (const char* label : {"Coins", "HouseCoins", "JoylandCoins"}) {
        // Each label has its own Needs, so one missing label is logged and skipped while the
        // others are still registered. The wallet itself exists even with no label at all.
        Needs need{ui, "a coin label"};
        if (eng::Text* t = need.text(label)) w->StarsObjects.push_back(t);
    }
}

// For "House" this wants LevelSelectHouse, DogShop and HouseLevel1 to HouseLevel5. It is all or
// nothing: with any of them missing, the screen gets no script.
void build_level_select(const UiLayout& ui, const std::string& chapter) {
    Needs need{ui, "the " + chapter + " level selection"};
    eng::Object* screen = need("LevelSelect" + chapter);
    eng::Object* next = need("DogShop");
    std::vector<eng::Ref<eng::Object>> buttons;
    // The buttons are stored in level order, so level 1 sits at index 0.
    for (int k = 1; k <= 5; ++k) buttons.push_back(need(chapter + "Level" + std::to_string(k)));
    if (!need.ok) return;
    auto* l = screen->add<MenuLevelSelectScript>();
    l->LevelSelectButton = buttons;
    l->NextScene = next;
}

// The models of a shop's entries, inactive until the shop shows them.
std::vector<eng::Ref<eng::Object>> build_models(eng::Scene& s, eng::Object* root,
                                                const std::vector<ShopEntry>& entries,
                                                eng::Object* (*add_model)(eng::Scene&, eng::Object*,
                                                                          int)) {
    // The result runs parallel to `entries`: model i belongs to name i and price i in the shop.
    // The objects listed are wrappers around the models, so they can be hidden or scaled without
    // touching the joints inside.
    std::vector<eng::Ref<eng::Object>> models;
    for (size_t i = 0; i < entries.size(); ++i) {
        eng::Object* m = s.create(entries[i].name, root);
        add_model(s, m, int(i));
        m->set_active(false);
        models.push_back(m);
    }
    return models;
}

// Looks up a shop's elements by prefix, so "Dog" leads to DogCoins, DogName, DogPriceText and so
// on. Missing ones are stored as null and the result is false, in which case the caller must drop
// the shop.
bool wire_shop(ShopScreen& shop, const UiLayout& ui, const std::string& p,
               const std::vector<ShopEntry>& entries, const std::string& what) {
    Needs need{ui, what};
    shop.XPText = need.text(p + "Coins");
    shop.currentBus_name = need.text(p + "Name");
    shop.buyText = need.text(p + "PriceText");
    shop.priceholder = need(p + "Price");
    shop.buy_btn = need(p + "Buy");
    shop.Lockeddialoge = need(p + "Locked");
    shop.selectButton = need(p + "Select");
    shop.left = need(p + "Left");
    shop.right = need(p + "Right");
    shop.notEnoughCash = need(p + "NotEnough");
    // Prices and names are appended in step and share an index. Nothing is cleared first, so a
    // shop may be wired only once.
    for (const ShopEntry& e : entries) {
        shop.xps.push_back(e.price);
        shop.busNames.push_back(e.name);
    }
    return need.ok;
}

void build_shops(eng::Scene& s, const UiLayout& ui) {
    const auto dogs = load_dog_shop();
    const auto owners = load_owner_shop();
    // A little stage in front of the camera: the dog shown stands left of
    // the owner, both facing the player. The stage keeps right of the middle,
    // clear of the shops' tall banner on the left. The shop panels have no
    // background, so the stage shows through them.
    eng::Object* camera = s.create("MenuCamera");
    camera->add<eng::Camera>()->background = {0.45f, 0.7f, 0.95f, 1};
    camera->set_position({0, 1.3f, 7.5f});
    // Half a turn makes the camera at z 7.5 look back towards the stage at z 3. The models are
    // built looking along +z, so they face it without being turned.
    camera->set_rotation(eng::euler({8, 180, 0}));
    eng::Object* stage = s.create("Stage");
    stage->set_position({0.6f, -0.05f, 3});
    auto* floor = stage->add<eng::MeshRenderer>();
    // The disc is 0.1 thick and its object sits at y -0.05, which brings its top to y 0, the
    // ground level of the models.
    floor->mesh = eng::cylinder_mesh(2.6f, 0.1f, 32);
    floor->color = {0.55f, 0.8f, 0.45f, 1};
    eng::Object* dog_stand = s.create("DogStand");
    auto dog_models = build_models(s, dog_stand, dogs, add_dog_model);
    const DogStage shown = load_dog_stage();
    for (auto& m : dog_models) m->set_local_scale(eng::Vec3(shown.scale));
    eng::Object* point = s.create("DogStandPoint", dog_stand);
    point->set_local_position(shown.at);
    eng::Object* owner_stand = s.create("OwnerStand");
    owner_stand->set_position({1.5f, 0, 3});
    auto owner_models = build_models(s, owner_stand, owners, add_owner_model);

    // Each shop is wired on a loose copy first and attached only when its
    // layout has every element it needs.
    if (eng::Object* panel = ui.find("DogShop")) {
        DogSelection probe;
        if (wire_shop(probe, ui, "Dog", dogs, "the dog shop")) {
            auto* d = panel->add<DogSelection>(probe);
            // The models are handed over only after the shop is attached. If wiring fails they
            // remain in the scene, inactive.
            d->cars = dog_models;
            d->instaite_point = point;
            frame_shop_dog(*d, shown);
        }
    }
    if (eng::Object* panel = ui.find("OwnerShop")) {
        CharcterSelection probe;
        if (wire_shop(probe, ui, "Owner", owners, "the owner shop")) {
            auto* c = panel->add<CharcterSelection>(probe);
            c->cars = owner_models;
        }
    }
}

// The quit dialog takes its taps over every other screen of the menu (the
// daily reward, the tour), so it moves onto a canvas of its own above them all.
void raise_over_every_layer(eng::Scene& s, eng::Object* dialog, const UiLayout& ui) {
    if (!dialog) return;
    int top = 0;
    // Takes the highest order among the canvases present, with 0 as the least, so this has to run
    // after the other layers are built. With canvases at 0 and 10, the dialog's gets 11.
    for (const eng::Canvas* c : s.find_all<eng::Canvas>(true)) top = std::max(top, c->sort_order);
    auto* canvas = s.create("QuitCanvas")->add<eng::Canvas>();
    // Sharing the menu canvas's reference size keeps the dialog at the scale it was laid out for.
    canvas->reference_size = ui.canvas()->get<eng::Canvas>()->reference_size;
    canvas->sort_order = top + 1;
    dialog->set_parent(canvas->object(), false);
}

}  // namespace

void build_menu_scene(eng::Scene& s) {
    MenuLinks::load(asset_path("config/links.json"));
    build_sound_manager(s);
    s.create("EventSystem")->add<eng::EventSystem>();
    UiLayout ui = UiLayout::build(s, "menu/menu.json");
    if (!ui.ok()) {
        // Without its layout the menu can only say what it is.
        make_label(s, s.create("MenuCanvas"), "Title", "Pawmont Simulator");
        return;
    }

    build_wallet(s, ui);
    auto* handler = s.create("MenuHandler")->add<main_menu_handler>();
    handler->exit = ui.find("ExitDialog");
    if (eng::Object* promo = ui.find("CrossPromo")) promo->add<ingame_app>();
    build_level_select(ui, "House");
    build_level_select(ui, "Joyland");
    build_card_stars(s, ui);
    build_shops(s, ui);
    {
        Needs need{ui, "the loading screen"};
        eng::Object* screen = need("LoadingScreen");
        eng::Object* fill = need("LoadingFill");
        // The fill must also carry an image, because the script is given that image and not the
        // object.
        if (need.ok && fill->get<eng::Image>()) {
            auto* l = screen->add<LoadingScreenAsyncScript>();
            l->SceneIndex = 2;  // a chapter other than 0 or 1 plays the house
            l->fillImage = fill->get<eng::Image>();
        }
    }

    build_menu_extras(s, ui);
    place_ads(ui, "menu/ads.json");
    build_house_ads(s);

    const auto& ops = menu_operations();
    // The lambda borrows the scene and the layout, but the calls it returns hold only their own
    // copies and references. They must not capture `ui`, which ends with this function while the
    // controls live on.
    ui.bind([&](const std::string& op, const std::string& arg, eng::Object* at) -> Call {
        auto it = ops.find(op);
        return it == ops.end() ? Call{} : it->second(s, ui, arg, at);
    });
    // Comes last so that the canvases added by the extras and ads above are counted.
    raise_over_every_layer(s, handler->exit.get(), ui);
}
