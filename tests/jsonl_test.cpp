// The append-only JSON lines log behind the ads, analytics and notifications.
#include "engine/services/jsonl.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/test_support.h"

namespace {

constexpr int kWritten = int(eng::JsonLines::kKept) * 3 + 5;

// A session far longer than any test: memory keeps only the latest lines, in
// order, however many are written, with a file to hold them all or without.
TEST(JsonLines, MemoryKeepsOnlyTheLatestLinesOfALongSession) {
    for (const bool on_disk : {true, false}) {
        SCOPED_TRACE(on_disk ? "on disk" : "in memory only");
        const std::string path =
            on_disk ? (fresh_test_dir("jsonl") / "calls.jsonl").string() : std::string();
        eng::JsonLines log(path);
        for (int i = 0; i < kWritten; ++i) log.append({{"n", i}});
        ASSERT_EQ(log.lines().size(), eng::JsonLines::kKept);
        EXPECT_EQ(log.lines().front()["n"], kWritten - int(eng::JsonLines::kKept));
        EXPECT_EQ(log.lines().back()["n"], kWritten - 1);
    }
}

TEST(JsonLines, TheFileKeepsEveryLineInOrder) {
    const std::string path = (fresh_test_dir("jsonl") / "calls.jsonl").string();
    eng::JsonLines log(path);
    for (int i = 0; i < kWritten; ++i) log.append({{"n", i}});
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line); ++n)
        ASSERT_EQ(nlohmann::json::parse(line)["n"], n) << line;
    EXPECT_EQ(n, kWritten);
}

}  // namespace
