// The loading screen: once shown, it waits one second of real time, loads
// the chosen chapter's level scene in the background and fills its bar with
// the load's progress until the level scene replaces the menu.
#pragma once

#include "engine/component.h"
#include "engine/ui/image.h"

class LoadingScreenAsyncScript : public eng::ComponentOf<LoadingScreenAsyncScript> {
  public:
    // The scene to load: 2 for chapter 0, 3 for chapter 1, else as the scene set it.
    int SceneIndex = 2;
    eng::Ref<eng::Image> fillImage;

    eng::Routine LoadAsynchronously(int sceneIndex);
    // The bar for a load progress: loading proper reports 0 to 0.9, so the
    // bar is full once it is over.
    static float bar_fill(float progress);

    void on_create() override;
    void on_start() override;
};
