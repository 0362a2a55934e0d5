// A look over the save when the game starts: every key the game keeps that
// holds a value of the wrong type, or one outside what the game ever stores,
// gets a log line naming it. Nothing is changed; the readers cope with what
// they find, and the player's progress stays as it was.
#pragma once

namespace eng {
class Settings;
}

// Returns how many stored values were reported.
int check_saved_values(const eng::Settings& s);
