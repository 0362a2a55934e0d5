// The command line: options, subcommands and bad arguments.
#include "app/cli.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "engine/log.h"
#include "engine/settings.h"
#include "support/child.h"
#include "support/test_support.h"

namespace {

// Runs parse_options on the words as they follow the program name. The reason is handed over even
// after a success, so a caller's old text in err is overwritten, unlike in run_err below, which
// appends.
std::optional<Options> parse(std::vector<std::string> args, std::string* err = nullptr) {
    std::string e;
    auto o = parse_options(args, e);
    if (err) *err = e;
    return o;
}

TEST(CliTest, PlayOptions) {
    auto o = parse({"--data-dir", "/tmp/x", "--headless", "--scene", "3", "--seconds", "2.5",
                    "--seed", "42", "--autoplay"});
    ASSERT_TRUE(o);
    // The --scene option leaves the command at Play and only fills in the scene. The scene
    // subcommand in the next test fills the same field but changes the command, so both are
    // checked.
    EXPECT_EQ(o->command, Options::Command::Play);
    EXPECT_EQ(o->data_dir, "/tmp/x");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scene, 3);
    EXPECT_DOUBLE_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_TRUE(o->autoplay);
}

TEST(CliTest, Subcommands) {
    auto list = parse({"settings", "list", "--data-dir", "d"});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->command, Options::Command::SettingsList);
    auto set = parse({"settings", "set", "XP", "int", "500"});
    ASSERT_TRUE(set);
    EXPECT_EQ(set->command, Options::Command::SettingsSet);
    EXPECT_EQ(set->key, "XP");
    // The value is kept as the text that was typed, whatever type was named before it.
    EXPECT_EQ(set->value, "500");
    auto scene = parse({"scene", "2"});
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->command, Options::Command::Scene);
    EXPECT_EQ(scene->scene, 2);
}

// A leading minus normally marks an option. In the VALUE place of settings set it must be taken as
// part of the value, or no negative number could be stored.
TEST(CliTest, ASettingsValueMayStartWithAMinusSign) {
    const std::vector<std::vector<std::string>> cases = {
        {"settings", "set", "dog", "int", "-4"},
        {"settings", "set", "PBGameMusicStore", "float", "-0.5"},
        {"--data-dir", "d", "settings", "set", "note", "text", "-x"},
        {"settings", "set", "dog", "int", "-4", "--data-dir", "d"},
    };
    for (auto& args : cases) {
        std::string err;
        auto o = parse(args, &err);
        ASSERT_TRUE(o) << args[4] << ": " << err;
        EXPECT_EQ(o->command, Options::Command::SettingsSet);
        // On an empty value, index 0 of a std::string reads as a null character, so a lost value
        // fails here instead of crashing.
        EXPECT_EQ(o->value[0], '-');
    }
    // Taking "-4" as the value must not stop the reading of options: the --data-dir after it is
    // still understood.
    EXPECT_EQ(parse({"settings", "set", "dog", "int", "-4", "--data-dir", "d"})->data_dir, "d");
}

// Some of these lines are refused without the help flag: "--scene 7" and "dance" also stand in the
// list of bad arguments below. With it they must parse, so someone who got a command wrong can
// still ask how it goes.
TEST(CliTest, HelpWinsWhateverElseIsGiven) {
    const std::vector<std::vector<std::string>> cases = {
        {"--help"},
        {"-h"},
        {"settings", "list", "--help"},
        {"settings", "set", "-h"},
        {"scene", "-h"},
        {"--scene", "7", "--help"},
        {"dance", "-h"},
    };
    for (auto& args : cases) {
        auto o = parse(args);
        ASSERT_TRUE(o) << args[0];
        EXPECT_TRUE(o->help) << args[0];
    }
}

// Covers values out of range (scene 7 and 9), trailing letters ("1x"), missing values, unknown
// words and an empty directory. The last two cases bound the minus rule above: "-4" is a value
// only straight after KEY and TYPE, so it is refused as an extra word after the value or ahead of
// the command.
TEST(CliTest, BadArgumentsAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> bad = {
        {"--scene", "7"},
        {"--scene", "two"},
        {"--seconds", "-1"},
        {"--seconds"},
        {"--seed", "1x"},
        {"--frobnicate"},
        {"settings", "set", "XP", "bool", "1"},
        {"settings"},
        {"scene", "9"},
        {"dance"},
        {"--data-dir", ""},
        {"--from-notification", "-4"},
        {"settings", "set", "dog", "int", "1", "-4"},
        {"-4", "settings", "set", "dog", "int"},
    };
    for (auto& args : bad) {
        std::string err;
        EXPECT_FALSE(parse(args, &err)) << args[0];
        EXPECT_FALSE(err.empty()) << args[0];
    }
}

// A word too many is named itself, not the command it follows.
TEST(CliTest, AStrayWordIsNamed) {
    // The messages are compared whole. A word too many gets an "unexpected" prefix and then the
    // usage of its command, as with "a" after "pad". Too few words get the usage alone, since
    // there is no word to blame. An unknown command is itself the stray word, so "dance now" names
    // "dance" and not "now".
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"settings", "set", "BindPadJump", "text", "pad", "a"},
         "unexpected \"a\": settings set takes KEY int|float|text VALUE (a value with spaces goes "
         "in quotes)"},
        {{"scene", "1", "2"}, "unexpected \"2\": scene takes one build index, from 0 to 3"},
        {{"sounds", "a", "b"}, "unexpected \"b\": sounds takes one directory"},
        {{"settings", "list", "all"}, "unexpected \"all\": settings list takes nothing more"},
        {{"settings", "set", "XP"},
         "settings set takes KEY int|float|text VALUE (a value with spaces goes in quotes)"},
        {{"settings"}, "settings takes list, or set KEY int|float|text VALUE"},
        {{"dance", "now"}, "unexpected \"dance\""},
    };
    for (auto& [args, want] : cases) {
        std::string err;
        EXPECT_FALSE(parse(args, &err)) << want;
        EXPECT_EQ(err, want);
    }
}

// The real binary, end to end.
class PawmontBinaryTest : public ::testing::Test {
  protected:
    // Passed as the data directory to the runs below. Within a test the save therefore lasts from
    // one run to the next, while SetUp gives the next test a fresh one.
    std::filesystem::path dir;
    void SetUp() override { dir = fresh_test_dir("cli"); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The arguments pass through a shell, so tests can quote values with spaces and use $(printf
    // ...) for raw bytes. The text replaces what was in *out.
    int run(const std::string& args, std::string* out = nullptr) {
        int status = 0;
        const std::string text = run_pawmont(args, dir.string(), &status);
        if (out) *out = text;
        return status;
    }
    // Runs the binary and returns its status, with what it wrote to stderr.
    int run_err(const std::string& args, std::string& err) {
        // The order of the redirections matters: stderr is first pointed at the pipe, then stdout
        // alone is thrown away. The other way round, both would end in /dev/null and err would
        // stay empty.
        const std::string cmd = std::string(PAWMONT_BIN) + " " + args + " --data-dir " +
                                dir.string() + " 2>&1 >/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        char buf[4096];
        // Reads until the child closes its end, then pclose collects the status. The text is
        // appended, so a test that calls this twice clears err in between.
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) err.append(buf, n);
        return WEXITSTATUS(pclose(p));
    }
    // The names in the data directory, sorted.
    std::string files() const {
        // A directory is listed in no fixed order, so the set sorts the names. Each is followed by
        // a space, the last one too, which is why expected strings end in one: "settings.db ".
        std::set<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir))
            names.insert(e.path().filename().string());
        std::string out;
        for (auto& n : names) out += n + " ";
        return out;
    }
    std::vector<std::string> events() {
        std::vector<std::string> out;
        std::ifstream in(dir / "analytics.jsonl");
        // With no analytics file the loop does not run and the result is empty. A line that is not
        // JSON throws and fails the test.
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line)["event"]);
        return out;
    }
};

TEST_F(PawmontBinaryTest, SettingsSetThenListRoundTrips) {
    ASSERT_EQ(run("settings set XP int 1500"), 0);
    ASSERT_EQ(run("settings set PBGameMusicStore float 0.5"), 0);
    ASSERT_EQ(run("settings set LastDateTime text '12/31/2026 23:50:00'"), 0);
    std::string out;
    ASSERT_EQ(run("settings list", &out), 0);
    std::istringstream lines(out);
    // Keyed by setting name, so the checks do not depend on the order of the listing.
    std::map<std::string, nlohmann::json> got;
    std::string line;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line);
        got[j["key"]] = j;
    }
    EXPECT_EQ(got["XP"]["type"], "int");
    // Compared as a JSON number: a value listed as the string "1500" would fail.
    EXPECT_EQ(got["XP"]["value"], 1500);
    EXPECT_EQ(got["PBGameMusicStore"]["type"], "float");
    EXPECT_EQ(got["LastDateTime"]["value"], "12/31/2026 23:50:00");
}

TEST_F(PawmontBinaryTest, HelpPrintsTheUsageToStdoutOnEveryCommand) {
    for (const char* args : {"--help", "-h", "settings list --help", "settings set -h",
                             "scene 2 --help", "--headless --scene 2 -h"}) {
        std::string out;
        EXPECT_EQ(run(args, &out), 0) << args;
        // Compared whole, so the last case also shows that asking for help starts no game whose
        // output would mix in.
        EXPECT_EQ(out, std::string(kUsage) + "\n") << args;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.db")) << "help touches no save";
}

TEST_F(PawmontBinaryTest, SettingsSetStoresANegativeValue) {
    ASSERT_EQ(run("settings set XP int -4"), 0);
    std::string out;
    run("settings list", &out);
    // The whole output is compared: one line, and the value a number with its sign.
    EXPECT_EQ(out, "{\"key\":\"XP\",\"type\":\"int\",\"value\":-4}\n");
}

// Stored either way; a key the game never reads is most likely a typing slip.
TEST_F(PawmontBinaryTest, SettingsSetWarnsOfAKeyTheGameDoesNotRead) {
    std::string err;
    // Keys are told apart by case: "Dog" is unknown where "dog" is known. A warning does not
    // change the status, which stays 0.
    EXPECT_EQ(run_err("settings set Dog int 2", err), 0);
    EXPECT_EQ(err, "pawmont: warning: \"Dog\" is not a key the game reads; stored as given\n");
    err.clear();
    EXPECT_EQ(run_err("settings set dog int 2", err), 0);
    EXPECT_EQ(err, "");
    std::string out;
    run("settings list", &out);
    // Searched for and not compared whole, because "dog" is in the listing as well.
    EXPECT_NE(out.find("{\"key\":\"Dog\",\"type\":\"int\",\"value\":2}"), std::string::npos);
}

// The comfort and caption choices are keys the game reads, each 0 or 1.
TEST_F(PawmontBinaryTest, SettingsSetKnowsTheComfortChoices) {
    std::string out;
    for (const char* key : {"Captions", "CameraAutoTurn", "RunToggle", "HighContrast"}) {
        std::string err;
        EXPECT_EQ(run_err(std::string("settings set ") + key + " int 1", err), 0);
        EXPECT_EQ(err, "") << key;
        err.clear();
        // A value out of range is neither clamped nor refused. The 2 replaces the 1 stored just
        // before, and the listing below must show it for all four keys.
        EXPECT_EQ(run_err(std::string("settings set ") + key + " int 2", err), 0);
        EXPECT_EQ(err, std::string("pawmont: warning: \"") + key +
                           "\" holds 2 where the game keeps 0 to 1; stored as given\n");
    }
    run("settings list", &out);
    for (const char* key : {"Captions", "CameraAutoTurn", "RunToggle", "HighContrast"})
        EXPECT_NE(out.find(std::string("{\"key\":\"") + key + "\",\"type\":\"int\",\"value\":2}"),
                  std::string::npos)
            << key;
}

TEST_F(PawmontBinaryTest, SettingsSetOnAReadOnlySaveFailsWithTheReason) {
    // The first run in the child has to create the save here, which it could not do without write
    // permission on the directory.
    std::filesystem::permissions(dir, std::filesystem::perms::all);  // for the child
    const std::string save = (dir / "settings.db").string();
    // The unprivileged child must also be able to reach the binary, which a
    // checkout in a private directory (mktemp -d) does not let it.
    const auto unprivileged = [] { return drop_root() && ::access(PAWMONT_BIN, X_OK) == 0; };
    // The child only gathers text, and the parent checks it in one piece. In order: status 0 from
    // the run that makes the save, status 1 and two lines of stderr while it is read-only, status
    // 0 once it is writable again, then the listing. The final 3 shows that the refusal did no
    // lasting harm.
    const auto seen = in_child(unprivileged, [&] {
        std::string err, out = std::to_string(run("settings set XP int 1")) + "\n";
        ::chmod(save.c_str(), 0444);
        out += std::to_string(run_err("settings set XP int 2", err)) + "\n" + err;
        ::chmod(save.c_str(), 0644);
        out += std::to_string(run("settings set XP int 3")) + "\n";
        std::string list;
        run("settings list", &list);
        return out + list;
    });
    if (!seen)
        GTEST_SKIP() << "cannot run the binary without root's privileges here, and root ignores "
                        "permissions";
    EXPECT_EQ(*seen,
              "0\n1\n"
              "settings: " +
                  save +
                  " is read-only; playing on with its values, this "
                  "run's changes are not saved\n"
                  "pawmont: \"XP\" was not stored: " +
                  save +
                  " is read-only\n"
                  "0\n{\"key\":\"XP\",\"type\":\"int\",\"value\":3}\n");
}

// Listing and inspecting read the save as it is: nothing is made, moved or
// written, and a save that cannot be read is an error that says why.
TEST_F(PawmontBinaryTest, ListingAndInspectingChangeNothing) {
    const std::filesystem::path home = dir, missing = dir / "not-yet";
    std::string err, out;
    // The helpers take their directory from this member, so it is pointed at a path that does not
    // exist and set back afterwards for the later steps and for TearDown.
    dir = missing;
    for (const char* cmd : {"settings list", "scene 1"}) {
        EXPECT_EQ(run_err(cmd, err), 0) << cmd << ": " << err;
        EXPECT_FALSE(std::filesystem::exists(missing)) << cmd << " made the data directory";
    }
    dir = home;
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // binary runs. They lack the header SQLite expects, hence "file is not a database" in the
    // reason.
    std::ofstream(dir / "settings.db") << "not a database, and the player's all the same";
    const std::string said =
        "pawmont: " + (dir / "settings.db").string() + " is damaged (file is not a database)\n";
    for (const char* cmd : {"settings list", "scene 1"}) {
        err.clear();
        EXPECT_EQ(run_err(cmd, err), 1) << cmd;
        EXPECT_EQ(err, said) << cmd;
        // The damaged file must stay alone under its own name, with no backup, renamed copy or
        // side file next to it.
        EXPECT_EQ(files(), "settings.db ") << cmd;
    }
    // A good save beside its side files, as a running game leaves them.
    std::filesystem::remove(dir / "settings.db");
    ASSERT_EQ(run("settings set XP int 40"), 0);
    // Taken from the directory and not spelled out: whichever files the set leaves behind, listing
    // may neither add nor remove one.
    const std::string before = files();
    ASSERT_EQ(run("settings list", &out), 0);
    EXPECT_EQ(out, "{\"key\":\"XP\",\"type\":\"int\",\"value\":40}\n");
    EXPECT_EQ(files(), before);
}

// A game running meanwhile keeps the save open, its latest writes in the
// -wal: the listing reads them as that game's reader would, and takes
// nothing from under it.
TEST_F(PawmontBinaryTest, ListingWhileAGameHasTheSaveOpenSeesItsWrites) {
    eng::set_log_quiet(true);
    // This process plays the running game and holds the save open, while the binary reads it from
    // another process.
    eng::Settings game(eng::sqlite_settings((dir / "settings.db").string()));
    game.set_int("XP", 70);
    const std::string before = files();
    // An ASSERT, because the test means nothing without a live -wal. SQLite normally removes both
    // side files when the last connection closes, so the check after the listing shows that the
    // reader did not clean up as if it were the last.
    ASSERT_EQ(before, "settings.db settings.db-shm settings.db-wal ");
    std::string out;
    ASSERT_EQ(run("settings list", &out), 0);
    EXPECT_EQ(out, "{\"key\":\"XP\",\"type\":\"int\",\"value\":70}\n");
    EXPECT_EQ(files(), before);
    // Writing again after the listing shows that the reader left no lock behind, and the next
    // listing must see 71 and not a stale 70.
    game.set_int("XP", 71);
    EXPECT_EQ(game.write_error(), "");
    ASSERT_EQ(run("settings list", &out), 0);
    EXPECT_EQ(out, "{\"key\":\"XP\",\"type\":\"int\",\"value\":71}\n");
}

// Stored as given, listed with the bytes that are not UTF-8 escaped.
TEST_F(PawmontBinaryTest, TextThatIsNotUtf8IsListedEscaped) {
    // Octal 377 is the byte FF, which never occurs in UTF-8. It is listed as \xFF, and JSON
    // doubles the backslash.
    ASSERT_EQ(run("settings set N text \"$(printf 'a\\377b')\""), 0);
    // Octal 303 is C3, the first byte of a two-byte character. With nothing after it the key is
    // not valid UTF-8, so keys need the escaping too.
    ASSERT_EQ(run("settings set \"$(printf 'k\\303')\" int 3"), 0);
    // C3 followed by A9 is a complete character, so this text must come through unescaped.
    ASSERT_EQ(run("settings set fine text \"$(printf 'caf\\303\\251')\""), 0);
    std::string out;
    ASSERT_EQ(run("settings list", &out), 0);
    // The order is by key and not by time of storing: "k" was set before "fine" but follows it,
    // and the capital N sorts ahead of the small letters.
    EXPECT_EQ(out,
              "{\"key\":\"N\",\"type\":\"text\",\"value\":\"a\\\\xFFb\"}\n"
              "{\"key\":\"fine\",\"type\":\"text\",\"value\":\"caf\xc3\xa9\"}\n"
              "{\"key\":\"k\\\\xC3\",\"type\":\"int\",\"value\":3}\n");
}

TEST_F(PawmontBinaryTest, AFloatThatIsNoNumberIsRefused) {
    // C's number parsing accepts these spellings in either case, so being readable as a float is
    // not enough. JSON has no way to write such values as numbers.
    for (const char* v : {"nan", "inf", "-inf", "NAN", "infinity"}) {
        std::string err;
        EXPECT_EQ(run_err(std::string("settings set PBGameMusicStore float ") + v, err), 1) << v;
        EXPECT_EQ(err, std::string("pawmont: a float setting takes a finite number, not \"") + v +
                           "\"\n");
    }
    std::string out;
    run("settings list", &out);
    // The directory was fresh, so an empty listing shows that none of the five was stored.
    EXPECT_EQ(out, "");
}

TEST_F(PawmontBinaryTest, SettingsSetWarnsOfABindingToNoKey) {
    std::string err;
    // The bad binding is stored, and the warning says which key the game will use in its place.
    // The quotes below make "pad y" a single word for the shell.
    EXPECT_EQ(run_err("settings set BindKeyBark text nosuchkey", err), 0);
    EXPECT_EQ(err,
              "pawmont: warning: \"BindKeyBark\" holds \"nosuchkey\", which is no key; the game "
              "uses \"f\"; stored as given\n");
    err.clear();
    EXPECT_EQ(run_err("settings set BindPadBark text 'pad y'", err), 0);
    EXPECT_EQ(err, "");
}

TEST_F(PawmontBinaryTest, ABadValueOrArgumentExitsWithStatusTwo) {
    EXPECT_EQ(run("settings set XP int lots"), 2);
    // 99999999999 is a proper number but is above 2147483647, the most a 32-bit int holds. It must
    // be refused, not cut down to fit.
    EXPECT_EQ(run("settings set XP int 99999999999"), 2);
    EXPECT_EQ(run("--scene"), 2);
}

TEST_F(PawmontBinaryTest, JoylandLevelStartIsLoggedExactlyOnce) {
    // Chapter 1 with Levelselectedjoy picks the Joyland level, where the house tests below use
    // chapter 0 with Levelselected. The stored number ends the event name: 2 gives levelstart2.
    run("settings set chapter int 1");
    run("settings set Levelselectedjoy int 2");
    run("settings set dog int 0");
    ASSERT_EQ(run("--headless --scene 3 --seconds 3"), 0);
    const auto ev = events();
    // Counted and not merely found, since an event logged twice is the failure looked for.
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "chapter_joyland_levelstart2"), 1);
}

TEST_F(PawmontBinaryTest, AnIdleLevelFailsAndKeepsTheCoins) {
    run("settings set chapter int 0");
    run("settings set Levelselected int 1");
    run("settings set XP int 250");
    // Without --autoplay nobody plays, so the level has to fail by itself within these 330
    // seconds.
    ASSERT_EQ(run("--headless --scene 2 --seconds 330"), 0);
    const auto ev = events();
    EXPECT_NE(std::find(ev.begin(), ev.end(), "chapter_house_levelfailed1"), ev.end());
    std::string out;
    run("settings list", &out);
    EXPECT_NE(out.find("{\"key\":\"XP\",\"type\":\"int\",\"value\":250}"), std::string::npos);
}

TEST_F(PawmontBinaryTest, SceneDumpChangesNothingSaved) {
    run("settings set chapter int 0");
    run("settings set Levelselected int 2");
    std::string out;
    ASSERT_EQ(run("scene 2", &out), 0);
    EXPECT_NE(out.find("\"path\":\"Gameplay_Handler\""), std::string::npos);
    EXPECT_NE(out.find("Level_Manger"), std::string::npos);
    // The dump builds level 2 without playing it, so no event may be logged.
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics.jsonl"));
    std::string list;
    run("settings list", &list);
    // One line per setting: the two stored above and nothing that building the scene might have
    // added.
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2);
}

}  // namespace

TEST(Cli, SizeTakesWidthByHeightWithinWindowBounds) {
    std::string error;
    auto o = parse_options({"--size", "800x600"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->width, 800);
    EXPECT_EQ(o->height, 600);
    // Zero, words, a missing half on either side, a negative width and a width far too large. Both
    // numbers must be there and within bounds.
    for (const char* bad : {"0x0", "abc", "800", "800x", "x600", "-800x600", "99999x600"}) {
        error.clear();
        EXPECT_FALSE(parse_options({"--size", bad}, error)) << bad;
        EXPECT_NE(error.find("--size"), std::string::npos) << bad;
    }
}
