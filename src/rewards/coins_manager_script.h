// The coin wallet: shows the balance stored under `StorageNameString` on its
// labels, changes it by a signed amount, and plays button and coin sounds on
// the audio source of its own object. It keeps no copy of the balance: other
// components change "XP" directly, and the labels show that only once
// something calls UpdateAllCoinText().
#pragma once

#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/source.h"
#include "engine/component.h"
#include "engine/signal.h"
#include "engine/ui/text.h"

class CoinsManagerScript : public eng::ComponentOf<CoinsManagerScript> {
  public:
    // The first live wallet; a later one neither replaces it nor goes away.
    static eng::Ref<CoinsManagerScript> _instance;
    // CoinTextDelegate: a coin amount. Offered for subscribers; the wallet
    // itself never raises it.
    static eng::Signal<int> CoinUpdate;

    std::vector<eng::Ref<eng::Text>> StarsObjects;
    eng::Clip ButtonSound;
    eng::Clip CoinSound;  // optional
    std::string StorageNameString = "XP";

    void UpdateAllCoinText();
    // Adds `value` (negative to spend; no lower bound) and plays CoinSound.
    void CoinValueChange(int value);
    int GetCoin() const;
    void ButtonClick();
    void PlaySound(const eng::Clip& clip);
    void DestroyObject(eng::Object* target);

    void on_create() override;
    void on_start() override;

  private:
    eng::Ref<eng::AudioSource> AS;
};
