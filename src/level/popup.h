// The level's popup lines (combo, praise, remaining, "Hit Hard", ...): each
// label's animator has the state "ComboScoreAnim", restarted whenever the
// line gets a new text. While it plays the line swells in, floats up and
// fades out (ui_space.h), so each one is gone within kPopupSeconds.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui/text.h"

inline constexpr float kPopupSeconds = 1.4f;

void show_popup(eng::Text& label, const std::string& text);

// A live copy of a scene template (coins, effects): templates wait inactive
// in the scene, so the copy is switched on.
eng::Object* spawn_live(const eng::Object& tmpl, eng::Vec3 position, eng::Quat rotation);
