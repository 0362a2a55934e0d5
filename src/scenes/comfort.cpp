/*
 * Pushes the stored display settings into the cameras and run key.
 */
#include "scenes/comfort.h"

#include "progress/display.h"

void ComfortChoices::apply() {
    const Display d = read_display();
    for (auto& c : cameras)
        if (c) c->auto_turn = d.auto_turn;
    if (run) run->hold = !d.toggle_run;
}
