// The config files: one input read as the ads config and as the menu's links.
// Either is taken or turned away with a log line; nothing else may happen.
#include "menu/menu_links.h"
#include "services/mediation_settings.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OneInput run;
    const std::string dir = use_assets_copy();
    put_asset("config/ads.json", data, size);
    put_asset("config/links.json", data, size);
    MediationSettings::load(dir + "/config/ads.json");
    MenuLinks::load(dir + "/config/links.json");
    MenuLinks::reset();
    return 0;
}
