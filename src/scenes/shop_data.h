// The entries of the two shops: four dogs and four owners, each with a name
// and a price in coins. The names are the breeds file's
// (assets/characters/breeds.json), so the dog a player buys is the model the
// level shows; the prices come from assets/menu/shops.json. A price list that
// cannot be used is logged and the built-in prices stand in for that shop.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

struct ShopEntry {
    std::string name;
    int price = 0;
};

std::vector<ShopEntry> load_dog_shop();
std::vector<ShopEntry> load_owner_shop();

// Where the dog shop shows its dog ("dog_stage" of assets/menu/shops.json):
// the spot it stands on and how much larger than in a level it is drawn, so
// that it is the screen's subject, above its price; and where it stands, to
// scale, beside the owner in the owner shop.
struct DogStage {
    eng::Vec3 at{0, 0, 3};
    float scale = 1;
    eng::Vec3 beside_owner{0, 0, 3};
};
DogStage load_dog_stage();
