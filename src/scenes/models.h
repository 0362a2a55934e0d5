// The game's characters and props, built from simple shapes. Each function
// adds child objects with mesh renderers under `parent` (which keeps its own
// placement, tag and components) and returns the model's root child.
// Models stand on their origin and face +z; sizes are in metres.
#pragma once

#include <string>

#include "engine/anim/clip.h"
#include "engine/render/particles.h"
#include "engine/scene.h"

// The clips of a rig, read once from assets/anim/<rig>.json: "dog", "person",
// "critter" (rats and cats) or "bird" (hens and swans).
std::shared_ptr<const eng::ClipSet> rig_clips(const std::string& rig);

// The four dogs in shop order: 0 beagle, 1 husky, 2 corgi, 3 shepherd.
// Other indices wrap round.
eng::Object* add_dog_model(eng::Scene& s, eng::Object* parent, int dog);
// The four owners in shop order: 0 Emma, 1 Oliver, 2 Grandpa Joe, 3 Mia.
eng::Object* add_owner_model(eng::Scene& s, eng::Object* parent, int owner);

// Pickups and level furniture.
eng::Object* add_coin_model(eng::Scene& s, eng::Object* parent);
eng::Object* add_bone_model(eng::Scene& s, eng::Object* parent);
eng::Object* add_food_model(eng::Scene& s, eng::Object* parent);
eng::Object* add_booster_model(eng::Scene& s, eng::Object* parent);
eng::Object* add_gate_model(eng::Scene& s, eng::Object* parent);
// Small creatures the dog can drag: "rat", "hen", "swan", "cat"; an unknown
// kind is an empty model.
eng::Object* add_creature_model(eng::Scene& s, eng::Object* parent, const std::string& kind);
// The rig (clip file) that poses a creature kind: "critter", "bird", or "".
std::string creature_rig(const std::string& kind);

// Particle effects: an object under `parent` with an emitter of this style.
eng::Object* add_effect(eng::Scene& s, eng::Object* parent, const std::string& name,
                        const eng::ParticleStyle& style);
eng::ParticleStyle hit_effect();      // a burst of sparks and dust
eng::ParticleStyle eat_effect();      // crumbs and little hearts while eating
eng::ParticleStyle booster_effect();  // a stream of bright energy while boosted
eng::ParticleStyle bark_effect();     // a ring of puffs fading out from the muzzle
eng::ParticleStyle coin_sparkle();    // a slow twinkle round a coin
