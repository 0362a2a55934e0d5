#include "app/launch_options.h"

#include <memory>

#include "engine/engine.h"
#include "engine/local_time.h"

bool check_launch_options(const Options& o, std::string& error) {
    if (o.clock.empty() || eng::parse_local(o.clock, kClockLayout)) return true;
    error = "--clock takes a local time such as 2026-12-31T23:50:00, not \"" + o.clock + "\"";
    return false;
}

void apply_launch_options(const Options& o, eng::Engine& e) {
    if (auto t = eng::parse_local(o.clock, kClockLayout)) e.clock.set(*t);
    if (o.from_notification < 0) return;
    // As on a phone whose menu waited in the background when the player
    // tapped the notification: the menu is up first, then the game comes back.
    const int id = o.from_notification;
    auto connection = std::make_shared<int>(0);
    *connection = e.scenes.loaded.connect([&e, id, connection](int index) {
        if (index != 1) return;
        e.scenes.loaded.disconnect(*connection);
        e.notifications.open(id);
    });
}
