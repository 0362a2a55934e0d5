/*
 * Turns a JSON list into components on existing menu screens, in file order. load_json_or_log
 * reads the file, UiLayout finds each screen by name, and a DataReader without a problems list
 * turns a wrong field into a DataError. That exception ends just its own entry, because the catch
 * sits inside the loop; an unusable file or list ends the whole call.
 */
#include "scenes/ad_placement_builder.h"

#include "engine/log.h"
#include "scenes/assets.h"
#include "scenes/ui_layout.h"
#include "services/ad_placements.h"

void place_ads(const UiLayout& ui, const std::string& file) {
    const std::optional<nlohmann::json> loaded =
        load_json_or_log(file, "ad placements", "no ads are placed on the screens");
    if (!loaded) return;
    const nlohmann::json& j = *loaded;
    const DataReader r{asset_path(file)};
    if (!j.contains("placements") || !j["placements"].is_array()) {
        eng::log("ad placements: " + r.file + ": field \"placements\" must be a list");
        return;
    }
    for (size_t i = 0; i < j["placements"].size(); ++i) {
        const nlohmann::json& p = j["placements"][i];
        const std::string where = "placements[" + std::to_string(i) + "]";
        try {
            // Checked first because `contains` is false on anything but an object: the reads below
            // would take their defaults and the log would blame a field.
            if (!p.is_object()) r.fail(where, "must be an object");
            const std::string screen = r.get_text(p, "screen", "");
            const std::string kind = r.get_text(p, "component", "");
            const bool show = r.get_bool(p, "show", false);
            eng::Object* o = ui.find(screen);
            if (!o) r.fail(where + ".screen", "names no screen of the menu: \"" + screen + "\"");
            if (kind == "ExtraBigBannerLeftEnableAndDisableScript")
                o->add<ExtraBigBannerLeftEnableAndDisableScript>()->ShowExtraBigBanner = show;
            else if (kind == "ExtraBigBannerRightEnableAndDisableScript")
                o->add<ExtraBigBannerRightEnableAndDisableScript>()->ShowExtraBigBanner = show;
            else if (kind == "ExtraBigBannerLeftDisableScript")
                o->add<ExtraBigBannerLeftDisableScript>();
            else if (kind == "PreLoadInterstitailEnableAndDisableScript1")
                o->add<PreLoadInterstitailEnableAndDisableScript1>();
            else
                r.fail(where + ".component", "is no ad placement: \"" + kind + "\"");
        } catch (const DataError& e) {
            eng::log(std::string("ad placements: ") + e.what() + "; left out");
        }
    }
}
