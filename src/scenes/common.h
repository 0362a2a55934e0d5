// Pieces that several scenes share.
#pragma once

#include <string>

#include "engine/scene.h"
#include "engine/ui/text.h"

// The persistent sound manager with its three sources and the music loop.
// Every scene carries one; the first to load wins and plays on.
eng::Object* build_sound_manager(eng::Scene& s);

// An object with a text label, under `parent`.
eng::Text* make_label(eng::Scene& s, eng::Object* parent, const std::string& name,
                      const std::string& text);
