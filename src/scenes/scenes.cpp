/*
 * Registers the start-up, menu and level scenes with the scene manager, each with a function that
 * builds it when called. Level scenes also carry a preparation, whose loader gathers the data
 * their build function takes.
 */
#include "scenes/scenes.h"

#include "scenes/captions.h"
#include "scenes/focus_marks.h"
#include "scenes/level_scene.h"
#include "scenes/menu_scene.h"
#include "scenes/startup_scene.h"

void register_scenes(eng::SceneManager& m) {
    m.add(0, "startup", [](eng::Scene& s, const std::shared_ptr<void>&) {
        build_startup_scene(s);
        mark_focus(s, "startup");
    });
    m.add(1, "menu", [](eng::Scene& s, const std::shared_ptr<void>&) {
        build_menu_scene(s);
        build_captions(s);
        mark_focus(s, "menu");
    });
    // One build function serves both chapters, as it captures nothing; the chapter reaches it only
    // through the data.
    for (int chapter = 0; chapter < kLevelScenes; ++chapter)
        m.add(
            kFirstLevelScene + chapter, chapter == 0 ? "house" : "joyland",
            [](eng::Scene& s, const std::shared_ptr<void>& data) {
                // The cast is unchecked, so `data` must really hold a LevelSceneData.
                build_level_scene(s, *std::static_pointer_cast<LevelSceneData>(data));
                build_captions(s);
                mark_focus(s, "level");
            },
            [chapter] {
                // The step lambda shares ownership of the loader, which keeps it alive after this
                // function returns.
                auto loader = std::make_shared<LevelSceneLoader>(chapter);
                return eng::SceneManager::Preparation{loader->data,
                                                      [loader] { return loader->step(); }};
            });
}
