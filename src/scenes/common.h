// Pieces that several scenes share.
#pragma once

#include <string>

#include "engine/scene.h"
#include "engine/ui/text.h"

// The persistent sound manager with its three sources and the music loop.
// Every scene carries one; the first to load wins and plays on, and takes
// up the scene's `tune` (music.h) when it differs.
eng::Object* build_sound_manager(eng::Scene& s, const std::string& tune = "menu");

// An object with a text label, under `parent`.
eng::Text* make_label(eng::Scene& s, eng::Object* parent, const std::string& name,
                      const std::string& text);
