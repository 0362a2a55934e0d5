/*
 * Turns the stored whole numbers into the units Display holds: percentages become factors, and 0
 * or 1 becomes a bool.
 */
#include "progress/display.h"

#include "progress/keys.h"

Display read_display() {
    using progress::read_within;
    // Filled by position, so this order must follow Display's fields; a stored UiScale of 125
    // gives 1.25.
    return {read_within(keys::GraphicsShadows, 0, 2),
            read_within(keys::FullScreen, 0, 1) == 1,
            float(read_within(keys::UiScale, 100, 150)) / 100,
            float(read_within(keys::CameraSensitivity, 25, 200)) / 100,
            read_within(keys::InvertCamera, 0, 1) == 1,
            read_within(keys::Captions, 0, 1) == 1,
            read_within(keys::CameraAutoTurn, 0, 1) == 1,
            read_within(keys::RunToggle, 0, 1) == 1,
            read_within(keys::HighContrast, 0, 1) == 1};
}
