// The game's sound clips by name ("bark", "coin", "break_1", ...). Each is
// made once and shared; a tune ("music-menu") only while something holds it.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/clip.h"

// The level-complete jingle is "complete_<chapter's tune>", in that tune's
// key; it takes the music this many decibels down while it plays.
inline constexpr float kJingleDuckDb = 8;

// Made by the synthesiser the first time it is asked for; a name with no
// sound of its own gets a short silence (and a log line).
eng::Clip game_clip(const std::string& name);
// Every name that has a sound of its own.
std::vector<std::string> game_clip_names();
// The effects heard in play (not the click, the jingle or the music): one
// loudness, so that none stands out of the mix or is lost in it.
std::vector<std::string> effect_clip_names();
