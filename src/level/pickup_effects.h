// Small steps that the level's pickups share.
#pragma once

#include "engine/audio/clip.h"
#include "engine/object.h"

class Gameplay_Handler;

// Stops the on-screen joystick: no tilt, knob back in the middle.
void stop_joystick(Gameplay_Handler& gh);
// Through the sound manager, when there is one.
void play_one_shot(const eng::Clip& clip);
// The same, heard from `at` in the level.
void play_one_shot(const eng::Clip& clip, eng::Vec3 at);
// A bone or booster after its touch: mesh hidden, box shape off, first child
// off. The object itself stays.
void spend(eng::Object& pickup);
