// The two shop screens of the menu, twins that share one body: browse four
// entries, see which are owned, buy one with coins ("XP"), earn coins for a
// rewarded video, and pick an owned one. DogSelection sells the dogs and
// stores the pick under "dog" for the level scene; CharcterSelection sells
// the owner characters and stores no pick. ShopKind holds what differs in
// behaviour; the dog screen also shows its entries differently (a copy of the
// model on a stand point instead of switching the scene's own models).
//
// These screens write "XP" directly and raise no wallet event: a wallet label
// elsewhere shows the new balance only once it refreshes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/signal.h"
#include "engine/ui/text.h"

struct ShopKind {
    const char* owned_prefix;  // the ownership keys: prefix + entry index + 1
    const char* select_event;  // logged by SelectButton()
    bool stores_choice;        // SelectButton() stores the entry under "dog"
    const char* video_pad;     // before the plain balance after a rewarded video
};
extern const ShopKind kDogShop, kOwnerShop;

class ShopScreen : public eng::Component {
  public:
    static constexpr int kEntries = 4;

    int carNo = 0;  // the entry shown, 0 to 3
    std::vector<eng::Ref<eng::Object>> cars;
    std::vector<int> xps;               // prices in coins
    std::vector<std::string> busNames;  // display names
    eng::Ref<eng::Text> currentBus_name, XPText, buyText;
    eng::Ref<eng::Object> priceholder, buy_btn, Lockeddialoge, selectButton;
    eng::Ref<eng::Object> left, right, notEnoughCash;

    void OnNextButton();
    void OnBackButton();
    void BuyButtonClicked();
    void SelectButton();
    void showRewardedAd();
    void onRewardedVideoAdShownEvent();  // +200 coins
    void car_Rewawd();                   // owns entries 0 to 2 and the one shown

    void CheckCar(int n);  // shows entry n
    eng::Routine wait();   // shows the model of `carNo` after 0.1 s
    eng::Routine NotEnoughCash();
    void RewardedVideoComplete();  // +500 coins

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

    const ShopKind& kind() const { return *kind_; }
    bool owned(int n) const;

  protected:
    explicit ShopScreen(const ShopKind& kind) : kind_(&kind) {}
    // The entries' models: the owner screen switches the scene's own models.
    virtual void prepare_models() {}
    virtual void show_model();
    virtual void drop_model() {}

  private:
    std::string owned_key(int n) const;
    void set_coins_label(const std::string& text);
    const ShopKind* kind_;
    int reward_handler_ = 0;
};

class DogSelection : public ShopScreen {
  public:
    DogSelection() : ShopScreen(kDogShop) {}
    std::unique_ptr<eng::Component> clone() const override {
        return std::make_unique<DogSelection>(*this);
    }

    eng::Ref<eng::Object> instaite_point;  // where the dog shown stands
    eng::Ref<eng::Object> dog;             // the copy of the model shown
    eng::Signal<eng::Object*> shown;       // each new copy, as soon as it stands

  protected:
    // The scene's first model is hidden; a copy stands at `instaite_point`.
    void prepare_models() override;
    void show_model() override;
    void drop_model() override;
};

class CharcterSelection : public ShopScreen {
  public:
    CharcterSelection() : ShopScreen(kOwnerShop) {}
    std::unique_ptr<eng::Component> clone() const override {
        return std::make_unique<CharcterSelection>(*this);
    }
};
