// The coin wallet.
#include <gmock/gmock.h>

#include "engine/audio/audio.h"
#include "rewards/coins_manager_script.h"
#include "support/test_support.h"

namespace {

// One balance change: what the store holds before, the amount added, and the sum expected in the
// store and, as text, on the labels.
struct WalletCase {
    const char* what;
    eng::SettingValues stored;
    int change;
    int after;
    const char* label;
};

class WalletTest : public ::testing::Test {
  protected:
    std::unique_ptr<eng::Engine> engine;
    CoinsManagerScript* wallet = nullptr;
    std::vector<eng::Text*> labels;

    // Starts a fresh engine with one wallet, wired up before its first frame. Labels are appended
    // and not cleared, so a test that opens twice must empty the list itself.
    void open(eng::SettingValues stored, int label_count = 2, bool source = true,
              bool coin_sound = true) {
        engine.reset();  // one engine at a time
        engine = make_test_engine(std::move(stored));
        eng::Scene& s = engine->scene;
        s.begin_build();
        eng::Object* o = s.create("Wallet");
        if (source) o->add<eng::AudioSource>();
        wallet = o->add<CoinsManagerScript>();
        wallet->StorageNameString = "XP";
        if (coin_sound) wallet->CoinSound = eng::silent_clip("coin", 0.2f);
        wallet->ButtonSound = eng::silent_clip("click", 0.1f);
        for (int i = 0; i < label_count; ++i) {
            labels.push_back(s.create("Label" + std::to_string(i))->add<eng::Text>());
            // A marker the wallet would not write, so a label it missed fails the text checks.
            labels.back()->text = "untouched";
            wallet->StarsObjects.push_back(labels.back());
        }
        s.end_build();
        run_frames(*engine, 1);
    }
    // Counts every sound recorded so far, whichever clip it was, so tests compare it with a count
    // taken just before the step.
    size_t plays() { return recorded_sound(*engine).played.size(); }
};

class WalletChanges : public WalletTest, public ::testing::WithParamInterface<WalletCase> {};

TEST_P(WalletChanges, StoreTheSumAndShowItInPlainDigitsOnEveryLabel) {
    open(GetParam().stored);
    wallet->CoinValueChange(GetParam().change);
    EXPECT_EQ(engine->settings->get_int("XP"), GetParam().after);
    EXPECT_EQ(wallet->GetCoin(), GetParam().after);
    for (auto* l : labels) EXPECT_EQ(l->text, GetParam().label);
}

// A missing key counts as 0, so 0 + 50 gives 50. Debt is allowed: 100 - 300 gives -200. At the
// top, 2147483600 + 1000 would pass the largest int, so the sum stops at 2147483647 and does not
// wrap to a negative balance.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalletChanges,
    ::testing::Values(
        WalletCase{"Spend", {{"XP", int_value(1500)}}, -200, 1300, "1300"},
        WalletCase{"Earn", {{"XP", int_value(1500)}}, 1000, 2500, "2500"},
        WalletCase{"IntoDebt", {{"XP", int_value(100)}}, -300, -200, "-200"},
        WalletCase{"FromNothing", {}, 50, 50, "50"},
        WalletCase{
            "StopsAtTheTop", {{"XP", int_value(2147483600)}}, 1000, 2147483647, "2147483647"}),
    [](const auto& i) { return std::string(i.param.what); });

// No change is made here: the first frame alone must replace the marker text, and an empty store
// reads as 0.
TEST_F(WalletTest, LabelsShowTheStoredBalanceWhenTheWalletFirstRuns) {
    open({});
    for (auto* l : labels) EXPECT_EQ(l->text, "0");
}

TEST_F(WalletTest, APlayedChangeSoundsTheCoinOnce) {
    open({{"XP", int_value(10)}});
    const size_t before = plays();
    wallet->CoinValueChange(5);
    ASSERT_EQ(plays(), before + 1);
    EXPECT_EQ(recorded_sound(*engine).played.back().clip, "coin");
}

TEST_F(WalletTest, WithoutCoinSoundOrAudioSourceTheChangeIsSilent) {
    // Each pass takes away just one thing: first the audio source, with the coin sound set, then
    // the coin sound, with the source there.
    for (bool source : {false, true}) {
        // The pointers left from the first pass belong to an engine that open() destroys, and
        // labels[0] must be the new one.
        labels.clear();
        open({{"XP", int_value(10)}}, 1, source, source ? false : true);
        const size_t before = plays();
        wallet->CoinValueChange(5);
        EXPECT_EQ(plays(), before);
        EXPECT_EQ(labels[0]->text, "15");
        wallet->ButtonClick();  // nothing to play on without a source
        // With a source the click is heard even though the coin sound is missing, so the count
        // goes up by 1. Without one it stays put.
        EXPECT_EQ(plays(), before + (source ? 1 : 0));
    }
}

TEST_F(WalletTest, WithNoLabelsTheBalanceStillChanges) {
    open({{"XP", int_value(10)}}, 0);
    wallet->CoinValueChange(-10);
    EXPECT_EQ(engine->settings->get_int("XP"), 0);
}

TEST_F(WalletTest, AChangeMadeElsewhereShowsOnlyAfterARefresh) {
    open({{"XP", int_value(10)}});
    // Writes straight to the store, past the wallet, so the labels keep 10 until
    // UpdateAllCoinText() reads the balance again.
    engine->settings->set_int("XP", 700);
    EXPECT_EQ(labels[0]->text, "10");
    wallet->UpdateAllCoinText();
    EXPECT_EQ(labels[1]->text, "700");
}

TEST_F(WalletTest, TheWalletNeverRaisesItsChangeEvent) {
    open({});
    int raised = 0;
    // The event is static and outlives this test, while the listener holds a reference to a local
    // counter. It must be disconnected before the function returns.
    const int id = CoinsManagerScript::CoinUpdate.connect([&](int) { ++raised; });
    wallet->CoinValueChange(100);
    wallet->UpdateAllCoinText();
    CoinsManagerScript::CoinUpdate.disconnect(id);
    EXPECT_EQ(raised, 0);
}

TEST_F(WalletTest, TheFirstLiveWalletStaysTheInstance) {
    open({});
    EXPECT_EQ(CoinsManagerScript::_instance.get(), wallet);
    auto* second = engine->scene.create("Second")->add<CoinsManagerScript>();
    EXPECT_EQ(CoinsManagerScript::_instance.get(), wallet);
    engine->scene.destroy(wallet->object());
    // Destruction takes effect over a frame. Only then is the place free, and the next wallet
    // added takes it; the second, though still alive, does not inherit it.
    run_frames(*engine, 1);
    auto* third = engine->scene.create("Third")->add<CoinsManagerScript>();
    EXPECT_NE(CoinsManagerScript::_instance.get(), second);
    EXPECT_EQ(CoinsManagerScript::_instance.get(), third);
}

TEST_F(WalletTest, DestroyObjectRemovesTheTarget) {
    open({});
    // A Ref turns false once its object is gone, which a raw pointer could not show.
    eng::Ref<eng::Object> target = engine->scene.create("Target");
    wallet->DestroyObject(target.get());
    run_frames(*engine, 1);
    EXPECT_FALSE(target);
}

}  // namespace
