// The player's dog: a capsule body with the locomotion controller, and the
// colliders and children that the level's components rely on:
//   the root, tagged "Animal", is the solid body;
//   child "PlayerCollider", tagged "Player", has the hit effect (child 0)
//   and the eat and heal effect (child 1);
//   child "AttackTrigger" breaks what it touches (Attack_Trigger);
//   child "PickupTrigger" is the pick-up volume, with "TetherAnchor" in it.
#pragma once

#include <string>

#include "engine/scene.h"

class Gameplay_Handler;

// Dog number `breed` of the dog selection, inactive, under `parent`.
eng::Object* build_dog(eng::Scene& s, eng::Object* parent, const std::string& name, int breed);
// What it looks like: every visible part under `model`. Swap this for nicer dogs.
void build_dog_model(eng::Scene& s, eng::Object* model, int breed);

// Hooks every dog's controller to the level's joystick and the attack
// volumes to the level's effect template.
void wire_dogs(Gameplay_Handler& gh, eng::Object* coinfx);
