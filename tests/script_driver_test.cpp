// Test scripts, run by the pawmont binary as a tester would: the scripts of
// tests/scripts/ pass on a fresh install, and a failing command stops the run
// with status 1, its line number and the reason.
#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// What one command left behind: its exit code, or -1 if it did not exit normally, and everything
// it wrote to stderr.
struct Outcome {
    int status;
    std::string err;
};

// Every command is a process of its own, and what carries over from one to the next is the data
// directory under dir. A test therefore stores its settings first and then runs a script that
// reads them.
class ScriptTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests that run side by side apart. The names of
        // parameterized tests contain slashes, so this path can be several directories deep, which
        // create_directories copes with.
        dir = fs::path(::testing::TempDir()) /
              ("pawmont_script_" + std::to_string(getpid()) + "_" +
               std::string(info->test_suite_name()) + "_" + info->name());
        // A run that was cut short never reached TearDown, and its leftover settings would make
        // this install anything but fresh.
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    int shell(const std::string& cmd) {
        // system() returns a wait status, not the exit code, so it has to be unpacked: a command
        // that exits with 2 gives 2 here, and one ended by a signal gives -1.
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // The ASSERT needs a function returning void and leaves just this function when it fails: the
    // test is marked as failed, but its next lines still run.
    void store(const std::string& key, int value) {
        ASSERT_EQ(shell(std::string(PAWMONT_BIN) + " settings set " + key + " int " +
                        std::to_string(value) + " --data-dir " + (dir / "data").string()),
                  0);
    }
    // system() hands back no output, so stderr goes through a file that is read before returning;
    // the next call overwrites it. The redirection is added at the end, so cmd should not bring
    // one of its own for stderr.
    Outcome outcome(const std::string& cmd) {
        const fs::path err = dir / "stderr.txt";
        const int status = shell(cmd + " 2> " + err.string());
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        return {status, text.str()};
    }
    // Scene 1 is the menu. A test that starts directly in a level has to build its own command
    // line.
    Outcome run(const fs::path& script) {
        return outcome(std::string(PAWMONT_BIN) + " --headless --scene 1 --data-dir " +
                       (dir / "data").string() + " --script " + script.string());
    }
    // A shipped script, with what its header asks for.
    Outcome run_shipped(const std::string& name) {
        return outcome(script_command(name, (dir / "data").string()));
    }
    // A player who has had the first-run tour and today's daily reward, so
    // that a few lines about one command start on a bare main menu. (A
    // stored date still ahead of the clock offers no reward.)
    void past_first_start() {
        store("MainMenuFTUCompleted", 1);
        // The command goes through a shell, so the single quotes are needed to keep the date and
        // the time one argument.
        ASSERT_EQ(shell(std::string(PAWMONT_BIN) + " settings set LastDateTime text " +
                        "'12/31/2099 00:00:00' --data-dir " + (dir / "data").string()),
                  0);
    }
    Outcome run_text(const std::string& lines) {
        const fs::path script = dir / "script.txt";
        // The temporary stream is destroyed at the end of this statement, which writes the file
        // out before the binary opens it.
        std::ofstream(script) << lines;
        return run(script);
    }
};

struct Shipped {
    std::string file;
    // Text that stderr must contain at the end of a good run.
    std::string last_words;
};

// Every script in tests/scripts/, but those played in a window (the window
// tests run them under a display of their own).
std::vector<Shipped> shipped_scripts() {
    // The directory is read while the tests are being registered, so a new .txt file becomes a
    // test of its own without any change here.
    std::vector<Shipped> out;
    for (const auto& f : fs::directory_iterator(fs::path(PAWMONT_TESTS_DIR) / "scripts")) {
        if (f.path().extension() != ".txt") continue;
        std::ifstream in(f.path());
        const std::string text(std::istreambuf_iterator<char>(in), {});
        // The marker is looked for in the whole text, so it excludes a script wherever it stands
        // in it.
        if (text.find("# run: --window") != std::string::npos) continue;
        const std::string name = f.path().filename();
        // This script ends with the game quitting, so it never gets as far as "passed". The number
        // is a line of that script and has to follow when lines are added or removed above it.
        out.push_back({name, name == "quit_dialog.txt" ? "the game quit at line 27" : "passed"});
    }
    // A directory iterator gives its entries in no set order; sorting keeps the order of the tests
    // the same from run to run.
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.file < b.file; });
    return out;
}

class ShippedScripts : public ScriptTest, public ::testing::WithParamInterface<Shipped> {};

// Each starts on an empty data directory with what its header stores, and
// deals with the daily reward and the tour itself, as a player would.
TEST_P(ShippedScripts, PassOnAFreshInstall) {
    const Outcome r = run_shipped(GetParam().file);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, HasSubstr(GetParam().last_words));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ShippedScripts, ::testing::ValuesIn(shipped_scripts()),
                         [](const auto& i) {
                             // Test names may hold no dot, so the extension goes, and the
                             // underscores go with it: menu_to_house_level2.txt becomes
                             // menutohouselevel2. Two files that differ only in underscores would
                             // get the same name, which gtest refuses.
                             std::string n = i.param.file;
                             n = n.substr(0, n.find('.'));
                             std::erase(n, '_');
                             return n;
                         });

struct Failing {
    const char* what;
    const char* script;
    int line;
    const char* reason;
};

class BareMenu : public ScriptTest {
  protected:
    void SetUp() override {
        // The base has to come first, because it makes the data directory that past_first_start
        // stores into.
        ScriptTest::SetUp();
        past_first_start();
    }
};

class FailingCommands : public BareMenu, public ::testing::WithParamInterface<Failing> {};

TEST_P(FailingCommands, StopTheRunWithTheLineAndTheReason) {
    const Outcome r = run_text(GetParam().script);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(r.err, HasSubstr("line " + std::to_string(GetParam().line) + ":")) << r.err;
    EXPECT_THAT(r.err, HasSubstr(GetParam().reason)) << r.err;
    EXPECT_THAT(r.err, ::testing::Not(HasSubstr("passed")));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FailingCommands,
    ::testing::Values(
        Failing{"UnknownCommand", "# a comment\n\nfrobnicate now\n", 3,
                "unknown command \"frobnicate\""},
        Failing{"PressOfNothing", "press nobody.knows\n", 1, "no button runs nobody.knows"},
        Failing{"PressOfAHiddenButton", "press main_menu_handler.farm\n", 1,
                "MenuCanvas/ChapterPanel/House is not shown "
                "(MenuCanvas/ChapterPanel is inactive)"},
        Failing{"PressOfALockedLevel",
                "press main_menu_handler.play\npress main_menu_handler.Storymode\n"
                "press main_menu_handler.farm\nwait 0.1\n"
                "press MenuLevelSelectScript.SelectLevelowner(4)\n",
                5, "is covered by MenuCanvas/LevelSelectHouse/HouseLevel4/HouseLock4"},
        Failing{"PressUnderTheQuitDialog", "key escape\npress main_menu_handler.play\n", 2,
                "covered by QuitCanvas/ExitDialog"},
        Failing{"ClickOfANameThatIsNoButton", "click Title\n", 1, "Title has no control"},
        Failing{"PadButtonThereIsNot", "pad a\npad dpdown\npad z\n", 3, "\"z\" is no pad button"},
        Failing{"FocusElsewhere", "expect-focus MainMenu/Play\nkey down\nexpect-focus Play\n", 3,
                "the focus is on MenuCanvas/MainMenu/DogsButton, not Play"},
        Failing{"WrongText", "expect-text Coins 5\n", 1, "reads \"0\", not \"5\""},
        Failing{"WrongSetting",
                "expect-setting Nothing 0\nexpect-setting Nothing 0.0\n"
                "expect-setting Nothing \"\"\nexpect-setting Nothing 5\n",
                4, "Nothing is not stored, so reads 0, not 5"},
        Failing{"WrongTypeOfSetting",
                "press main_menu_handler.play\npress main_menu_handler.freemode\n"
                "press main_menu_handler.joyland\nexpect-setting chapter one\n",
                4, "chapter holds a whole number"},
        Failing{"EventsOutOfOrder",
                "press main_menu_handler.play\npress main_menu_handler.Storymode\n"
                "expect-events story_mode_click play_button_click\n",
                3, "play_button_click was logged, but not after the events before it"},
        Failing{"EventNeverLogged", "expect-event play_button_click\n", 1,
                "play_button_click has not been logged"},
        Failing{"ActiveThatIsHidden", "expect-active DogShop\n", 1,
                "MenuCanvas/DogShop is not shown"},
        Failing{"InactiveThatIsShown", "expect-inactive MainMenu\n", 1,
                "MenuCanvas/MainMenu is active"},
        Failing{"NoSuchObject", "expect-inactive Nobody\n", 1, "there is no object named Nobody"},
        Failing{"AdWithNothingShown", "ad complete\n", 1, "no rewarded video is on screen"},
        Failing{"BadWait", "wait soon\n", 1, "\"soon\" is not a number of seconds"},
        Failing{"WrongScene", "expect-scene 2\n", 1, "the scene is 1 (menu), not 2"},
        Failing{"NoSlider", "slider Volume 0.5\n", 1, "there is no object named Volume"},
        Failing{"UnclosedQuote", "expect-text Coins \"0\n", 1, "no closing quote"},
        Failing{"NoFileMatches", "expect-file nowhere/Pawmont-*.png\n", 1,
                "no file matches \"nowhere/Pawmont-*.png\""}),
    [](const auto& i) { return std::string(i.param.what); });

TEST_F(BareMenu, QuotedTextsKeepTheirBlanksAndPathsNameObjects) {
    // The third line is meant to fail. The first checks a quoted text against a label named by
    // part of its path, the second a quoted name followed by a text of two words without quotes.
    const Outcome r = run_text(
        "expect-text MainMenu/CoinBar/Coins \"0\"\n"
        "expect-text \"Title\" Pawmont Simulator\n"
        "expect-active \"Grandpa Joe\"\n");
    // The owner models wait, hidden, until the owner shop shows them.
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("line 3:"));
    EXPECT_THAT(r.err, HasSubstr("OwnerStand/Grandpa Joe is not shown"));
}

TEST_F(BareMenu, DumpWritesTheSceneTreeWithActionsAndTexts) {
    const fs::path out = dir / "tree.jsonl";
    const Outcome r = run_text("dump " + out.string() + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream in(out);
    // The checks in the loop run only on lines that are found. Without these flags a dump lacking
    // the button or the bar would pass.
    bool saw_play = false, saw_bar = false;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"path\":\"MenuCanvas/MainMenu/Play\"") != std::string::npos) {
            saw_play = true;
            // The expected text stops short of the closing bracket, so the button may have further
            // actions after these two.
            EXPECT_THAT(line, HasSubstr("\"actions\":[\"CoinsManagerScript.ButtonClick\","
                                        "\"main_menu_handler.play\""));
            EXPECT_THAT(line, HasSubstr("\"text\":\"Play\""));
        } else if (line.find("/LoadingFill\"") != std::string::npos) {
            saw_bar = true;
            EXPECT_THAT(line, HasSubstr("\"fill\":0.0")) << "the bar waits empty";
        }
    EXPECT_TRUE(saw_play);
    EXPECT_TRUE(saw_bar);
}

TEST_F(BareMenu, AScriptThatCannotBeReadIsAUsageError) {
    const Outcome r = run(dir / "absent.txt");
    // Status 2 sets a script that could not be read apart from one whose command failed, which
    // gives 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, HasSubstr("cannot read the script"));
}

TEST_F(BareMenu, WaitSceneFailsWhenNoSuchSceneExists) {
    const Outcome r = run_text("wait-scene 9\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("there is no scene 9"));
}

// The rotations of the dump's objects whose path ends in one of `ends`, by path.
std::map<std::string, std::string> turned(const fs::path& dump,
                                          const std::vector<std::string>& ends) {
    // Keyed by the full path, so one ending can match several objects and each keeps its own
    // entry. The rotation is kept as JSON text, so two dumps compare exactly, with no tolerance.
    std::map<std::string, std::string> out;
    std::ifstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        const std::string path = j["path"];
        for (const auto& e : ends)
            if (path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0)
                out[path] = j["rotation"].dump();
    }
    return out;
}

TEST_F(ScriptTest, HoldingWWalksTheDogAndItsLegsSwing) {
    std::ifstream shipped(fs::path(PAWMONT_TESTS_DIR) / "scripts" / "menu_to_house_level2.txt");
    std::stringstream to_level;
    to_level << shipped.rdbuf();
    const fs::path a = dir / "a.jsonl", b = dir / "b.jsonl";
    // The shipped script is played first to reach the level, and the new commands follow directly,
    // so its text has to end with a newline. Both dumps are taken while w is still held, 0.1 s
    // apart, to catch the legs at two points of their swing.
    const Outcome r = run_text(to_level.str() + "hold w\nwait 0.5\ndump " + a.string() +
                               "\nwait 0.1\ndump " + b.string() + "\nrelease w\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> legs{"Beagle/Model/BeagleModel/Body/LegFL",
                                        "Beagle/Model/BeagleModel/Body/LegHR"};
    const auto before = turned(a, legs), after = turned(b, legs);
    // Both legs must have been found. The comparison after it passes as soon as one of them has
    // turned.
    ASSERT_EQ(before.size(), 2u);
    EXPECT_NE(before, after);
}

TEST_F(BareMenu, AShowcaseButtonPosesTheShowcaseDogs) {
    const fs::path a = dir / "a.jsonl", b = dir / "b.jsonl";
    const Outcome r = run_text("wait 0.2\ndump " + a.string() +
                               "\npress ButtonClick.Sit\nwait 0.1\ndump " + b.string() + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> parts{"/Body", "/KneeHL", "/Head"};
    const auto before = turned(a, parts), after = turned(b, parts);
    // Two counts are kept so that a missing part and a part that did not move fail separately.
    int showcase = 0, changed = 0;
    for (const auto& [path, rot] : before) {
        // The endings are short and may match other objects in the menu, which the button is not
        // expected to pose.
        if (path.find("ShowcaseDog/") == std::string::npos) continue;
        ++showcase;
        // at() throws if a path is missing from the second dump, which gtest reports as a failure
        // instead of counting it as a change.
        changed += after.at(path) != rot;
    }
    EXPECT_EQ(showcase, 12);
    EXPECT_EQ(changed, 12);
}

}  // namespace

namespace {

// One element of a dump, found by the end of its path.
nlohmann::json dumped(const fs::path& dump, const std::string& end) {
    // The first match in the dump wins and the ending need not start at a slash, so a caller must
    // pass one that is specific enough.
    std::ifstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        const std::string path = j["path"];
        if (path.size() >= end.size() &&
            path.compare(path.size() - end.size(), end.size(), end) == 0)
            return j;
    }
    // A null value stands for not found. Reading a number from it, or calling value() on it,
    // throws and so fails the test; indexing it by name gives null again.
    return {};
}

TEST_F(ScriptTest, JumpReboundToKJumpsOnKAfterARestartAndSpaceNoLonger) {
    past_first_start();
    // This run ends before the level starts, so the binding can reach the second process only
    // through the data directory.
    const Outcome menu = run_text(
        "click SettingsButton\nclick ControlsButton\nclick JumpKey\nkey k\n"
        "expect-setting BindKeyJump k\nexpect-text ControlsNote/Label \"Jump is now on K\"\n");
    ASSERT_EQ(menu.status, 0) << menu.err;

    // A new process: the level reads the stored binding.
    store("Levelselected", 1);
    const fs::path a = dir / "a.json", b = dir / "b.json", c = dir / "c.json";
    // Each dump comes 0.3 s after its key, while a jump would still be in the air. The 2 s between
    // them let the jump on k end, or its height would be taken for one on space.
    std::ofstream(dir / "level.txt")
        << "wait 1\ndump " << a.string() << "\nkey k\nwait 0.3\ndump " << b.string()
        << "\nwait 2\nkey space\nwait 0.3\ndump " << c.string() << "\n";
    // run() starts in scene 1, so the command is built here to start directly in the level.
    const int status = shell(std::string(PAWMONT_BIN) + " --headless --scene 2 --data-dir " +
                             (dir / "data").string() + " --script " + (dir / "level.txt").string() +
                             " 2> " + (dir / "err.txt").string());
    ASSERT_EQ(status, 0);
    // The height before any key is the reference, as the ground need not be at 0. The second entry
    // of a position is the height: k must raise it by more than 0.5, and space must leave it
    // within 0.1.
    const float ground = dumped(a, "Beagle")["position"][1];
    EXPECT_GT(float(dumped(b, "Beagle")["position"][1]), ground + 0.5f) << "k jumps";
    EXPECT_LT(float(dumped(c, "Beagle")["position"][1]), ground + 0.1f) << "space no longer does";
}

// What a script sees right after wait-scene is the level's first frame as a
// player sees it: the timer counting and the objective rows filled in, not
// the labels the HUD was built with.
TEST_F(ScriptTest, AfterWaitSceneTheLevelIsReadyToPlay) {
    std::ifstream shipped(fs::path(PAWMONT_TESTS_DIR) / "scripts" / "menu_to_house_level2.txt");
    std::stringstream to_level;
    to_level << shipped.rdbuf();
    const fs::path a = dir / "a.jsonl";
    const Outcome r =
        run_text(to_level.str() + "expect-text Timer 10:00\ndump " + a.string() + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // A row without a text reads as "" here, so it fails just like an empty one.
    for (const char* row : {"Objective1", "Objective2", "Objective3"})
        EXPECT_NE(dumped(a, row).value("text", ""), "") << row;
}

TEST_F(ScriptTest, AClashSwapsTheTwoBindingsAndResetRestoresThem) {
    past_first_start();
    // Bark starts on F and Jump on Space. Giving Space to Bark hands its old F to Jump, so neither
    // action is left without a key and no key serves both. The reset then puts both back.
    const Outcome r = run_text(
        "click SettingsButton\nclick ControlsButton\nclick BarkKey\nkey space\n"
        "expect-setting BindKeyBark space\nexpect-setting BindKeyJump f\n"
        "expect-text ControlsNote/Label \"Bark is now on Space; Jump moves to F\"\n"
        "expect-text JumpKey/Label F\n"
        "click ResetControls\nexpect-setting BindKeyJump space\nexpect-setting BindKeyBark f\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(ScriptTest, EscapeOrThePadsBCancelsTheWaitForAKeyAndGoesNowhereElse) {
    past_first_start();
    // The first escape and the pad's b are used up by the wait: the binding stays, the page stays
    // open and Pause keeps Escape. The last escape comes with no wait pending and does open the
    // dialog, which shows that the earlier check for its absence means something.
    const Outcome r = run_text(
        "click SettingsButton\nclick ControlsButton\nclick BarkKey\nkey escape\n"
        "expect-text ControlsNote/Label \"Bark stays on F\"\n"
        "expect-text BarkKey/Label F\nexpect-text PauseKey/Label Escape\n"
        "expect-inactive ExitDialog\nexpect-active ControlsPage\n"
        "click JumpPad\nkey \"pad b\"\n"
        "expect-text ControlsNote/Label \"Jump stays on Pad A\"\nexpect-text JumpPad/Label Pad A\n"
        "click JumpKey\nkey k\nexpect-text JumpKey/Label K\n"
        "key escape\nexpect-active ExitDialog\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(ScriptTest, KeyNamesOfSeveralWordsNeedNoQuotes) {
    past_first_start();
    // The two blanks after "hold left shift" are deliberate: trailing blanks must not become part
    // of the key's name. That line also shows that a hold is taken as the new binding just as a
    // key press is.
    const Outcome r = run_text(
        "click SettingsButton\nclick ControlsButton\nclick JumpKey\nhold left shift  \n"
        "release left shift\nexpect-text JumpKey/Label Left Shift\n"
        "click RunKey\nkey right ctrl\nexpect-text RunKey/Label Right Ctrl\n"
        "click GrabKey\nkey \"left alt\"\nexpect-text GrabKey/Label Left Alt\n"
        "key \"left alt\" now\n");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_THAT(
        r.err, HasSubstr("line 13: key \"left alt\" now\n  failed: unexpected \"now\" at the end"));
}

// The comfort and caption choices are steps like the display ones: a tap
// goes round, left and right stop at the ends; each stores and shows at once.
TEST_F(ScriptTest, TheComfortChoicesStepByTapAndByLeftAndRight) {
    past_first_start();
    // Captions goes 0, 1, 0 by tapping, so a tap wraps round. Run toggle stays at 1 on a second
    // right and at 0 on a second left, with the focus still on it. The number of key downs is the
    // number of rows between the buttons, so a row added to the page changes it.
    const Outcome r = run_text(
        "click SettingsButton\nclick ControlsButton\n"
        "expect-text CaptionsButton/Label Off\nclick CaptionsButton\n"
        "expect-setting Captions 1\nexpect-text CaptionsButton/Label On\n"
        "click CaptionsButton\nexpect-setting Captions 0\n"
        "expect-text CameraAutoTurnButton/Label On\nclick CameraAutoTurnButton\n"
        "expect-setting CameraAutoTurn 0\nexpect-text CameraAutoTurnButton/Label Off\n"
        "expect-focus WalkForwardKey\nkey right\nkey right\nexpect-focus ShadowsButton\n"
        "key down\nkey down\nkey down\nkey down\nkey down\nkey down\n"
        "expect-focus RunToggleButton\nexpect-text RunToggleButton/Label Hold\n"
        "key right\nexpect-setting RunToggle 1\nexpect-text RunToggleButton/Label Toggle\n"
        "key right\nexpect-setting RunToggle 1\nexpect-focus RunToggleButton\n"
        "key left\nexpect-setting RunToggle 0\nkey left\nexpect-setting RunToggle 0\n"
        "key down\nkey down\nexpect-focus HighContrastButton\nkey right\n"
        "expect-setting HighContrast 1\nexpect-text HighContrastButton/Label On\n"
        "key down\nexpect-focus ControlsClose\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

// The menu behind needs the whole window, so the page may not grow; it must
// stay whole.
TEST_F(ScriptTest, UiScaleAt150PercentKeepsTheControlsPageInsideTheWindow) {
    past_first_start();
    const fs::path before = dir / "before.json", after = dir / "after.json";
    // Both dumps come from one run, so the sizes before and after the two taps that reach 150
    // belong to the same page.
    const Outcome r =
        run_text("click SettingsButton\nclick ControlsButton\ndump " + before.string() +
                 "\nclick UiScaleButton\nclick UiScaleButton\n"
                 "expect-setting UiScale 150\ndump " +
                 after.string() + "\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The headless window is 1280 by 720.
    for (const char* name : {"SettingsBox", "ControlsPage/Box", "JumpKey", "ControlsClose"}) {
        // A rect is x, y, width and height in window pixels. An element that is missing from
        // either dump gives null, which the next line stops at.
        const auto was = dumped(before, name)["rect"], now = dumped(after, name)["rect"];
        ASSERT_TRUE(was.is_array() && now.is_array()) << name;
        EXPECT_GE(float(now[2]), float(was[2]) - 0.01f) << name;
        // Width and height must change by the same factor, or the element would be stretched.
        EXPECT_NEAR(float(now[2]) / float(was[2]), float(now[3]) / float(was[3]), 0.01f) << name;
        EXPECT_GE(float(now[0]), 0) << name;
        EXPECT_GE(float(now[1]), 0) << name;
        // The right and bottom edges get half a pixel of slack for rounding.
        EXPECT_LE(float(now[0]) + float(now[2]), 1280.5f) << name;
        EXPECT_LE(float(now[1]) + float(now[3]), 720.5f) << name;
    }
}

TEST_F(ScriptTest, BadStoredControlsAndScaleReadAsDefaultsWithALogLine) {
    past_first_start();
    store("UiScale", 900);
    // store() writes whole numbers, so this text needs its own command. It must exit with 0: the
    // name of the key is not checked when it is stored but when the game reads it.
    ASSERT_EQ(
        shell(std::string(PAWMONT_BIN) + " settings set BindKeyJump text nosuchkey --data-dir " +
              (dir / "data").string() + " 2>/dev/null"),
        0);
    const Outcome r =
        run_text("click SettingsButton\nclick ControlsButton\nexpect-text JumpKey/Label Space\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // Both complaints are looked for in the output of a run that passed, so a bad stored value is
    // reported without stopping the game.
    EXPECT_THAT(r.err, HasSubstr("\"UiScale\" holds 900 where 100 to 150 is kept; using 100"));
    EXPECT_THAT(r.err,
                HasSubstr("\"BindKeyJump\" holds \"nosuchkey\", which is no key; using \"space\""));
}

}  // namespace
