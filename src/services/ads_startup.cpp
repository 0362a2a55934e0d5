#include "services/ads_startup.h"

#include "engine/scene_manager.h"
#include "engine/services/ads.h"
#include "services/mediation_settings.h"

void AdsStartup::on_start() {
    eng::ads().start(MediationSettings::applicationId, MediationSettings::userConsent);
    eng::scenes().load(1);
}
