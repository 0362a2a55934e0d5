// The local notification service: scheduling, cancelling, showing what falls
// due, tapping one, and what is kept in the data directory.
#include "engine/services/notifications.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/local_time.h"
#include "engine/log.h"
#include "support/child.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Drives the notification service with a clock the tests set and a directory made fresh for each,
// so that both the due times and the files on disk are known. Scheduled notifications wait in
// pending(), and moving the clock and then calling update() shows the ones that have fallen due. A
// tap, made with open(), takes one out of pending() and holds it as the launch notification until
// the game pauses. Later services built on the same directory show what was really saved, and the
// last test repeats the tap through a whole engine.
const eng::Vec4 kBlue{0, 0, 1, 1};

class NotificationsTest : public ::testing::Test {
  protected:
    // Shared with the services a test builds: advancing it is what makes a notification fall due
    // at the next update().
    eng::WallClock clock;
    fs::path dir;
    // The log is kept between tests in one process, so it is emptied here; otherwise logged()
    // could find a line that an earlier test caused.
    void SetUp() override {
        eng::set_log_quiet(true);
        eng::clear_log_lines();
        // Ten minutes before the new year, so the default one-day reminder falls due in the next
        // one, on 2027-01-01 at 23:50.
        clock.set(*eng::parse_local("2026-12-31T23:50:00", "%Y-%m-%dT%H:%M:%S"));
        dir = fresh_test_dir("notifications");
    }
    void TearDown() override { fs::remove_all(dir); }
    int reminder(eng::Notifications& n, double delay = 86400) {
        return n.schedule(delay, "Daily Reward Ready", "Click To Claim Your Daily Reward", kBlue,
                          "bell", false);
    }
    // Reads the journal from disk, one JSON object a line in the order written. A missing file
    // gives an empty list, and a damaged line throws, which fails the test.
    std::vector<nlohmann::json> journal_file() {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir / "notifications.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    // Matches a part of a line, so a test need not know the whole wording.
    bool logged(const std::string& part) {
        for (auto& l : eng::log_lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(NotificationsTest, ScheduleKeepsEverythingAndIsWrittenDown) {
    eng::Notifications n(clock, dir.string());
    const int id = reminder(n);
    EXPECT_NE(id, 0);
    ASSERT_EQ(n.pending().size(), 1u);
    const eng::Notification& p = n.pending()[0];
    EXPECT_EQ(p.id, id);
    EXPECT_EQ(p.title, "Daily Reward Ready");
    EXPECT_EQ(p.icon, "bell");
    EXPECT_EQ(p.icon_color, kBlue);
    EXPECT_FALSE(p.silent);
    // The delay of 86400 s is 24 h exactly: the distance may have shrunk a little by now, but may
    // not exceed it.
    EXPECT_EQ(p.due - clock.now() > std::chrono::hours(23), true);
    EXPECT_LE(p.due - clock.now(), std::chrono::hours(24));

    const auto lines = journal_file();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["op"], "schedule");
    EXPECT_EQ(lines[0]["id"], id);
    EXPECT_EQ(lines[0]["title"], "Daily Reward Ready");
    EXPECT_EQ(lines[0]["text"], "Click To Claim Your Daily Reward");
    EXPECT_EQ(lines[0]["due"], eng::iso8601(p.due));
    EXPECT_EQ(lines[0]["time"], eng::iso8601(clock.now()));
}

TEST_F(NotificationsTest, PendingOnesAndTheIdCountOutlastTheRun) {
    int first = 0, second = 0;
    {
        eng::Notifications n(clock, dir.string());
        first = reminder(n);
        second = reminder(n);
        n.cancel(second);
    }
    // The first service ended with its block, so all that this one knows comes from the directory.
    eng::Notifications again(clock, dir.string());
    ASSERT_EQ(again.pending().size(), 1u);
    EXPECT_EQ(again.pending()[0].id, first);
    EXPECT_EQ(again.pending()[0].text, "Click To Claim Your Daily Reward");
    EXPECT_EQ(again.pending()[0].icon_color, kBlue);
    // A cancelled id is never handed out again: the game may still hold it.
    const int third = reminder(again);
    // Only `first` is still pending, so a count rebuilt from the pending ids would hand out
    // `second` again; the count has to be saved by itself.
    EXPECT_GT(third, second);
}

TEST_F(NotificationsTest, CancelRemovesOnlyThatOneAndUnknownIdsAreIgnored) {
    eng::Notifications n(clock, "");
    const int a = reminder(n), b = reminder(n);
    // Neither id was ever given out: schedule() does not return 0 for a notification it took, and
    // b + 100 lies past the newest.
    n.cancel(0);
    n.cancel(b + 100);
    EXPECT_EQ(n.pending().size(), 2u);
    n.cancel(a);
    ASSERT_EQ(n.pending().size(), 1u);
    EXPECT_EQ(n.pending()[0].id, b);
    // Every cancel is written down, the ones that matched nothing too.
    ASSERT_EQ(n.journal().size(), 5u);
    // Entries 0 and 1 are the two schedules, and 2 to 4 the cancels in call order: 0, b + 100, a.
    // One that matched nothing has a null due time, while the last carries the title of what it
    // removed.
    EXPECT_EQ(n.journal()[2]["op"], "cancel");
    EXPECT_EQ(n.journal()[2]["id"], 0);
    EXPECT_TRUE(n.journal()[2]["due"].is_null());
    EXPECT_EQ(n.journal()[4]["title"], "Daily Reward Ready");
}

TEST_F(NotificationsTest, ANotificationIsShownOnceWhenItFallsDue) {
    eng::Notifications n(clock, dir.string());
    std::vector<int> shown;
    n.on_shown = [&](const eng::Notification& x) { shown.push_back(x.id); };
    const int soon = reminder(n, 3600), later = reminder(n, 86400);
    n.update();
    EXPECT_TRUE(shown.empty());
    // The clock moves by the delay itself, so reaching the due time is enough. The second update()
    // checks that the same notification is not shown twice.
    clock.advance(3600);
    n.update();
    n.update();
    EXPECT_EQ(shown, std::vector<int>{soon});
    EXPECT_TRUE(logged("Daily Reward Ready"));
    // Shown, it waits to be tapped: still there, and it can still be cancelled.
    EXPECT_EQ(n.pending().size(), 2u);
    n.cancel(soon);
    // The clock now stands 90000 s past the start, beyond the 86400 of `later`; `soon` was
    // cancelled and must not come up again.
    clock.advance(86400);
    n.update();
    EXPECT_EQ(shown, (std::vector<int>{soon, later}));
    EXPECT_EQ(journal_file().back()["op"], "show");
}

TEST_F(NotificationsTest, TappingOneMakesItTheLaunchNotificationUntilTheNextPause) {
    eng::Notifications n(clock, "");
    const int id = reminder(n);
    EXPECT_EQ(n.launch_notification(), nullptr);
    // A tap on an unknown id is refused and leaves nothing for update() to report.
    EXPECT_FALSE(n.open(id + 1));
    EXPECT_FALSE(n.update());
    // The clock has not moved, so the notification is opened before it was due or shown; a tap
    // does not depend on either.
    ASSERT_TRUE(n.open(id));
    ASSERT_NE(n.launch_notification(), nullptr);
    EXPECT_EQ(n.launch_notification()->id, id);
    EXPECT_TRUE(n.pending().empty());
    EXPECT_TRUE(n.update());   // the game comes back...
    EXPECT_FALSE(n.update());  // ...once
    n.app_paused();
    EXPECT_EQ(n.launch_notification(), nullptr);
}

TEST_F(NotificationsTest, AnUnreadableFileIsKeptAsideAndTheServiceStartsEmpty) {
    { std::ofstream(dir / "notifications.json") << "{ not json"; }
    // The file is read in the constructor, so the damaged one has to be written and closed before
    // this line.
    eng::Notifications n(clock, dir.string());
    EXPECT_TRUE(n.pending().empty());
    EXPECT_TRUE(logged("could not be read"));
    bool kept = false;
    // rfind() from position 0 asks whether the name starts so; what follows the prefix is left
    // open.
    for (auto& f : fs::directory_iterator(dir))
        kept |= f.path().filename().string().rfind("notifications.json.unreadable-", 0) == 0;
    EXPECT_TRUE(kept);
    // With nothing readable, the id count starts over at 1.
    EXPECT_EQ(reminder(n), 1);
}

TEST_F(NotificationsTest, ARecordOfTheWrongShapeIsSkippedAndTheRestKept) {
    {
        std::ofstream(dir / "notifications.json") << R"({"next_id": 9, "pending": [
            {"id": "x", "title": "a", "text": "b", "due": "2026-12-31T10:00:00Z"},
            {"id": 4, "title": "a", "text": "b", "due": "tomorrow"},
            {"id": 5, "title": "Keep", "text": "me", "due": "2027-01-01T10:00:00Z"}]})";
    }
    // The first record has text for an id and the second a due time that is no date. The third
    // lacks icon and colour, yet is kept.
    eng::Notifications n(clock, dir.string());
    ASSERT_EQ(n.pending().size(), 1u);
    EXPECT_EQ(n.pending()[0].title, "Keep");
    // The saved next_id holds although two records were dropped and the highest id kept is 5.
    EXPECT_EQ(reminder(n), 9);
}

// The engine owns one, tells the game when a tap brings it back, and forgets
// the launch notification when the game goes to the background.
struct PauseLog : eng::ComponentOf<PauseLog> {
    // One entry a call, in order; false means the game was resumed.
    std::vector<bool> calls;
    void on_app_pause(bool paused) override { calls.push_back(paused); }
};

// A full disk: the last good file stays whole (a write checked only before
// its flush once left it empty), and the next start finds what it held.
TEST_F(NotificationsTest, AWriteOnAFullDiskKeepsTheLastGoodFile) {
    // The work is done in a child with a 64 KiB disk mounted on `dir`. Its findings come back as
    // one string, compared below; no result at all means the test is skipped.
    const auto seen = in_child(
        [&] { return mount_small_disk(dir, 64 * 1024); },
        [&] {
            eng::clear_log_lines();
            std::string out;
            const auto file = [&] {
                std::ifstream in(dir / "notifications.json", std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(in), {});
            };
            {
                eng::Notifications n(clock, dir.string());
                // Saved while there is room: this is the good file that the next, failing save
                // must leave alone.
                reminder(n);
                const std::string before = file();
                fill_disk(dir);
                reminder(n, 600);
                out += std::string("file ") + (file() == before ? "unchanged" : "changed") + "\n";
                out +=
                    std::string("said ") +
                    (logged("notifications: cannot write " + (dir / "notifications.json").string())
                         ? "yes"
                         : "no") +
                    "\n";
            }
            // A temporary file left behind would add its name here and so spoil the comparison at
            // the end.
            for (auto& e : fs::directory_iterator(dir))
                if (e.path().extension() == ".part") out += "left " + e.path().filename().string();
            // A new service sees only the file, so it finds the first reminder and not the second,
            // which never reached the disk.
            out += "pending " +
                   std::to_string(eng::Notifications(clock, dir.string()).pending().size());
            return out;
        });
    if (!seen) GTEST_SKIP() << "no private mount can be made here";
    EXPECT_EQ(*seen, "file unchanged\nsaid yes\npending 1");
}

TEST(EngineNotificationsTest, ATapResumesTheGameOnTheNextFrame) {
    auto e = make_test_engine();
    PauseLog* log = e->scene.create("Listener")->add<PauseLog>();
    const int id = e->notifications.schedule(60, "t", "x", kBlue, "bell", false);
    e->notifications.open(id);
    // open() only notes the tap; the listener hears of it once frames run, and once only over the
    // two.
    EXPECT_TRUE(log->calls.empty());
    run_frames(*e, 2);
    EXPECT_EQ(log->calls, std::vector<bool>{false});
    EXPECT_EQ(eng::notifications().launch_notification()->id, id);
    e->set_app_paused(true);
    EXPECT_EQ(eng::notifications().launch_notification(), nullptr);
}

}  // namespace
