// A switch over a UI subtree, apart from the objects' own active flags:
// while `shown` is off nothing in it is drawn, hit by taps or clicked by a
// key shortcut, but everything in it keeps running. A screen uses it to put
// controls away under a panel without fighting the game over who switches
// them on and off.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace eng {

class UiGroup final : public ComponentOf<UiGroup> {
  public:
    bool shown = true;
};

// False when `o` or one of its parents is in a group that is put away.
inline bool ui_shown(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (const UiGroup* g = p->get<UiGroup>(); g && g->enabled() && !g->shown) return false;
    return true;
}

}  // namespace eng
