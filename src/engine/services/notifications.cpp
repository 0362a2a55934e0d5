/*
 * Keeps a list of timed notifications and mirrors it to a JSON file, so that a later run picks up
 * where this one ended. schedule(), cancel() and open() each change the list, journal the change
 * and then save; update() compares due times with the clock and marks what has come due. A shown
 * entry stays in the list until it is opened or cancelled. open() and update() share foreground_,
 * which carries the tap to the next frame.
 */
#include "engine/services/notifications.h"

#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/local_time.h"
#include "engine/log.h"
#include "engine/write_file.h"

namespace eng {

namespace {

// An empty result means no file: load() and save() both return at once for an empty path.
std::string in_dir(const std::string& dir, const char* file) {
    return dir.empty() ? "" : dir + "/" + file;
}

std::optional<WallClock::TimePoint> parse_iso8601(const std::string& s) {
    std::tm tm{};
    const char* end = strptime(s.c_str(), "%Y-%m-%dT%H:%M:%SZ", &tm);
    // strptime returns null on a mismatch, otherwise the first unread character, so text after the
    // Z is refused too. timegm then reads the fields as UTC, where mktime would apply the local
    // zone.
    if (!end || *end != '\0' || !within_years(tm)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

// The keys must match those from_json() reads, or saved entries are lost or fall back to defaults.
nlohmann::ordered_json to_json(const Notification& n) {
    const Vec4& c = n.icon_color;
    return {{"id", n.id},
            {"title", n.title},
            {"text", n.text},
            {"icon_color", {c.r, c.g, c.b, c.a}},
            {"icon", n.icon},
            {"silent", n.silent},
            {"due", iso8601(n.due)},
            {"shown", n.shown}};
}

// Throws nlohmann's type errors for a record of the wrong shape.
std::optional<Notification> from_json(const nlohmann::json& j) {
    Notification n;
    // id, title, text and due are required, and at() throws when one is missing; the other fields
    // have defaults. A colour without exactly four parts leaves the default white.
    n.id = j.at("id").get<int>();
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    const auto c = j.value("icon_color", std::vector<float>{1, 1, 1, 1});
    if (c.size() == 4) n.icon_color = {c[0], c[1], c[2], c[3]};
    n.icon = j.value("icon", std::string());
    n.silent = j.value("silent", false);
    n.shown = j.value("shown", false);
    const auto due = parse_iso8601(j.at("due").get<std::string>());
    if (!due || n.id <= 0) return std::nullopt;
    n.due = *due;
    return n;
}

}  // namespace

// The clock is held by reference and must outlive this object. load() uses both clock_ and path_,
// so it runs after they are set.
Notifications::Notifications(const WallClock& clock, const std::string& dir)
    : clock_(clock),
      path_(in_dir(dir, "notifications.json")),
      journal_(in_dir(dir, "notifications.jsonl")) {
    load();
}

void Notifications::load() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path_.empty() || !fs::exists(path_, ec)) return;
    std::ifstream in(path_);
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check handles together with a top level that is not an object.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        // Moved aside because the next save() would write over it. The clock count in the name
        // keeps earlier copies apart.
        const std::string aside =
            path_ + ".unreadable-" + std::to_string(clock_.now().time_since_epoch().count());
        fs::rename(path_, aside, ec);
        log("notifications: " + path_ + " could not be read; kept it as " + aside +
            " and started with no pending notifications");
        return;
    }
    for (const auto& r : j.value("pending", nlohmann::json::array())) {
        std::optional<Notification> n;
        try {
            n = from_json(r);
        } catch (const nlohmann::json::exception&) {
        }
        if (!n) {
            log("notifications: skipped an unreadable record in " + path_ + ": " +
                log_quote(r.dump()));
            continue;
        }
        pending_.push_back(*n);
        // Keeps new ids above the loaded ones: entries 3 and 7 with a stored next_id of 5 give 8.
        // The stored value matters when higher ids have already been cancelled or opened, as those
        // must not be handed out again.
        next_id_ = std::max(next_id_, n->id + 1);
    }
    if (j.contains("next_id") && j["next_id"].is_number_integer())
        next_id_ = std::max(next_id_, j["next_id"].get<int>());
}

void Notifications::save() const {
    if (path_.empty()) return;
    nlohmann::ordered_json j{{"next_id", next_id_}, {"pending", nlohmann::ordered_json::array()}};
    for (const Notification& n : pending_) j["pending"].push_back(to_json(n));
    // A write that fails (a full disk) leaves the last good file in place.
    std::string why;
    if (!write_file(path_, j.dump(2) + "\n", why))
        log("notifications: " + why + "; the file keeps its last saved state");
}

void Notifications::record(const char* op, int id, const Notification* n) {
    // Without a notification, as when cancelling an unknown id, the texts are empty and due is a
    // JSON null.
    journal_.append({{"time", iso8601(clock_.now())},
                     {"op", op},
                     {"id", id},
                     {"title", n ? n->title : ""},
                     {"text", n ? n->text : ""},
                     {"due", n ? nlohmann::ordered_json(iso8601(n->due)) : nullptr}});
}

int Notifications::schedule(double delay_seconds, const std::string& title, const std::string& text,
                            Vec4 icon_color, const std::string& icon, bool silent) {
    Notification n;
    n.id = next_id_++;
    n.title = title;
    n.text = text;
    n.icon_color = icon_color;
    n.icon = icon;
    n.silent = silent;
    // The cast keeps fractions of a second down to the clock's own tick. A delay of zero or less
    // is due at the next update().
    n.due = clock_.now() + std::chrono::duration_cast<WallClock::TimePoint::duration>(
                               std::chrono::duration<double>(delay_seconds));
    pending_.push_back(n);
    record("schedule", n.id, &n);
    save();
    return n.id;
}

void Notifications::cancel(int id) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [id](const Notification& n) { return n.id == id; });
    if (it == pending_.end()) {
        record("cancel", id, nullptr);
        return;
    }
    // Copied before the erase, which would leave the iterator invalid while the journal still
    // needs the texts.
    const Notification gone = *it;
    pending_.erase(it);
    record("cancel", id, &gone);
    save();
}

bool Notifications::open(int id) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [id](const Notification& n) { return n.id == id; });
    if (it == pending_.end()) {
        log("notifications: there is no notification " + std::to_string(id) + " to open");
        return false;
    }
    // app_paused() clears launch_, so a pause has to be reported before the tap that ends it.
    launch_ = *it;
    pending_.erase(it);
    record("open", id, &*launch_);
    save();
    foreground_ = true;
    return true;
}

bool Notifications::update() {
    const auto now = clock_.now();
    bool changed = false;
    // Indexed rather than iterated, because on_shown may call schedule() and make the vector
    // reallocate.
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].shown || pending_[i].due > now) continue;
        // Set before the callback and saved with the entry, so it is not shown again, even in a
        // later run.
        pending_[i].shown = true;
        changed = true;
        const Notification n = pending_[i];  // on_shown may schedule or cancel
        record("show", n.id, &n);
        log("notification " + std::to_string(n.id) + ": " + log_quote(n.title) + " - " +
            log_quote(n.text));
        if (on_shown) on_shown(n);
    }
    // One write covers everything shown in this pass.
    if (changed) save();
    const bool back = foreground_;
    // Cleared on reading, so one open() is reported by a single update().
    foreground_ = false;
    return back;
}

}  // namespace eng
