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
    bool captions = false;       // a caption for each sound that means something
    bool auto_turn = true;       // the camera comes round behind a moving dog
    bool toggle_run = false;     // the run key latches instead of being held
    bool high_contrast = false;  // the HUD's pills and rows on solid black
};

Display read_display();
