/*
 * Mirrors what the engine's LocalAds provider reports as showing onto UI objects, and does nothing
 * when the active provider is of another type. Each frame the banners are first matched to the
 * provider's list, one object per placement, then the full-screen ad is moved through its states:
 * wanted, open with a running clock, closed. Banners and the full-screen ad draw their content
 * from one shared rotation of creatives. build_house_ads has to run once for a scene, after the
 * objects named in "hold_while" exist, because it looks them up by name there and then.
 */
#include "scenes/house_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/render/ui_space.h"
#include "engine/services/ads.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "scenes/assets.h"
#include "scenes/common.h"
#include "scenes/ui_layout.h"

namespace {

const char* kFile = "ui/house_ads.json";
// Has static lifetime because next_ad hands it out by reference. The values follow the field order
// of HouseAd: title, line, icon, sprite.
const HouseAd kFallback{"Pawmont Simulator", "Thanks for playing!", "\uf1b0", "promo_1"};

// Where a provider's position sits on the canvas, as an anchor and a pivot.
eng::Vec2 corner_of(eng::BannerPosition p) {
    // The caller uses the one result as both anchor and pivot, so y 0 is the top edge and no
    // offset is needed: {1, 1} puts the banner's own bottom right corner on the canvas's bottom
    // right corner.
    switch (p) {
        case eng::BannerPosition::Top:
            return {0.5f, 0};
        case eng::BannerPosition::Bottom:
            return {0.5f, 1};
        case eng::BannerPosition::TopLeft:
            return {0, 0};
        case eng::BannerPosition::TopRight:
            return {1, 0};
        case eng::BannerPosition::BottomLeft:
            return {0, 1};
        case eng::BannerPosition::BottomRight:
            return {1, 1};
        case eng::BannerPosition::Center:
            break;
    }
    return {0.5f, 0.5f};
}

// Reuses a UiRect that is already there, so it can be called every frame. Anchor and pivot are
// left alone; a caller that needs them sets them on the returned rect.
eng::UiRect* place(eng::Object* o, eng::Vec2 at, eng::Vec2 size) {
    auto* r = o->get<eng::UiRect>() ? o->get<eng::UiRect>() : o->add<eng::UiRect>();
    r->position = at;
    r->size = size;
    return r;
}

eng::Text* label(eng::Scene& s, eng::Object* parent, const std::string& name, eng::Vec2 at,
                 eng::Vec2 size, float font_size) {
    // The text starts out empty; fill or the caller sets it later.
    eng::Text* t = make_label(s, parent, name, "");
    place(t->object(), at, size);
    t->font_size = font_size;
    return t;
}

// Lays a banner's icon, headline, line and "Ad" mark out for its shape: a
// strip puts the icon at its left end, a block puts it above the words.
void lay_out_banner(eng::Object& b, eng::Vec2 size) {
    const float w = size.x, h = size.y;
    // A 320 by 50 banner is a strip (320 >= 100): the icon takes 50 by 50 and the title starts at
    // x 50, 260 wide. A 300 by 250 one is a block (300 < 500): the icon spans y 25 to 125, the
    // title starts at y 130 and the line at y 180.
    const bool strip = w >= 2 * h;
    auto set = [&](const char* child, eng::Vec2 at, eng::Vec2 sz, float font) {
        eng::Object* c = b.find(child);
        // A child that is missing is skipped, and the font size only applies to one that carries a
        // Text.
        if (!c) return;
        place(c, at, sz);
        if (auto* t = c->get<eng::Text>()) t->font_size = font;
    };
    if (strip) {
        set("Icon", {0, 0}, {h, h}, h * 0.6f);
        set("Title", {h, h * 0.08f}, {w - h * 1.2f, h * 0.5f}, h * 0.34f);
        set("Line", {h, h * 0.56f}, {w - h * 1.2f, h * 0.36f}, h * 0.2f);
    } else {
        set("Icon", {0, h * 0.1f}, {w, h * 0.4f}, h * 0.3f);
        set("Title", {0, h * 0.52f}, {w, h * 0.18f}, h * 0.1f);
        set("Line", {w * 0.06f, h * 0.72f}, {w * 0.88f, h * 0.18f}, h * 0.06f);
    }
    // The clamp keeps the mark readable on thin banners and modest on tall ones: height 50 gives
    // 11, raised to 28, and height 250 gives 55, cut to 44.
    const float mark = std::clamp(h * 0.22f, 28.0f, 44.0f);
    set("AdMark", {8, 8}, {mark * 1.8f, mark}, mark * 0.62f);
}

// Null targets are skipped, so a layout may leave out some of these parts.
void fill(const HouseAd& ad, eng::Image* back, eng::Text* icon, eng::Text* title, eng::Text* line) {
    if (back) back->sprite = ad.sprite;
    if (icon) icon->text = ad.icon;
    if (title) title->text = ad.title;
    if (line) line->text = ad.line;
}

eng::Text* text_of(eng::Object& o, const char* child) {
    eng::Object* c = o.find(child);
    return c ? c->get<eng::Text>() : nullptr;
}

}  // namespace

// Steps through the creatives in order and wraps: with three, the calls give 0, 1, 2, 0. The empty
// check must come first, since the modulo would otherwise divide by zero. The reference points
// into `creatives`, so use it before that vector changes.
const HouseAd& HouseAds::next_ad() {
    if (creatives.empty()) return kFallback;
    return creatives[next_++ % creatives.size()];
}

// Returns the placement's existing object, or builds one when there is no entry or its Ref is
// empty. The child names made here are the ones lay_out_banner and sync_banners look up, so they
// have to change together. The labels have no size until lay_out_banner runs.
eng::Object* HouseAds::banner(const std::string& placement) {
    if (auto it = banners_.find(placement); it != banners_.end() && it->second)
        return it->second.get();
    eng::Scene& s = *object()->scene();
    eng::Object* b = s.create("AdBanner_" + placement, object());
    // Taps pass through, as they did past the provider's own banners: the
    // screens keep their controls clear of them instead.
    b->add<eng::Image>()->raycast_target = false;
    label(s, b, "Icon", {}, {}, 24);
    label(s, b, "Title", {}, {}, 24);
    label(s, b, "Line", {}, {}, 24);
    eng::Text* mark = label(s, b, "AdMark", {}, {}, 24);
    mark->text = "Ad";
    mark->object()->add<eng::Image>()->sprite = "hint";
    mark->object()->get<eng::Image>()->raycast_target = false;
    banners_[placement] = b;
    return b;
}

void HouseAds::sync_banners() {
    auto* local = dynamic_cast<eng::LocalAds*>(&eng::ads());
    if (!local) return;
    const eng::Canvas* c = object()->get<eng::Canvas>();
    const eng::Vec2 ref = c ? c->reference_size : eng::Vec2(1920, 1080);
    for (const auto& [placement, shown] : local->banners()) {
        // A placement seen for the first time gets false here, so its first showing counts as
        // coming up and gets laid out and filled.
        bool& was = was_visible_[placement];
        if (!shown.visible) {
            if (auto it = banners_.find(placement); it != banners_.end() && it->second)
                it->second->set_active(false);
            was = false;
            continue;
        }
        eng::Object* b = banner(placement);
        // The provider's banner units measure on the reference screen, so a
        // banner keeps its size however the canvas grows.
        const eng::Box box = eng::banner_box(shown.size, shown.pos, ref);
        // Only the box's size is used; the position stays zero because anchor and pivot already
        // put the banner in its corner.
        const eng::Vec2 size = box.max - box.min;
        eng::UiRect* r = place(b, {0, 0}, size);
        r->anchor = r->pivot = corner_of(shown.pos);
        if (!was) {
            // A banner that comes up again shows the next house ad.
            lay_out_banner(*b, size);
            fill(next_ad(), b->get<eng::Image>(), text_of(*b, "Icon"), text_of(*b, "Title"),
                 text_of(*b, "Line"));
        }
        b->set_active(true);
        was = true;
    }
}

void HouseAds::close_interstitial() {
    // Also makes a second call harmless: once closed the clock is -1, which is below a
    // closable_after of 2.
    if (open_for_ < closable_after) return;
    open_for_ = -1;
    if (interstitial) interstitial->set_active(false);
    // The provider is told as well, after our own state is already closed.
    if (auto* local = dynamic_cast<eng::LocalAds*>(&eng::ads())) local->close_interstitial();
}

void HouseAds::on_update() {
    // Must run before the loop below, since it switches every visible banner on and the loop then
    // hides them under an open ad. was_visible_ stays true meanwhile, so they return with the same
    // creative once the ad closes.
    sync_banners();
    // A full-screen ad covers the banners too.
    if (open_for_ >= 0)
        for (auto& [placement, b] : banners_)
            if (b) b->set_active(false);
    auto* local = dynamic_cast<eng::LocalAds*>(&eng::ads());
    if (!interstitial || !local) return;
    // An empty Ref in the list does not hold anything up.
    const bool held = std::any_of(hold_while.begin(), hold_while.end(),
                                  [](const auto& o) { return o && o->active_in_hierarchy(); });
    // It waits behind the loading screen and comes up on the screen after it.
    if (!held && local->take_interstitial() && open_for_ < 0) waiting_ = true;
    // Opening sets the clock to zero, which is what marks the ad as open from here on, and picks
    // the creative once for the whole showing.
    if (waiting_ && !held) {
        waiting_ = false;
        open_for_ = 0;
        fill(next_ad(), card ? card->get<eng::Image>() : nullptr, icon.get(), title.get(),
             line.get());
    }
    // An ad that is already open is hidden too while something holds it, and the return below
    // stops its clock, so it resumes with the same time left.
    interstitial->set_active(open_for_ >= 0 && !held);
    if (open_for_ < 0 || held) return;
    // Unscaled time keeps the countdown running when the game's time scale is zero.
    open_for_ += eng::time().unscaled_delta;
    const bool can_close = open_for_ >= closable_after;
    if (close) close->interactable = can_close;
    // Rounded up so that it never reads zero while closing is still barred: with closable_after 2,
    // 0.5 seconds shows "Close in 2" and 1.2 seconds shows "Close in 1".
    if (countdown)
        countdown->text =
            can_close ? "Thanks for watching!"
                      : "Close in " + std::to_string(int(std::ceil(closable_after - open_for_)));
}

// Failing to load the file or build its layout ends the call with no HouseAds component. A bad
// value after that is only logged: what was read before it stays, the rest keeps its defaults, and
// the parts are still wired up.
void build_house_ads(eng::Scene& s) {
    nlohmann::json j;
    try {
        j = load_json(kFile);
    } catch (const DataError& e) {
        eng::log(std::string("house ads: ") + e.what() + "; ads are not drawn");
        return;
    }
    UiLayout ui = UiLayout::build(s, j, asset_path(kFile));
    if (!ui.ok()) return;
    auto* h = ui.canvas()->add<HouseAds>();
    const DataReader r{asset_path(kFile)};
    try {
        h->closable_after = r.get_float(j, "closable_after", 2);
        for (const auto& c : j.value("creatives", nlohmann::json::array()))
            h->creatives.push_back({r.get_text(c, "title", ""), r.get_text(c, "line", ""),
                                    r.get_text(c, "icon", ""), r.get_text(c, "sprite", "panel")});
        // Entries that are not strings, or name no object in the scene, are dropped silently.
        for (const auto& n : j.value("hold_while", nlohmann::json::array()))
            if (n.is_string())
                if (eng::Object* o = s.find(n.get<std::string>())) h->hold_while.push_back(o);
    } catch (const DataError& e) {
        eng::log(std::string("house ads: ") + e.what());
    }
    // Parts the layout lacks are tolerated by on_update; without "AdInterstitial" only banners are
    // drawn.
    h->interstitial = ui.find("AdInterstitial");
    h->card = ui.find("AdCard");
    h->icon = ui.get<eng::Text>("AdIcon");
    h->title = ui.get<eng::Text>("AdTitle");
    h->line = ui.get<eng::Text>("AdLine");
    h->countdown = ui.get<eng::Text>("AdCountdown");
    h->close = ui.get<eng::Button>("AdClose");
    // The callback keeps a plain pointer to the component, so it must not be called after the
    // component is gone. Any other op gets an empty function.
    ui.bind([h](const std::string& op, const std::string&, eng::Object*) -> std::function<void()> {
        if (op == "HouseAds.close") return [h] { h->close_interstitial(); };
        return {};
    });
}
