// Local notifications: reminders that the system shows after a delay, also
// while the game is closed, and the one the player tapped to bring it back.
//
// Pending notifications (scheduled, or shown and not yet tapped) are kept in
// notifications.json in the data directory, so they outlast the run. Every
// schedule, cancel, showing and tap is appended to notifications.jsonl as
// {"time", "op", "id", "title", "text", "due"}, op being "schedule", "cancel",
// "show" or "open". Times are the engine's wall clock.
//
// The desktop has no tray: a notification that falls due while the game runs
// is logged and handed to `on_shown`, where the window may draw it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/math.h"
#include "engine/services/jsonl.h"

namespace eng {

struct Notification {
    int id = 0;
    std::string title, text;
    Vec4 icon_color{1, 1, 1, 1};
    std::string icon;  // the small icon; the large one is the game's own
    bool silent = false;
    WallClock::TimePoint due;
    bool shown = false;  // fell due and waits to be tapped
};

class Notifications {
  public:
    // With an empty `dir` nothing is kept after the run.
    Notifications(const WallClock& clock, const std::string& dir);

    // Ids count up from 1 across runs, so 0 never names a notification.
    int schedule(double delay_seconds, const std::string& title, const std::string& text,
                 Vec4 icon_color, const std::string& icon, bool silent);
    // Removes it, shown or not. An id that matches nothing is ignored.
    void cancel(int id);
    // The notification through which the game last came to the foreground;
    // null when it started as usual or came back some other way.
    const Notification* launch_notification() const { return launch_ ? &*launch_ : nullptr; }

    // The player tapped notification `id` (shown or still pending): it goes,
    // becomes the launch notification, and the game comes to the foreground.
    // False, with a log line, when there is no such notification.
    bool open(int id);
    // The game went to the background; whatever brings it back says how.
    void app_paused() { launch_.reset(); }

    // Called by the engine at the start of each frame: shows what fell due.
    // True once after open(), for the engine to tell the game it came back.
    bool update();

    const std::vector<Notification>& pending() const { return pending_; }
    const std::deque<nlohmann::ordered_json>& journal() const { return journal_.lines(); }
    std::function<void(const Notification&)> on_shown;

  private:
    void record(const char* op, int id, const Notification* n);
    void load();
    void save() const;

    const WallClock& clock_;
    std::string path_;  // notifications.json; empty in memory
    JsonLines journal_;
    std::vector<Notification> pending_;
    std::optional<Notification> launch_;
    int next_id_ = 1;
    bool foreground_ = false;
};

Notifications& notifications();

}  // namespace eng
