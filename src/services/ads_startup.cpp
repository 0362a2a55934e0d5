/*
 * Settles the consent answer before the advertising service starts. A stored 1 or 2 goes straight
 * on; otherwise start-up waits for the panel to call Answer(), or takes a no when there is no
 * panel. Both routes end in start_service(), which reads userConsent, so that must be set first.
 */
#include "services/ads_startup.h"

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/services/ads.h"
#include "progress/keys.h"
#include "services/mediation_settings.h"

void AdsStartup::on_start() {
    const int answer = progress::read(keys::AdsConsent);
    if (answer == 1 || answer == 2) {
        MediationSettings::userConsent = answer == 1;
        start_service();
        return;
    }
    if (answer != 0)
        eng::log("ad consent: stored answer " + std::to_string(answer) +
                 " is not one we give; asking again");
    if (consentPanel)
        consentPanel->set_active(true);
    else
        Answer(false);  // no way to ask: no personalised ads
}

void AdsStartup::Answer(bool consent) {
    // Stored as 1 or 2 because 0 stands for not answered yet.
    progress::write(keys::AdsConsent, consent ? 1 : 2);
    MediationSettings::userConsent = consent;
    if (consentPanel) consentPanel->set_active(false);
    start_service();
}

void AdsStartup::start_service() {
    eng::ads().start(MediationSettings::applicationId, MediationSettings::userConsent);
    eng::scenes().load(1);
}
