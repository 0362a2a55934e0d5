// Puts the ad placement components on the screens that a data file names:
//   {"placements": [{"screen": "DogShop",
//                    "component": "ExtraBigBannerRightEnableAndDisableScript",
//                    "show": true}, ...]}
// A bad entry is logged (file and field) and left out.
#pragma once

#include <string>

class UiLayout;

void place_ads(const UiLayout& ui, const std::string& file);
