#include "scenes/reward_looks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "progress/keys.h"

namespace {

// A card's tint and its labels' colour in each state: claimed ones quiet,
// today's bright, locked ones dark with light labels.
struct CardLook {
    eng::Vec4 card, text;
};
constexpr CardLook kClaimed{{0.74f, 0.84f, 0.74f, 1}, {0.12f, 0.26f, 0.12f, 1}};
constexpr CardLook kToday{{1, 0.86f, 0.42f, 1}, {0.28f, 0.16f, 0.06f, 1}};
constexpr CardLook kLocked{{0.36f, 0.4f, 0.54f, 1}, {0.94f, 0.95f, 1, 1}};

void set_text_colour(eng::Object& card, const std::string& name, eng::Vec4 c) {
    if (eng::Object* o = card.find(name))
        if (auto* t = o->get<eng::Text>()) t->color = c;
}

void set_active(eng::Object& card, const std::string& name, bool on) {
    if (eng::Object* o = card.find(name)) o->set_active(on);
}

float ease_out(float u) {
    u = std::clamp(u, 0.0f, 1.0f);
    return 1 - (1 - u) * (1 - u) * (1 - u);
}

eng::Object* piece(eng::Scene& s, eng::Object* parent, const std::string& name, eng::Vec2 size) {
    eng::Object* o = s.create(name, parent);
    auto* r = o->add<eng::UiRect>();
    r->size = size;
    r->pivot = {0.5f, 0.5f};
    o->set_active(false);
    return o;
}

void place(eng::Object& o, eng::Vec2 at, float size, float alpha) {
    auto* r = o.get<eng::UiRect>();
    r->position = at;
    r->size = {size, size};
    if (auto* im = o.get<eng::Image>()) im->color.a = alpha;
    if (auto* t = o.get<eng::Text>()) t->color.a = alpha, t->font_size = size * 0.8f;
}

}  // namespace

RewardCards::State RewardCards::state_of(int card_day, int ladder_day) {
    if (card_day < ladder_day) return State::Claimed;
    return card_day == ladder_day ? State::Today : State::Locked;
}

void RewardCards::on_update() {
    const int day = progress::read(keys::Day);
    if (day == shown_) return;
    shown_ = day;
    for (int i = 0; i < int(cards.size()); ++i) {
        eng::Object* card = cards[size_t(i)].get();
        if (!card) continue;
        const State st = state_of(i + 1, day);
        const CardLook& look = st == State::Claimed ? kClaimed
                               : st == State::Today ? kToday
                                                    : kLocked;
        if (auto* im = card->get<eng::Image>()) im->color = look.card;
        const std::string d = "Day" + std::to_string(i + 1);
        set_text_colour(*card, d + "Title", look.text);
        set_text_colour(*card, d + "Coins", look.text);
        set_active(*card, d + "Tick", st == State::Claimed);
        set_active(*card, d + "Lock", st == State::Locked);
    }
}

void RewardMoment::play(int amount, eng::Ref<eng::Object> from, eng::Ref<eng::Object> to) {
    amount_ = amount;
    from_ = from;
    to_ = to;
    t_ = 0;
    pose();
}

void RewardMoment::on_update() {
    if (t_ < 0) return;
    // Real time: a panel that stops the level's clock still gets its moment.
    t_ += eng::time().unscaled_delta;
    pose();
}

void RewardMoment::pose() {
    const bool on = t_ >= 0 && t_ < kSeconds && from_ && to_;
    // Measured each frame: the window, or the UI's scale, may change meanwhile.
    const eng::Vec2 from = on ? eng::ui_box(*from_).center() : eng::Vec2(0);
    const eng::Vec2 to = on ? eng::ui_box(*to_).center() : eng::Vec2(0);
    // A burst of stars out of where the reward was.
    for (int i = 0; i < kSparks; ++i) {
        eng::Object* o = sparks_[size_t(i)].get();
        if (!o) continue;
        const float u = t_ / 0.5f;
        o->set_active(on && u < 1);
        const float a = float(i) / float(kSparks) * 6.2831853f;
        const float r = 40 + 170 * ease_out(u);
        place(*o, from + r * eng::Vec2(std::cos(a), std::sin(a)), 60 - 28 * u, 1 - u);
    }
    // Coins one after another along an arc up and over to the pill. They
    // leave from just past the reward on the pill's side, with room for the
    // count under them, so neither lies over the reward being paid.
    eng::Vec2 start = from;
    if (on) {
        const eng::Box b = eng::ui_box(*from_);
        start.y = to.y < from.y ? b.min.y - kCountBelow - kCountHeight / 2 : b.max.y + 32;
    }
    const eng::Vec2 mid = (start + to) * 0.5f;
    const eng::Vec2 lift = mid + eng::Vec2(0, -std::max(160.0f, glm::length(to - start) * 0.3f));
    // Where a coin `u` (0 to 1) of the way along stands, easing in and out.
    const auto arc = [&](float u) {
        const float e = u * u * (3 - 2 * u);
        return (1 - e) * (1 - e) * start + 2 * (1 - e) * e * lift + e * e * to;
    };
    for (int i = 0; i < kCoins; ++i) {
        eng::Object* o = coins_[size_t(i)].get();
        if (!o) continue;
        const float u = (t_ - 0.1f - 0.07f * float(i)) / 0.7f;
        o->set_active(on && u > 0 && u < 1);
        place(*o, arc(std::clamp(u, 0.0f, 1.0f)), 64 - 20 * u, 1);
    }
    // "+N" rides just under the first coin to the pill, counting up on the
    // way, and fades there.
    if (eng::Text* t = count_.get()) {
        t->object()->set_active(on);
        const int shown = int(std::lround(float(amount_) * ease_out(t_ / 0.8f)));
        t->text = "+" + std::to_string(shown);
        const float fade = std::clamp((kSeconds - t_) / 0.3f, 0.0f, 1.0f);
        t->color = {1, 0.9f, 0.35f, fade};
        const eng::Vec2 lead = arc(std::clamp((t_ - 0.1f) / 0.7f, 0.0f, 1.0f));
        t->object()->get<eng::UiRect>()->position = lead + eng::Vec2(0, kCountBelow);
    }
    if (!on) t_ = -1;
}

eng::Object* build_reward_moment(eng::Scene& s) {
    eng::Object* root = s.create("RewardMoment");
    root->add<eng::Canvas>()->sort_order = 950;  // over every panel and ad
    auto* m = root->add<RewardMoment>();
    for (int i = 0; i < RewardMoment::kSparks; ++i) {
        eng::Object* o = piece(s, root, "Spark" + std::to_string(i), {44, 44});
        eng::Text* star = o->add<eng::Text>();
        star->text = "\uf005";  // a star
        star->color = {1, 0.85f, 0.3f, 1};
        m->sparks_[size_t(i)] = o;
    }
    for (int i = 0; i < RewardMoment::kCoins; ++i) {
        eng::Object* o = piece(s, root, "Coin" + std::to_string(i), {64, 64});
        auto* im = o->add<eng::Image>();
        im->sprite = "coin";
        im->raycast_target = false;
        m->coins_[size_t(i)] = o;
    }
    eng::Object* count = piece(s, root, "Count", {170, RewardMoment::kCountHeight});
    m->count_ = count->add<eng::Text>();
    m->count_->font_size = 60;
    return root;
}

void MomentOnShow::on_enable() {
    if (!moment || !from || !to) return;
    moment->play(amount, from, to);
}
