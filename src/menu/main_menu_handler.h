// The main menu's own behaviour: analytics on the mode and chapter buttons,
// the chapter choice (stored under "chapter" for the level selection, the
// loading screen and the level), the quit dialog on the back key, the outside
// links and an interstitial. Which panel each button opens is the scene's.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

class main_menu_handler : public eng::ComponentOf<main_menu_handler> {
  public:
    eng::Ref<eng::Object> exit;  // the quit dialog, shown on the back key

    void play();
    void Storymode();
    void freemode();
    void farm();     // the house chapter
    void joyland();  // the joyland chapter
    void yes();      // confirms the quit dialog
    void back();     // the menu afresh, without a loading screen
    void moregames();
    void rateus();
    void privacy();
    void ad();

    // The back key ("escape") shows the quit dialog; only its buttons hide it.
    void on_update() override;
};
