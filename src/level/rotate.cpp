/*
 * Advances a stored angle, never reading the rotation back after start.
 */
#include "level/rotate.h"

#include "engine/object.h"
#include "engine/time.h"

void Rotate::on_start() { angle = object()->euler_angles(); }

void Rotate::on_update() {
    angle.y += 100.0f * eng::delta_time();
    object()->set_euler_angles(angle);
}
