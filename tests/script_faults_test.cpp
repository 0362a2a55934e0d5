// Test scripts with bytes that are not UTF-8 (found by fuzzing the script
// driver): a check that compares such a text fails with its reason, like any
// other failing check, instead of taking the game down.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/driver.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

struct BadText {
    const char* name;
    std::string script;
};

class ScriptFaultsTest : public ::testing::TestWithParam<BadText> {};

TEST_P(ScriptFaultsTest, AFailingCheckOnTextThatIsNotUtf8EndsTheRunWithStatusOne) {
    const fs::path file =
        fs::temp_directory_path() / ("pawmont-script-faults-" + std::to_string(::getpid()));
    std::ofstream(file, std::ios::binary) << GetParam().script;
    std::string error;
    auto driver = make_script_driver(file.string(), error);
    ASSERT_TRUE(driver) << error;
    auto e = make_game_test_engine({{"MainMenuFTUCompleted", int_value(1)},
                                    {"AdsConsent", int_value(2)},
                                    {"LastDateTime", text_value("12/31/2099 00:00:00")},
                                    {"Motto", text_value("w\xe4gen")}});
    e->scenes.load_now(e->scene, 1);
    for (int i = 0; i < 120 && !driver->finished(); ++i) {
        driver->before_frame(*e);
        e->frame(1.0f / 60.0f);
    }
    fs::remove(file);
    EXPECT_TRUE(driver->finished());
    EXPECT_EQ(driver->exit_code(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ScriptFaultsTest,
    ::testing::Values(BadText{"ExpectedLabelText", "expect-text Coins \xff\xfe\n"},
                      BadText{"ExpectedSettingText", "expect-setting LastDateTime \xc3(\n"},
                      BadText{"StoredSettingText", "expect-setting Motto wagen\n"}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
