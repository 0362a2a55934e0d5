/*
 * Reads the balance from the settings store on every use; a change is a read, a clamped add and a
 * write, followed by fresh labels and a sound.
 */
#include "rewards/coins_manager_script.h"

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "rewards/coins.h"

eng::Ref<CoinsManagerScript> CoinsManagerScript::_instance;
eng::Signal<int> CoinsManagerScript::CoinUpdate;

void CoinsManagerScript::on_create() {
    if (!_instance) _instance = this;
    // PlaySound tests this reference, so a wallet without an audio source stays silent.
    AS = object()->get<eng::AudioSource>();
}

void CoinsManagerScript::on_start() { UpdateAllCoinText(); }

void CoinsManagerScript::UpdateAllCoinText() {
    for (auto& label : StarsObjects)
        if (label) label->text = std::to_string(GetCoin());
}

void CoinsManagerScript::CoinValueChange(int value) {
    // Stored before the labels are refreshed, because they read the balance back through
    // GetCoin().
    eng::settings().set_int(StorageNameString, add_coins(GetCoin(), value));
    UpdateAllCoinText();
    if (CoinSound) PlaySound(CoinSound);
}

int CoinsManagerScript::GetCoin() const { return eng::settings().get_int(StorageNameString); }

void CoinsManagerScript::ButtonClick() { PlaySound(ButtonSound); }

void CoinsManagerScript::PlaySound(const eng::Clip& clip) {
    if (AS && clip) AS->play_one_shot(clip);
}

void CoinsManagerScript::DestroyObject(eng::Object* target) {
    if (target) eng::destroy(target);
}
