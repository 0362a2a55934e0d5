/*
 * Each update turns named keys into clicks on a Button, and two named axes into the tilt of a
 * Joystick on the same object.
 */
#include "engine/platform/keyboard_controls.h"

#include "engine/animal/joystick.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"

namespace eng {

void KeyShortcut::on_update() {
    bool held = false, down = false;
    for (const std::string& k : keys) held |= input().key(k), down |= input().key_down(k);
    down |= held && !was_held_;
    const bool up = !held && was_held_;
    // Stored before the early return below, so a key already held while the button is hidden makes
    // no new edge when it appears.
    was_held_ = held;
    Button* b = object()->get<Button>();
    if (!b || !ui_shown(*object())) return;
    if (down || (hold && up)) b->click();
}

void AxisStick::on_update() {
    Joystick* j = object()->get<Joystick>();
    if (!j) return;
    const Vec2 v(input().axis(horizontal), input().axis(vertical));
    if (v != Vec2(0)) {
        j->set_axis(stick_from_screen(*object()->scene(), v));
        pushing_ = true;
    } else if (pushing_) {
        j->release();
        pushing_ = false;
    }
}

}  // namespace eng
