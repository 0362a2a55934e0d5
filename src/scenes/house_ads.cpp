#include "scenes/house_ads.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/services/ad_screens.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/screen.h"
#include "level/gameplay_handler.h"
#include "scenes/assets.h"
#include "scenes/ui_layout.h"

namespace {

const char* kAdsFile = "ui/house_ads.json";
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

// Lays a banner's icon, headline, line and "Ad" mark out for its shape: a
// strip puts the icon at its left end, a block puts it above the words.
void lay_out_banner(eng::Object& b, eng::Vec2 size) {
    const float w = size.x, h = size.y;
    const bool strip = w >= 2 * h;
    auto set = [&](const char* child, eng::Vec2 at, eng::Vec2 sz, float font) {
        eng::Object* c = b.find(child);
        if (!c) return;
        place(c, at, sz);
        if (auto* t = c->get<eng::Text>()) t->font_size = font;
    };
    const float mark = std::clamp(h * 0.22f, 28.0f, 44.0f);
    if (strip) {
        // The icon starts past the "Ad" mark, which sits at the strip's left end.
        const float x = mark * 1.8f + 16, words = w - x - h * 1.2f;
        set("AdMark", {8, (h - mark) / 2}, {mark * 1.8f, mark}, mark * 0.62f);
        set("Icon", {x, 0}, {h, h}, h * 0.6f);
        set("Title", {x + h, h * 0.08f}, {words, h * 0.5f}, h * 0.34f);
        set("Line", {x + h, h * 0.56f}, {words, h * 0.36f}, h * 0.2f);
        return;
    }
    set("AdMark", {8, 8}, {mark * 1.8f, mark}, mark * 0.62f);
    set("Icon", {0, h * 0.1f}, {w, h * 0.4f}, h * 0.3f);
    set("Title", {0, h * 0.52f}, {w, h * 0.18f}, h * 0.1f);
    // The line wraps to two rows rather than shrink to fit one.
    set("Line", {w * 0.06f, h * 0.7f}, {w * 0.88f, h * 0.22f}, h * 0.08f);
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

// The object of this name, shown or not (the screens to wait behind are
// usually hidden when the ads are built).
eng::Object* any_named(const eng::Scene& s, const std::string& name) {
    for (auto& r : s.roots()) {
        if (r->name == name) return r.get();
        if (eng::Object* o = r->find(name)) return o;
    }
    return nullptr;
}

std::string with_seconds(std::string format, float seconds) {
    const std::string n = std::to_string(int(std::ceil(std::max(seconds, 0.0f))));
    if (const size_t at = format.find("{}"); at != std::string::npos) format.replace(at, 2, n);
    return format;
}

// A level under a full-screen ad is paused, as the app would be under a
// real one; its end panels are left as they are.
void pause_level() {
    Gameplay_Handler* gh = Gameplay_Handler::_instance.get();
    if (!gh || !gh->Levelpause) return;
    for (const auto& panel : {gh->Levelcomplete, gh->Levelfailed})
        if (panel && panel->active_self()) return;
    gh->pause();
}

}  // namespace

// Steps through the creatives in order and wraps: with three, the calls give 0, 1, 2, 0. The empty
// check must come first, since the modulo would otherwise divide by zero. The reference points
// into `creatives`, so use it before that vector changes.
const HouseAd& HouseAds::next_ad() {
    if (creatives.empty()) return kFallback;
    return creatives[next_++ % creatives.size()];
}

eng::Object* HouseAds::banner(const std::string& placement) {
    if (auto it = banners_.find(placement); it != banners_.end() && it->second)
        return it->second.get();
    if (banner_layout.is_null()) return nullptr;
    // One row of a repeat names the banner after its placement.
    UiLayout ui = UiLayout::under(*object()->scene(), asset_path(kAdsFile),
                                  {{"banner", {{{"placement", placement}}}}});
    const nlohmann::json each = {{"repeat", "banner"}, {"elements", {banner_layout}}};
    ui.add(object(), {{"elements", {each}}});
    eng::Object* b = ui.find("AdBanner_" + placement);
    if (b) banners_[placement] = b;
    // A banner that cannot be built is said once, not at every frame.
    if (!b) banner_layout = nullptr;
    return b;
}

void HouseAds::on_enable() {
    if (eng::AdScreens* ads = eng::ads().screens())
        banners_changed_ = ads->banners_changed.connect([this] { sync_banners(); });
}

void HouseAds::on_disable() {
    eng::AdScreens* ads = eng::ads().screens();
    if (!ads) return;
    ads->banners_changed.disconnect(banners_changed_);
    banners_changed_ = 0;
    // A scene left under its interstitial takes it along: the provider must
    // not think it still covers the game.
    if (open_for_ >= 0 || waiting_) ads->close_interstitial();
    open_for_ = -1;
    waiting_ = false;
}

void HouseAds::sync_banners() {
    eng::AdScreens* ads = eng::ads().screens();
    if (!ads) return;
    const eng::Canvas* c = object()->get<eng::Canvas>();
    const eng::Vec2 ref = c ? c->reference_size : eng::Vec2(1920, 1080);
    // Service units follow the window's height, not the canvas: the player's
    // UI scale grows the game's controls, not the provider's banners.
    const eng::Vec2 extent = eng::canvas_extent(ref);
    const float unit = extent.y * banner_unit;
    for (const auto& [placement, shown] : ads->banners()) {
        bool& was = was_visible_[placement];
        if (!shown.visible || open_for_ >= 0) {
            // A full-screen ad covers the banners too.
            if (auto it = banners_.find(placement); it != banners_.end() && it->second)
                it->second->set_active(false);
            was = was && shown.visible;
            continue;
        }
        eng::Object* b = banner(placement);
        if (!b) continue;
        const float w = shown.size.smart || shown.size.width <= 0
                            ? extent.x
                            : std::min(extent.x, float(shown.size.width) * unit);
        const float h =
            std::min(extent.y, float(shown.size.height > 0 ? shown.size.height : 50) * unit);
        eng::UiRect* r = place(b, {0, 0}, {w, h});
        r->anchor = r->pivot = corner_of(shown.pos);
        lay_out_banner(*b, {w, h});
        if (!was)
            // A banner that comes up again shows the next house ad.
            fill(next_ad(), b->get<eng::Image>(), text_of(*b, "Icon"), text_of(*b, "Title"),
                 text_of(*b, "Line"));
        b->set_active(true);
        was = true;
    }
}

void HouseAds::show_interstitial() {
    waiting_ = false;
    open_for_ = 0;
    fill(next_ad(), card ? card->get<eng::Image>() : nullptr, icon.get(), title.get(), line.get());
    pause_level();
}

void HouseAds::close_interstitial() {
    if (open_for_ < closable_after) return;
    open_for_ = -1;
    if (interstitial) interstitial->set_active(false);
    if (eng::AdScreens* ads = eng::ads().screens()) ads->close_interstitial();
    sync_banners();
}

void HouseAds::close_video() {
    if (eng::AdScreens* ads = eng::ads().screens()) ads->close_rewarded();
    if (video) video->set_active(false);
}

void HouseAds::show_video(eng::AdScreens& ads) {
    if (!video) return;
    video->set_active(ads.showing_rewarded());
    // Only a shown countdown is written: a frame without the video makes no text.
    if (video_left && ads.showing_rewarded())
        video_left->text = with_seconds(video_countdown, ads.rewarded_left());
}

void HouseAds::on_update() {
    sync_banners();
    eng::AdScreens* ads = eng::ads().screens();
    if (!ads) return;
    show_video(*ads);
    if (!interstitial) return;
    const bool held = std::any_of(hold_while.begin(), hold_while.end(),
                                  [](const auto& o) { return o && o->active_in_hierarchy(); });
    // It waits behind the loading screen and comes up on the screen after it.
    if (!held && open_for_ < 0 && ads->take_interstitial()) waiting_ = true;
    if (waiting_ && !held) show_interstitial();
    interstitial->set_active(open_for_ >= 0);
    if (open_for_ < 0) return;
    sync_banners();
    open_for_ += eng::time().unscaled_delta;
    const bool can_close = open_for_ >= closable_after;
    if (!close) return;
    close->interactable = can_close;
    // Until it works the button shows, dimmed, how long it is still to wait.
    if (eng::Text* t = close->object()->get<eng::Text>())
        t->text = can_close ? close_label : with_seconds("{}", closable_after - open_for_);
}

void build_house_ads(eng::Scene& s) {
    const std::optional<nlohmann::json> loaded =
        load_json_or_log(kAdsFile, "house ads", "ads are not drawn");
    if (!loaded) return;
    const nlohmann::json& j = *loaded;
    UiLayout ui = UiLayout::build(s, j, asset_path(kAdsFile));
    if (!ui.ok()) return;
    auto* h = ui.canvas()->add<HouseAds>();
    const DataReader r{asset_path(kAdsFile)};
    try {
        h->closable_after = r.get_float(j, "closable_after", h->closable_after);
        if (const float per = r.get_float(j, "banner_units_per_height", 1 / h->banner_unit);
            per > 0)
            h->banner_unit = 1 / per;
        else
            eng::log("house ads: " + r.file +
                     ": \"banner_units_per_height\" must be above 0; kept " +
                     std::to_string(int(std::lround(1 / h->banner_unit))));
        h->video_countdown = r.get_text(j, "video_countdown", h->video_countdown);
        h->banner_layout = j.value("banner", nlohmann::json());
        if (h->banner_layout.is_null())
            eng::log("house ads: " + r.file + ": there is no \"banner\"; banners are not drawn");
        for (const auto& c : j.value("creatives", nlohmann::json::array()))
            h->creatives.push_back({r.get_text(c, "title", ""), r.get_text(c, "line", ""),
                                    r.get_text(c, "icon", ""), r.get_text(c, "sprite", "panel")});
        for (const auto& n : j.value("hold_while", nlohmann::json::array()))
            if (n.is_string())
                if (eng::Object* o = any_named(s, n.get<std::string>())) h->hold_while.push_back(o);
    } catch (const DataError& e) {
        eng::log(std::string("house ads: ") + e.what());
    }
    h->interstitial = ui.find("AdInterstitial");
    h->card = ui.find("AdCard");
    h->icon = ui.get<eng::Text>("AdIcon");
    h->title = ui.get<eng::Text>("AdTitle");
    h->line = ui.get<eng::Text>("AdLine");
    h->close = ui.get<eng::Button>("AdClose");
    if (eng::Text* t = ui.get<eng::Text>("AdClose")) h->close_label = t->text;
    h->video = ui.find("AdVideo");
    h->video_left = ui.get<eng::Text>("AdVideoLeft");
    ui.bind([h](const std::string& op, const std::string&, eng::Object*) -> std::function<void()> {
        if (op == "HouseAds.close") return [h] { h->close_interstitial(); };
        if (op == "HouseAds.close_video") return [h] { h->close_video(); };
        return {};
    });
}
