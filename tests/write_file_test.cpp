// Whole-file writes: the new file replaces the old at once, and a write that
// fails leaves the old one and nothing beside it.
#include "engine/write_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WriteFileTest, ReplacesTheFileWholeAndLeavesNothingBeside) {
    const fs::path dir = fresh_test_dir("write_file");
    const fs::path f = dir / "notes.json";
    std::ofstream(f) << "a much longer old content than the new one";
    std::string why;
    ASSERT_TRUE(eng::write_file(f.string(), std::string("new\0bytes", 9), why)) << why;
    EXPECT_EQ(contents(f), std::string("new\0bytes", 9));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(WriteFileTest, AFailedWriteSaysWhyAndChangesNothing) {
    const fs::path dir = fresh_test_dir("write_file");
    // A directory where the file should be: the rename over it fails.
    fs::create_directory(dir / "taken");
    std::ofstream(dir / "taken" / "inside") << "kept";
    std::string why;
    EXPECT_FALSE(eng::write_file((dir / "taken").string(), "new", why));
    EXPECT_NE(why.find("cannot write " + (dir / "taken").string()), std::string::npos) << why;
    EXPECT_EQ(contents(dir / "taken" / "inside"), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    why.clear();
    EXPECT_FALSE(eng::write_file((dir / "missing" / "f").string(), "new", why));
    EXPECT_NE(why.find("cannot create"), std::string::npos) << why;
    fs::remove_all(dir);
}

// A new file never takes the place of one there: the next free name is used,
// and a name another program holds stays as it was.
TEST(WriteFileTest, ANewFileTakesTheNextFreeNameAndWritesOverNothing) {
    const fs::path dir = fresh_test_dir("write_file");
    std::ofstream(dir / "shot.png") << "first";
    std::ofstream(dir / "shot-3.png") << "third";
    std::string why;
    EXPECT_EQ(eng::write_new_file((dir / "shot").string(), ".png", "a", why),
              (dir / "shot-2.png").string());
    EXPECT_EQ(eng::write_new_file((dir / "shot").string(), ".png", "b", why),
              (dir / "shot-4.png").string());
    EXPECT_EQ(contents(dir / "shot.png"), "first");
    EXPECT_EQ(contents(dir / "shot-2.png"), "a");
    EXPECT_EQ(contents(dir / "shot-3.png"), "third");
    EXPECT_EQ(contents(dir / "shot-4.png"), "b");
    EXPECT_EQ(eng::write_new_file((dir / "missing" / "shot").string(), ".png", "c", why), "");
    EXPECT_NE(why.find("cannot create " + (dir / "missing" / "shot.png").string()),
              std::string::npos)
        << why;
    fs::remove_all(dir);
}

}  // namespace
