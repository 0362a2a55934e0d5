/*
 * MouseToggle holds the wanted state and apply writes it to the cursor every frame, so a change
 * made elsewhere lasts only until the next update.
 */
#include "level/hide_mouse.h"

#include "engine/cursor.h"
#include "engine/input.h"

void HideMouse::on_start() {
    MouseToggle = true;
    apply();
}

void HideMouse::on_update() {
    if (eng::input().key_down("escape")) MouseToggle = !MouseToggle;
    apply();
}

void HideMouse::apply() {
    eng::Cursor& c = eng::cursor();
    if (MouseToggle) {
        c.lock = eng::CursorLock::Confined;
        c.visible = false;
    } else {
        c.lock = eng::CursorLock::None;
        c.visible = true;
    }
}
