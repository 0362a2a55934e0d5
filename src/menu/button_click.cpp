/*
 * Each button method passes its state name and start time to `PlayOnAll`, which forwards both to
 * the four animators in turn.
 */
#include "menu/button_click.h"

void ButtonClick::PlayOnAll(const char* state, float normalized_time) {
    // Layer -1: whichever layer holds the state.
    for (eng::Animator* a : {anim.get(), anim2.get(), anim3.get(), anim4.get()})
        a->play(state, -1, normalized_time);
}

void ButtonClick::Run() { PlayOnAll("Run", 3); }
// Starts at 0, so each press shows the idle animation from its beginning.
void ButtonClick::Idle() { PlayOnAll("Idle", 0); }
void ButtonClick::Sit() { PlayOnAll("Sit", 3); }
void ButtonClick::Walk() { PlayOnAll("Walk", 3); }
void ButtonClick::Eat() { PlayOnAll("Eat", 3); }
void ButtonClick::Sleep() { PlayOnAll("Sleep", 3); }
void ButtonClick::Barking() { PlayOnAll("Barking", 3); }
void ButtonClick::Play() { PlayOnAll("Play", 3); }
void ButtonClick::Jump() { PlayOnAll("Jump", 3); }
