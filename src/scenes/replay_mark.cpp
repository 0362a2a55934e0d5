#include "scenes/replay_mark.h"

#include <string>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "scenes/common.h"
#include "scenes/hud_icons.h"

void add_replay_mark(eng::Scene& s) {
    eng::Object* root = s.create("ReplayMark");
    root->add<eng::Canvas>()->sort_order = 100;  // above every panel
    // On a plate of its own in the bottom left corner, under the joystick:
    // clear of the clock, the popup lines and the panels' titles and buttons.
    eng::Text* t = make_label(s, root, "ReplayText", icon::record + std::string("  Replay"));
    t->font_size = 28;
    t->color = {1, 0.35f, 0.3f, 1};
    auto* plate = t->object()->add<eng::Image>();
    plate->sprite = "hud_pill";
    plate->raycast_target = false;
    auto* r = t->object()->add<eng::UiRect>();
    r->anchor = r->pivot = {0, 1};
    r->position = {24, -6};
    r->size = {170, 40};
}
