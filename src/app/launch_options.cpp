#include "app/launch_options.h"

#include <memory>

#include "engine/engine.h"
#include "engine/local_time.h"
#include "engine/log.h"
#include "progress/keys.h"
#include "scenes/scenes.h"

bool check_launch_options(const Options& o, std::string& error) {
    // Refused before the run rather than found missing after it.
    if (o.headless && !o.screenshot.empty()) {
        error =
            "--screenshot needs a window: a headless run draws nothing, so it would write "
            "no picture";
        return false;
    }
    if (o.clock.empty() || eng::parse_local(o.clock, kClockLayout)) return true;
    error =
        "--clock takes a local time such as 2026-12-31T23:50:00, not " + eng::log_quote(o.clock);
    return false;
}

void use_scene_chapter(int scene) {
    if (!is_level_scene(scene)) return;
    // Each chapter has its own level scene, and the level rules follow the
    // stored chapter: store the one this scene holds, as the menu's chapter
    // buttons do before they load it.
    const int chapter = scene - kFirstLevelScene;
    const int stored = progress::read(keys::chapter);
    if (stored == chapter) return;
    eng::log("launch: --scene " + std::to_string(scene) + " is the " +
             (chapter == 0 ? "house" : "joyland") + " chapter; the stored chapter was " +
             std::to_string(stored) + " and is now " + std::to_string(chapter));
    progress::write(keys::chapter, chapter);
}

void apply_launch_options(const Options& o, eng::Engine& e) {
    use_scene_chapter(o.scene);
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
