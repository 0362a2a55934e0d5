/*
 * Pages through a shop's entries: carNo is the current one, Next and Back move it, and CheckCar
 * sets the lock, price and arrow controls from the stored ownership. The model follows 0.1 s later
 * through show_model, where DogSelection spawns a copy instead of switching scene models on and
 * off. The ShopKind holds what differs between shops, such as the key prefix and the analytics
 * event.
 */
#include "menu/shop_screen.h"

#include "engine/engine.h"
#include "menu/number_format.h"
#include "progress/keys.h"
#include "rewards/coins.h"
#include "services/mediation_settings.h"

const ShopKind kDogShop{keys::unLockDog, "pet_selection_click", true, "   "};
const ShopKind kOwnerShop{keys::unLockCar, "owner_selection_click", false, ""};

namespace {

void set_active(const eng::Ref<eng::Object>& o, bool on) {
    if (o) o->set_active(on);
}

template <class T>
T entry(const std::vector<T>& list, int n) {
    // The sign is tested before the cast, which would turn -1 into a huge index. Outside the list
    // the result is an empty value: price 0, an empty name or a null reference.
    return n >= 0 && size_t(n) < list.size() ? list[size_t(n)] : T{};
}

}  // namespace

std::string ShopScreen::owned_key(int n) const {
    // Entries count from 0 but their keys from 1, so entry 0 passes 1.
    return keys::numbered(kind_->owned_prefix, n + 1);
}

bool ShopScreen::owned(int n) const { return eng::settings().get_int(owned_key(n)) == 1; }

void ShopScreen::set_coins_label(const std::string& text) {
    if (XPText) XPText->text = text;
}

void ShopScreen::on_create() {
    carNo = 0;
    eng::settings().set_int(owned_key(0), 1);  // the first entry is always owned
    prepare_models();
    CheckCar(0);
}

void ShopScreen::on_enable() {
    set_coins_label(format_n0(progress::read(keys::XP)));
    reward_handler_ = eng::ads().rewarded_completed.connect([this] { RewardedVideoComplete(); });
}

void ShopScreen::on_disable() {
    if (reward_handler_) eng::ads().rewarded_completed.disconnect(reward_handler_);
    // Zero means not connected, so disabling twice disconnects only once.
    reward_handler_ = 0;
}

void ShopScreen::CheckCar(int n) {
    if (owned(n)) {
        set_active(Lockeddialoge, false);
        set_active(selectButton, true);
        set_active(priceholder, false);
        set_active(buy_btn, false);
        if (n <= 2 && buyText) buyText->text = std::to_string(entry(xps, 0));
    } else {
        set_active(buy_btn, true);
        set_active(priceholder, true);
        if (buyText) buyText->text = format_n0(entry(xps, n));
        set_active(Lockeddialoge, true);
        set_active(selectButton, false);
    }
    if (currentBus_name) currentBus_name->text = entry(busNames, n);
    set_active(right, n != kEntries - 1);
    if (n == 0) {
        set_active(left, false);
        set_active(selectButton, true);
    } else {
        set_active(left, true);
    }
    // The delayed show reads carNo when it fires, not n: two quick Next taps from entry 0 both end
    // up showing entry 2.
    start_routine(wait());
}

eng::Routine ShopScreen::wait() {
    co_await eng::wait(0.1f);
    show_model();
}

void ShopScreen::show_model() {
    for (auto& c : cars) set_active(c, false);
    set_active(entry(cars, carNo), true);
}

void ShopScreen::OnNextButton() {
    drop_model();
    // At the last entry carNo stays put, but CheckCar must still run to bring back the model just
    // dropped.
    if (carNo <= kEntries - 2) ++carNo;
    CheckCar(carNo);
}

void ShopScreen::OnBackButton() {
    drop_model();
    if (carNo > 0) --carNo;
    CheckCar(carNo);
}

void ShopScreen::BuyButtonClicked() {
    const int balance = progress::read(keys::XP);
    const int price = entry(xps, carNo);
    // A balance equal to the price is enough: 500 coins buy an entry costing 500.
    if (balance < price) {
        start_routine(NotEnoughCash());
        return;
    }
    set_active(Lockeddialoge, false);
    set_active(selectButton, true);
    eng::settings().set_int(owned_key(carNo), 1);
    progress::write(keys::XP, add_coins(balance, -price));
    set_coins_label(" " + format_n0(progress::read(keys::XP)));
}

eng::Routine ShopScreen::NotEnoughCash() {
    set_active(notEnoughCash, true);
    co_await eng::wait(3.0f);
    set_active(notEnoughCash, false);
}

void ShopScreen::SelectButton() {
    eng::analytics().log_event(kind_->select_event);
    if (kind_->stores_choice) progress::write(keys::dog, carNo);
}

void ShopScreen::showRewardedAd() {
    eng::ads().request_rewarded(MediationSettings::rewardedAdUnitId);
    eng::ads().show_rewarded();
}

void ShopScreen::RewardedVideoComplete() {
    const int xp = add_coins(progress::read(keys::XP), 500);
    set_coins_label(kind_->video_pad + std::to_string(xp));
    progress::write(keys::XP, xp);
}

void ShopScreen::onRewardedVideoAdShownEvent() {
    const int xp = add_coins(progress::read(keys::XP), 200);
    progress::write(keys::XP, xp);
    set_coins_label("   " + format_n0(xp));
}

void ShopScreen::car_Rewawd() {
    // Grants the first three entries plus the current one: with carNo 4, entries 0, 1, 2 and 4
    // become owned.
    for (int n = 0; n < 3; ++n) eng::settings().set_int(owned_key(n), 1);
    set_active(Lockeddialoge, false);
    set_active(selectButton, true);
    eng::settings().set_int(owned_key(carNo), 1);
}

void DogSelection::prepare_models() { set_active(entry(cars, 0), false); }

void DogSelection::show_model() {
    const eng::Ref<eng::Object> model = entry(cars, carNo);
    if (!model || !instaite_point) return;
    // Taps quicker than the 0.1 s show delay start several shows; each one
    // replaces the copy before it, so one dog stands on the point.
    drop_model();
    eng::Object* copy = eng::scene().spawn(*model, instaite_point->position(), eng::kIdentity);
    // The template may be inactive, as entry 0 is after prepare_models, so the copy is switched on
    // explicitly.
    copy->set_active(true);
    dog = copy;
    shown.emit(copy);
}

void DogSelection::drop_model() {
    if (dog) eng::destroy(dog.get());
    dog = nullptr;
}
