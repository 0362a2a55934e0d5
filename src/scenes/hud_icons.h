// The icons the HUD puts in its labels: Font Awesome code points, which the
// UI font carries merged in, as UTF-8.
#pragma once

namespace icon {

inline constexpr const char* pause = "\uf04c";
inline constexpr const char* play = "\uf04b";
inline constexpr const char* home = "\uf015";
inline constexpr const char* replay = "\uf01e";
inline constexpr const char* skip = "\uf051";
inline constexpr const char* grab = "\uf255";  // a closed hand
inline constexpr const char* jump = "\uf062";  // an arrow up
inline constexpr const char* bark = "\uf0a1";  // a bullhorn
inline constexpr const char* howl = "\uf186";  // the moon
inline constexpr const char* run = "\uf0e7";   // a bolt
inline constexpr const char* video = "\uf03d";
inline constexpr const char* camera = "\uf030";
inline constexpr const char* tick = "\uf00c";
inline constexpr const char* record = "\uf111";  // a filled circle

}  // namespace icon
