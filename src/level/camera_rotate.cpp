/*
 * Sums keys and mouse into a signed turn count and applies it to the local rotation once a frame.
 */
#include "level/camera_rotate.h"

#include "engine/input.h"
#include "engine/object.h"
#include "engine/time.h"

void camerarotate::on_update() {
    const eng::Input& in = eng::input();
    const float mouse = in.axis("Mouse X");
    float turns = 0;
    if (in.key("a")) turns += 1;
    if (in.key("d")) turns -= 1;
    if (mouse > 0) turns += 1;
    if (mouse < 0) turns -= 1;
    if (turns == 0) return;
    // A held with a positive mouse makes turns 2, so a 0.02 s frame turns 2 * 90 * 0.02 = 3.6
    // degrees.
    const float degrees = turns * 90.0f * eng::delta_time();
    object()->set_local_rotation(object()->local_rotation() * eng::euler({0, degrees, 0}));
}
