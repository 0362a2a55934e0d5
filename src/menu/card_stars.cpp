/*
 * Enabling a card reads the stored stars and redraws it; a level card then checks its lock every
 * frame, so its stars appear once the lock goes.
 */
#include "menu/card_stars.h"

#include <string>

void LevelCardStars::on_enable() {
    const int n = progress::stars_of(chapter, level);
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) {
            const StarLook& look = int(i) < n ? earned : unearned;
            stars[i]->text = look.glyph;
            stars[i]->color = look.colour;
        }
    // Matches neither 0 nor 1, so the call below sets every label's active state afresh.
    shown_ = -1;
    on_update();
}

void LevelCardStars::on_update() {
    const int show = !(lock && lock->active_self());
    if (show == shown_) return;
    shown_ = show;
    for (auto& s : stars)
        if (s) s->object()->set_active(show);
}

void ChapterStars::on_enable() {
    if (count)
        count->text = std::to_string(progress::chapter_stars(chapter)) + "/" +
                      std::to_string(5 * progress::kMaxStars);
}
