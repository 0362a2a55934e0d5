// The player's display and comfort settings, as stored (bad values read as
// the defaults, with a log line). The window applies them every frame, so a
// change shows at once.
#pragma once

struct Display {
    int shadows = 0;  // 0 the frame pacer decides, 1 on, 2 off
    bool fullscreen = false;
    float ui_scale = 1;    // 1 to 1.5
    float look_speed = 1;  // 0.25 to 2
    bool invert_look = false;
};

Display read_display();
