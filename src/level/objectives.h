// The objective step: the last step of each pass of the level controller's
// objective routine. It writes the three objective labels of the current
// chapter and level and starts completion once all three targets are met.
#pragma once

#include <string>

class Gameplay_Handler;
class Level_Manger;

// One objective kind: its label prefix, its counter and its target field.
struct ObjectiveKind {
    const char* prefix;
    int* counter;
    int Level_Manger::*target;
};

// The three kinds that level `level` of `chapter` asks for, or null when the
// pair has no row.
const ObjectiveKind* objectives_of(int chapter, int level);

// Writes the three objective labels ("Plant 0/3"); true when all three
// targets are met. The level shows them from its first frame on.
bool show_objectives(Gameplay_Handler& gh);
void objective_step(Gameplay_Handler& gh);
