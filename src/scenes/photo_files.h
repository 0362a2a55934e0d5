// Where photos go and how they are named: the player's pictures folder
// ($XDG_PICTURES_DIR, else the one the desktop set in user-dirs.dirs, else
// ~/Pictures) with a folder of the game's own, and one file a photo, named by
// the time it was taken, never written over another.
#pragma once

#include <ctime>
#include <map>
#include <string>
#include <string_view>

// The environment as far as it matters here; tests give their own.
using Environment = std::map<std::string, std::string>;
Environment photo_environment();

// The folder photos go to ("/home/ann/Pictures/Pawmont"); empty, with `why`
// set, when there is neither a pictures folder nor a home to find one in.
std::string photos_dir(const Environment& env, std::string& why);

// XDG_PICTURES_DIR as a user-dirs.dirs text sets it (`XDG_PICTURES_DIR=
// "$HOME/Pictures"`), with $HOME put in: a path only, never run through a
// shell. Empty when the text sets none, or one that is not an absolute path.
std::string user_dirs_pictures(std::string_view text, const std::string& home);

// Writes a photo's PNG bytes into `dir` (made if missing) as
// Pawmont-YYYYMMDD-HHMMSS.png in local time, -2, -3... on a clash. The path
// written, or empty with `why` set.
std::string save_photo(const std::string& dir, std::time_t taken, std::string_view png,
                       std::string& why);
