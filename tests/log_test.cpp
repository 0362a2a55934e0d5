// Outside text in log lines and listings: bytes that are not UTF-8 shown
// escaped, never dropped nor thrown on, and a log line kept short.
#include "engine/log.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

struct Text {
    const char* name;
    std::string in, printable;
};

class PrintableTest : public ::testing::TestWithParam<Text> {};

TEST_P(PrintableTest, EscapesOnlyWhatIsNotUtf8) {
    const std::string out = eng::printable(GetParam().in);
    EXPECT_EQ(out, GetParam().printable);
    // Whatever came in, the result goes into JSON without a throw.
    EXPECT_NO_THROW(nlohmann::json(out).dump());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTest,
    ::testing::Values(Text{"Plain", "space", "space"}, Text{"Empty", "", ""},
                      Text{"ValidUtf8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\xb6",
                           "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\xb6"},
                      Text{"AByteFF",
                           "a\xff"
                           "b",
                           "a\\xFFb"},
                      Text{"ALoneLeadByteAtTheEnd", "k\xc3", "k\\xC3"},
                      Text{"AnOverlongSlash", "\xc0\xaf", "\\xC0\\xAF"},
                      Text{"ASurrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
                      Text{"PastU10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
                      Text{"ACutSequenceThenText", "\xe2\x82z", "\\xE2\\x82z"},
                      Text{"ControlsStayForJsonToEscape", "a\nb", "a\nb"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(LogQuoteTest, QuotesOnOneLine) {
    EXPECT_EQ(eng::log_quote("pad a"), "\"pad a\"");
    EXPECT_EQ(eng::log_quote("two\nlines\tand \x01 \xff"), "\"two\\nlines\\tand \\x01 \\xFF\"");
}

TEST(LogQuoteTest, ALongValueIsCutWithItsLength) {
    const std::string huge(10'000'000, 'j');
    const std::string q = eng::log_quote(huge);
    EXPECT_EQ(q, "\"" + std::string(200, 'j') + "\"... (10000000 bytes)");
    // Never in the middle of a character.
    const std::string euros = [] {
        std::string s;
        for (int i = 0; i < 100; ++i) s += "\xe2\x82\xac";
        return s;
    }();
    const std::string cut = eng::log_quote(euros, 10);
    EXPECT_EQ(cut, "\"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac\"... (300 bytes)");
}

}  // namespace
