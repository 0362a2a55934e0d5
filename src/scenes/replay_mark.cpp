/*
 * Builds a canvas of its own with one fixed red label on it.
 */
#include "scenes/replay_mark.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "scenes/common.h"

void add_replay_mark(eng::Scene& s) {
    eng::Object* root = s.create("ReplayMark");
    root->add<eng::Canvas>()->sort_order = 100;  // above every panel
    eng::Text* t = make_label(s, root, "ReplayText", "Replay");
    t->font_size = 48;
    t->color = {1, 0.3f, 0.25f, 1};
    auto* r = t->object()->add<eng::UiRect>();
    // Anchor and pivot share a point, keeping the box centred across the canvas.
    r->anchor = r->pivot = {0.5f, 0};
    r->position = {0, 24};
    r->size = {300, 64};
}
