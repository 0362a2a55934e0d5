/*
 * Connects the panel's buttons to store links and an interstitial ad.
 */
#include "menu/ingame_app.h"

#include "engine/engine.h"
#include "menu/menu_links.h"
#include "services/mediation_settings.h"

// The three link methods need at least three entries in `promoted`.
void ingame_app::app1() { eng::open_url(MenuLinks::promoted[0]); }
void ingame_app::app2() { eng::open_url(MenuLinks::promoted[1]); }
void ingame_app::app3() { eng::open_url(MenuLinks::promoted[2]); }

void ingame_app::ads() {
    // Preloading and showing must use the same ad unit id.
    eng::ads().preload_interstitial(MediationSettings::interOnSelectionAdUnitId);
    eng::ads().show_interstitial(MediationSettings::interOnSelectionAdUnitId);
}
