#include "scenes/clip_library.h"

#include <map>

eng::Clip game_clip(const std::string& name) {
    static std::map<std::string, eng::Clip> clips;
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    // Placeholder sounds: the right length, no sound yet.
    const float seconds = name == "music" ? 8.0f : name == "complete" ? 1.5f : 0.4f;
    return clips[name] = eng::silent_clip(name, seconds);
}
