/*
 * Puts rows of three star glyphs on the menu's level cards and the level-complete panel, and hands
 * them to components that hold both the earned and the unearned look. Objects are looked up by
 * name, so the names put together here must match the layout's. Rows start out in the unearned
 * look. On the menu a missing row skips just that card or chapter total; on the panel a missing
 * part skips the whole set-up.
 */
#include "scenes/star_looks.h"

#include <array>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/ui/rect.h"
#include "level/complete_stars.h"
#include "level/gameplay_handler.h"
#include "menu/card_stars.h"
#include "scenes/clip_library.h"
#include "scenes/common.h"
#include "scenes/data_limits.h"
#include "scenes/ui_layout.h"

namespace {

// Font Awesome's star, gold once earned; still to earn, its outline: dark on
// a level card's light blue, pale on the complete panel's dark blue.
constexpr StarLook kEarned{"\uf005", {1.0f, 0.83f, 0.25f, 1}};
constexpr StarLook kToEarnOnCard{"\uf006", {0.08f, 0.12f, 0.35f, 0.7f}};
constexpr StarLook kToEarnOnPanel{"\uf006", {1, 1, 1, 0.45f}};

// Three stars side by side across `row`'s box (laid out before), each as
// tall as the row.
std::array<eng::Ref<eng::Text>, 3> star_row(eng::Scene& s, eng::Object* row, const StarLook& look) {
    const eng::UiRect* box = row->get<eng::UiRect>();
    // Without a box the row counts as 240 by 80: each star then gets an 80-wide box, at x 0, 80 or
    // 160, and a font size of 72.
    const eng::Vec2 size = box ? box->size : eng::Vec2(240, 80);
    std::array<eng::Ref<eng::Text>, 3> stars;
    for (size_t i = 0; i < stars.size(); ++i) {
        eng::Text* t = make_label(s, row, "Star" + std::to_string(i + 1), look.glyph);
        t->font_size = size.y * 0.9f;
        t->color = look.colour;
        auto* r = t->object()->add<eng::UiRect>();
        r->position = {size.x / 3 * float(i), 0};
        r->size = {size.x / 3, size.y};
        stars[i] = t;
    }
    return stars;
}

}  // namespace

void build_card_stars(eng::Scene& s, const UiLayout& menu) {
    // The position in this list is the chapter number given to the components. With ch 0 and n 3
    // the names looked up are HouseLevel3, HouseLevel3Stars and HouseLock3.
    const char* const chapters[] = {"House", "Joyland"};
    for (int ch = 0; ch < 2; ++ch) {
        const std::string name = chapters[ch];
        for (int n = 1; n <= limits::levels_per_chapter; ++n) {
            const std::string level = name + "Level" + std::to_string(n);
            if (!menu.find(level)) continue;
            eng::Object* row = menu.find(level + "Stars");
            if (!row) continue;
            auto* c = row->add<LevelCardStars>();
            c->chapter = ch;
            c->level = n;
            c->lock = menu.find(name + "Lock" + std::to_string(n));
            c->earned = kEarned;
            c->unearned = kToEarnOnCard;
            c->stars = star_row(s, row, kToEarnOnCard);
        }
        if (!menu.find(name)) continue;
        eng::Object* sum = menu.find(name + "Stars");
        if (!sum) continue;
        auto* c = sum->add<ChapterStars>();
        c->chapter = ch;
        // The icon is optional; the chapter's total is set up without it.
        if (eng::Text* icon = menu.get<eng::Text>(name + "StarIcon")) {
            icon->text = kEarned.glyph;
            icon->color = kEarned.colour;
        }
        c->count = menu.get<eng::Text>(name + "StarCount");
    }
}

void build_complete_stars(eng::Scene& s, Gameplay_Handler& gh) {
    eng::Object* panel = gh.Levelcomplete.get();
    eng::Text* score = gh.completesoretxt.get();
    eng::Object* row = panel ? panel->find("StarRow") : nullptr;
    eng::Object* best = panel ? panel->find("NewBest") : nullptr;
    eng::Object* count = score ? score->object()->find("ScoreCountUp") : nullptr;
    // Checked before anything is added, so a panel lacking a part is left as it was. The count is
    // sought under the score's own object, not from the panel.
    if (!row || !best || !count || !best->get<eng::Text>() || !count->get<eng::Text>()) {
        eng::log("stars: the complete panel has no StarRow, NewBest or Score/ScoreCountUp");
        return;
    }
    auto* c = row->add<CompleteStars>();
    c->score = score;
    c->count = count->get<eng::Text>();  // placed as the panel shows
    c->count->set_enabled(false);
    c->new_best = best->get<eng::Text>();
    c->new_best->color = kEarned.colour;
    // Clip names count from 1 while the array counts from 0: sounds[0] gets star_1.
    for (size_t i = 0; i < c->sounds.size(); ++i)
        c->sounds[i] = game_clip("star_" + std::to_string(i + 1));
    c->earned = kEarned;
    c->unearned = kToEarnOnPanel;
    c->stars = star_row(s, row, kToEarnOnPanel);
}
