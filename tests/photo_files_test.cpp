// Where photos go and what they are called: the pictures folder as the
// desktop names it, names by the time taken that never write over a file, and
// a folder that cannot be made said plainly.
#include "scenes/photo_files.h"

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

struct UserDirs {
    const char* what;
    const char* text;
    const char* found;
};

class UserDirsText : public testing::TestWithParam<UserDirs> {};

// The file is read as data: $HOME is the one thing put in, and what is not
// an absolute path then is no folder.
TEST_P(UserDirsText, GiveThePicturesFolderAsAPathOnly) {
    EXPECT_EQ(user_dirs_pictures(GetParam().text, "/home/ann"), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UserDirsText,
    testing::Values(
        UserDirs{"AsDesktopsWriteIt",
                 "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                 "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                 "/home/ann/Bilder"},
        UserDirs{"AbsoluteWithBlanks", "  XDG_PICTURES_DIR=\"/data/My Photos\"  \r\n",
                 "/data/My Photos"},
        UserDirs{"TheLastOneSetWins", "XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/b"},
        UserDirs{"CommentedOut", "#XDG_PICTURES_DIR=\"/a\"\n", ""},
        UserDirs{"Relative", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        UserDirs{"ACommandIsNeverRun", "XDG_PICTURES_DIR=\"$(touch /tmp/pwned)/p\"\n", ""},
        UserDirs{"ACommandInsideAPathStaysText", "XDG_PICTURES_DIR=\"/tmp/`id`\"\n", "/tmp/`id`"},
        UserDirs{"OnlyHomeIsPutIn", "XDG_PICTURES_DIR=\"$HOMEWORK/p\"\n", ""},
        UserDirs{"None", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""}),
    [](const auto& i) { return std::string(i.param.what); });

TEST(PhotosDir, TheVariableThenTheDesktopsFileThenHome) {
    const fs::path dir = fresh_test_dir("photos_dir");
    fs::create_directories(dir / "config");
    std::ofstream(dir / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    std::string why;
    EXPECT_EQ(photos_dir({{"XDG_PICTURES_DIR", "/p"}, {"HOME", "/h"}}, why), "/p/Pawmont");
    EXPECT_EQ(photos_dir({{"XDG_CONFIG_HOME", (dir / "config").string()}, {"HOME", "/h"}}, why),
              "/h/Fotos/Pawmont");
    // Without XDG_CONFIG_HOME the file is read from ~/.config.
    fs::create_directories(dir / ".config");
    fs::copy(dir / "config" / "user-dirs.dirs", dir / ".config" / "user-dirs.dirs");
    EXPECT_EQ(photos_dir({{"HOME", dir.string()}}, why), (dir / "Fotos" / "Pawmont").string());
    EXPECT_EQ(photos_dir({{"HOME", "/nowhere/ann"}}, why), "/nowhere/ann/Pictures/Pawmont");
    EXPECT_TRUE(why.empty()) << why;
    EXPECT_EQ(photos_dir({}, why), "");
    EXPECT_NE(why.find("no pictures folder"), std::string::npos) << why;
    fs::remove_all(dir);
}

// Three photos in one second, beside a file of the first name that was
// there before: each gets a name of its own and nothing is written over.
TEST(SavePhoto, NamesByTheTimeAndNeverWritesOverAFile) {
    const fs::path dir = fresh_test_dir("save_photo");
    std::tm t{};
    t.tm_year = 2027 - 1900, t.tm_mon = 0, t.tm_mday = 4, t.tm_hour = 22, t.tm_min = 45;
    t.tm_sec = 9, t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    const fs::path folder = dir / "Pictures" / "Pawmont";
    fs::create_directories(folder);
    std::ofstream(folder / "Pawmont-20270104-224509.png") << "someone's own";
    std::string why;
    EXPECT_EQ(save_photo(folder.string(), when, "one", why),
              (folder / "Pawmont-20270104-224509-2.png").string())
        << why;
    EXPECT_EQ(save_photo(folder.string(), when, "two", why),
              (folder / "Pawmont-20270104-224509-3.png").string())
        << why;
    EXPECT_EQ(contents(folder / "Pawmont-20270104-224509.png"), "someone's own");
    EXPECT_EQ(contents(folder / "Pawmont-20270104-224509-2.png"), "one");
    EXPECT_EQ(contents(folder / "Pawmont-20270104-224509-3.png"), "two");
    // A missing folder is made.
    EXPECT_EQ(save_photo((dir / "new" / "Pawmont").string(), when, "three", why),
              (dir / "new" / "Pawmont" / "Pawmont-20270104-224509.png").string())
        << why;
    fs::remove_all(dir);
}

TEST(SavePhoto, AFolderThatCannotBeMadeSaysWhy) {
    const fs::path dir = fresh_test_dir("save_photo");
    std::ofstream(dir / "Pictures") << "a file, not a folder";
    std::string why;
    EXPECT_EQ(save_photo((dir / "Pictures" / "Pawmont").string(), 0, "png", why), "");
    EXPECT_NE(why.find("cannot make the folder " + (dir / "Pictures" / "Pawmont").string()),
              std::string::npos)
        << why;
    EXPECT_EQ(contents(dir / "Pictures"), "a file, not a folder");
    fs::remove_all(dir);
}

}  // namespace
