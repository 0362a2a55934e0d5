/*
 * Alternates grab mode on each press, clearing `tongue` before letting go so the volume cannot
 * grab again.
 */
#include "level/pickup_handler.h"

#include "level/pickup_trigger.h"

void pickup_handler::button_attach() {
    if (!tongue) {
        tongue = true;
        return;
    }
    tongue = false;
    if (Pickup_trigger* pt = Pickup_trigger::instance.get()) pt->DetachFromParent();
}
