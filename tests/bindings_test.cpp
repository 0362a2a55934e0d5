// The stored bindings read as a set: a name no device has, or a key two
// actions share, reads as the default, with one line naming what was changed.
#include "progress/bindings.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "support/test_support.h"

namespace {

// Feeds stored settings to read_bindings and compares both the bindings it returns and the lines
// it logs with a table of expectations. Each row's pairs become the settings of a fresh test
// engine, differences() boils the result down to what departs from kActions, and the log is
// emptied before each read so that only that read's lines are compared. kAllOnW works out the
// longest message from the same action table, and a separate test stores a huge value.
struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> stored;
    // The bindings read, as "action=key" for every action that differs from
    // its default, in table order.
    std::string read;
    std::string logged;  // every line, one after another
};

// Relies on b holding one entry per action in kActions order. Keys and pad buttons print in the
// same form, the key first, and each entry ends in a space, so a row expecting Jump on x must say
// "Jump=x " with the trailing space.
std::string differences(const std::vector<Binding>& b) {
    std::string out;
    for (int a = 0; a < kActionCount; ++a) {
        if (b[a].key != kActions[a].key) out += std::string(kActions[a].id) + "=" + b[a].key + " ";
        if (b[a].pad != kActions[a].pad) out += std::string(kActions[a].id) + "=" + b[a].pad + " ";
    }
    return out;
}

class BindingsTest : public ::testing::TestWithParam<Case> {};

TEST_P(BindingsTest, ReadAsASet) {
    eng::set_log_quiet(true);
    eng::SettingValues stored;
    for (auto& [k, v] : GetParam().stored) stored[k] = text_value(v);
    auto e = make_test_engine(stored);
    // Whatever was logged while the engine was being built must not count against the row.
    eng::clear_log_lines();
    EXPECT_EQ(differences(read_bindings()), GetParam().read);
    std::string lines;
    for (auto& l : eng::log_lines()) lines += l + "\n";
    EXPECT_EQ(lines, GetParam().logged);
    eng::clear_log_lines();
    // The settings have not changed since the first read, so a repeat must stay silent even in the
    // rows that logged a line.
    read_bindings();
    EXPECT_TRUE(eng::log_lines().empty()) << "read at every level start, said once";
}

// The loop starts at 1 because the action at index 0 keeps "w" and is not reported. Each later one
// is named with the default key it falls back to, and the comma goes in only from the second name
// on.
const std::string kAllOnW = [] {
    std::string s;
    for (int a = 1; a < kActionCount; ++a)
        s += std::string(a > 1 ? ", " : "") + "BindKey" + kActions[a].id + " uses \"" +
             kActions[a].key + "\" (its \"w\" is WalkForward's)";
    return "controls: one key for two actions: " + s + "\n";
}();

INSTANTIATE_TEST_SUITE_P(
    Stored, BindingsTest,
    ::testing::Values(
        Case{"NothingStoredReadsTheDefaults", {}, "", ""},
        Case{"ASwapIsNoClash",
             {{"BindKeyJump", "w"}, {"BindKeyWalkForward", "space"}},
             "WalkForward=space Jump=w ",
             ""},
        Case{"EveryKeyOnOneLetterKeepsItForTheFirstActionOnly",
             [] {
                 // Filled from kActions rather than written out, so the row still covers every
                 // action when the table grows.
                 std::vector<std::pair<std::string, std::string>> all;
                 for (const Action& a : kActions)
                     all.push_back({"BindKey" + std::string(a.id), "w"});
                 return all;
             }(),
             "", kAllOnW},
        Case{"TheLaterActionGoesBackToItsDefault",
             {{"BindKeyJump", "x"}, {"BindKeyGrab", "x"}},
             "Jump=x ",
             "controls: one key for two actions: BindKeyGrab uses \"e\" (its \"x\" is Jump's)\n"},
        Case{"AnEarlierActionOnALaterOnesDefaultGoesBackToo",
             {{"BindKeyJump", "e"}, {"BindKeyGrab", "e"}},
             "",
             "controls: one key for two actions: BindKeyJump uses \"space\" (its \"e\" is "
             "Grab's)\n"},
        Case{"GamepadButtonsAreASetOfTheirOwn",
             {{"BindPadJump", "pad x"}, {"BindKeyJump", "x"}},
             "Jump=x ",
             "controls: one button for two actions: BindPadJump uses \"pad a\" (its \"pad x\" is "
             "Grab's)\n"},
        Case{"AnUnknownNameReadsAsTheDefaultBeforeClashesAreSought",
             {{"BindKeyBark", "nosuchkey"}},
             "",
             "controls: \"BindKeyBark\" holds \"nosuchkey\", which is no key; using \"f\"\n"}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Outside text is quoted short: a huge stored value is no huge line.
TEST(BindingsQuoteTest, AHugeStoredValueGivesAShortLine) {
    eng::set_log_quiet(true);
    auto e = make_test_engine({{"BindKeyJump", text_value(std::string(10'000'000, 'j'))}});
    eng::clear_log_lines();
    EXPECT_EQ(read_bindings()[action_index("Jump")].key, "space");
    ASSERT_EQ(eng::log_lines().size(), 1u);
    EXPECT_LT(eng::log_lines()[0].size(), 400u);
    // The line must give the full stored length, so a shortened quote still tells how much was
    // there.
    EXPECT_NE(eng::log_lines()[0].find("(10000000 bytes)"), std::string::npos);
}

}  // namespace
