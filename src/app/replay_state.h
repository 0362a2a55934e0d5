// What a replay takes from the running game and gives back: the state a
// level scene starts from, the on-screen inputs, and how the run ended.
#pragma once

#include "app/replay_file.h"

namespace eng {
class Engine;
class Button;
class Joystick;
}  // namespace eng

// Taken just before the level scene `scene` is built.
ReplayStart capture_start(eng::Engine& e, int scene, unsigned long long seed);
// Taken once the level scene is built: the level and dog it plays, and the
// ad provider as the level begins (the old scene's teardown and the new
// one's build have had their say).
void capture_built(eng::Engine& e, ReplayStart& s);
// Puts an engine back where `s` was taken, ready to build the scene.
void restore_start(eng::Engine& e, const ReplayStart& s);
// Once the scene is built again.
void restore_built(eng::Engine& e, const ReplayStart& s);

// How many analytics events were logged so far.
size_t events_logged(eng::Engine& e);
// `events_before`: how many events were logged when the scene was built.
ReplayResult capture_result(eng::Engine& e, size_t events_before, long long frames);

std::vector<eng::Joystick*> scene_sticks(eng::Engine& e);
// "path#n": the n-th button with that path, so twins can be told apart.
std::string button_id(eng::Engine& e, const eng::Button& b);
eng::Button* find_button(eng::Engine& e, const std::string& id);
