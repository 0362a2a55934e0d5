// The game's scenes by build index: 0 start-up, 1 menu, 2 house, 3 joyland.
#pragma once

#include "engine/scene_manager.h"

// Each chapter has a level scene of its own: kFirstLevelScene + chapter.
inline constexpr int kFirstLevelScene = 2;
inline constexpr int kLevelScenes = 2;

constexpr bool is_level_scene(int index) {
    return index >= kFirstLevelScene && index < kFirstLevelScene + kLevelScenes;
}

void register_scenes(eng::SceneManager& scenes);
