/*
 * Turns the menu's buttons into engine calls: an analytics event, a scene load, a page opened
 * outside the game or an ad. farm() and joyland() also store the chapter, 0 or 1, which the level
 * selection reads to pick whose progress to show. Apart from the reference to the dialog, the
 * handlers keep no state.
 */
#include "menu/main_menu_handler.h"

#include "engine/engine.h"
#include "menu/menu_links.h"
#include "progress/keys.h"
#include "services/mediation_settings.h"

void main_menu_handler::play() { eng::analytics().log_event("play_button_click"); }
void main_menu_handler::Storymode() { eng::analytics().log_event("story_mode_click"); }
void main_menu_handler::freemode() { eng::analytics().log_event("free_room_click"); }

void main_menu_handler::farm() {
    progress::write(keys::chapter, 0);
    eng::analytics().log_event("chapter_house_click");
}

void main_menu_handler::joyland() {
    progress::write(keys::chapter, 1);
    eng::analytics().log_event("chapter_joyland_click");
}

void main_menu_handler::yes() { eng::quit(); }
void main_menu_handler::back() { eng::scenes().load(1); }
void main_menu_handler::moregames() { eng::open_url(MenuLinks::moregames); }
void main_menu_handler::rateus() { eng::open_url(MenuLinks::rateus); }
void main_menu_handler::privacy() { eng::open_url(MenuLinks::privacy); }

void main_menu_handler::ad() {
    eng::ads().preload_interstitial(MediationSettings::interOnModeSelection);
    eng::ads().show_interstitial(MediationSettings::interOnModeSelection);
}

void main_menu_handler::on_update() {
    // With no dialog wired to `exit`, the key press is ignored.
    if (eng::input().key_down("escape") && exit) exit->set_active(true);
}
