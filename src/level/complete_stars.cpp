/*
 * Plays the result show from one clock, t_, which on_enable sets to zero along with the labels.
 * on_update first runs the count-up, then uses the time since its end to fill the stars and shrink
 * them into place. The count and score labels swap by being enabled in turn, and on_disable
 * restores the score if the panel closes early.
 */
#include "level/complete_stars.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_manager.h"
#include "engine/time.h"
#include "engine/ui/rect.h"

void CompleteStars::on_enable() {
    LevelStars* level = LevelStars::playing();
    run_ = level ? level->record() : LevelStars::Run{};
    t_ = 0;
    filled_ = 0;
    counted_ = false;
    for (auto& s : stars)
        if (s) {
            // Taken once only: pop changes font_size, so a later reading could catch a star still
            // enlarged.
            if (star_size_ == 0) star_size_ = s->font_size;
            s->text = unearned.glyph;
            s->color = unearned.colour;
            s->font_size = star_size_;
        }
    if (new_best) {
        if (best_size_ == 0) best_size_ = new_best->font_size;
        new_best->object()->set_active(false);
    }
    if (count && score) {
        // The count stands in the score label's box, kept a little inside
        // it: the caption beside it reaches just into that box.
        const auto* from = score->object()->get<eng::UiRect>();
        if (auto* to = count->object()->get<eng::UiRect>(); to && from) {
            to->position = {kInset, 0};
            to->size = from->size - eng::Vec2(2 * kInset, 0);
        }
        count->font_size = score->font_size;
        count->color = score->color;
        count->text = "0";
        count->set_enabled(true);
        score->set_enabled(false);
    }
}

void CompleteStars::on_disable() {
    if (score) score->set_enabled(true);
    if (count) count->set_enabled(false);
}

// At size 24 the label starts at 33.6, is 26.4 halfway through (0.4 * 0.25 = 0.1 extra) and ends
// at 24.
void CompleteStars::pop(eng::Text& t, float size, float since) const {
    const float k = std::clamp(since / kPopSeconds, 0.0f, 1.0f);
    t.font_size = size * (1 + kPop * (1 - k) * (1 - k));
}

void CompleteStars::on_update() {
    t_ += eng::time().unscaled_delta;
    if (!counted_) {
        // Quick at first, slowing into the score.
        const float k = std::min(t_ / kCountSeconds, 1.0f);
        // Halfway through, k = 0.5 gives 0.75, so a score of 200 shows 150.
        const float eased = 1 - (1 - k) * (1 - k);
        if (count) count->text = std::to_string(std::lround(float(run_.score) * eased));
        if (k < 1) return;
        counted_ = true;
        if (score) score->set_enabled(true);
        if (count) count->set_enabled(false);
        if (new_best && run_.record.new_best) new_best->object()->set_active(true);
    }
    const float after = t_ - kCountSeconds;
    if (new_best && run_.record.new_best) pop(*new_best, best_size_, after);
    // A loop, so one long frame can fill several stars. They fall due 0.4, 0.8 and 1.2 s after the
    // count ends.
    while (filled_ < std::min(run_.stars, int(stars.size())) &&
           after >= kStarGap * float(filled_ + 1)) {
        if (eng::Text* s = stars[size_t(filled_)].get()) {
            s->text = earned.glyph;
            s->color = earned.colour;
        }
        if (SoundManager* sm = SoundManager::Instance.get())
            sm->PlayOneShot(sounds[size_t(filled_)]);
        ++filled_;
    }
    // Each pop is timed from when its star was due, not from the frame that filled it.
    for (int i = 0; i < filled_; ++i)
        if (eng::Text* s = stars[size_t(i)].get())
            pop(*s, star_size_, after - kStarGap * float(i + 1));
}
