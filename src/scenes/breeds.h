// The four dogs and the four owners in shop order, with each one's name and
// look, from assets/characters/breeds.json. The shops, the level scenes and
// the models all read this one list. A file that cannot be used is logged and
// four plain dogs and owners ("Dog1", "Owner1"...) stand in.
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"

enum class Ears { Floppy, Pointed, Big };
enum class Tail { Long, Curled, Stub, Bushy };

struct DogBreed {
    std::string name;
    eng::Vec4 coat{0.6f, 0.4f, 0.2f, 1}, belly{0.95f, 0.93f, 0.9f, 1}, patch{0.2f, 0.15f, 0.1f, 1},
        ears_colour{0.5f, 0.3f, 0.15f, 1};
    float leg = 0.24f, body_len = 0.62f, body_h = 0.3f, head = 0.3f;
    Ears ears = Ears::Floppy;
    Tail tail = Tail::Long;
    bool saddle = false;  // a dark patch over the back
    // White feet and a white muzzle and chin, as a husky's mask.
    bool white_paws = false, white_muzzle = false;
};

struct OwnerLook {
    std::string name;
    eng::Vec4 skin{0.95f, 0.8f, 0.65f, 1}, hair{0.4f, 0.25f, 0.12f, 1}, top{0.3f, 0.5f, 0.8f, 1},
        legs{0.25f, 0.3f, 0.5f, 1}, shoes{0.2f, 0.2f, 0.2f, 1};
    bool long_hair = false, skirt = false, hat = false, old = false;
};

struct Breeds {
    std::vector<DogBreed> dogs;     // always four
    std::vector<OwnerLook> owners;  // always four
};

// Read from assets/<relative> each call.
Breeds read_breeds(const std::string& relative = "characters/breeds.json");
// The shipped file, read once.
const Breeds& breeds();
