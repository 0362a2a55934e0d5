#include "scenes/captions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"
#include "progress/display.h"
#include "scenes/assets.h"
#include "scenes/common.h"

namespace {

const char* kCaptionsFile = "ui/captions.json";

// Letters, not bytes: a caption may hold any UTF-8.
size_t letters(const std::string& s) {
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// "[Coin] ×3" into `out`, whose room is kept from frame to frame.
void counted(const Captions::Shown& c, std::string& out) {
    out.assign(c.text);
    if (c.sounds < 2) return;
    char n[12];
    const auto end = std::to_chars(n, n + sizeof n, c.sounds).ptr;
    out.append(" \u00d7").append(n, end);
}

bool within(const eng::Object* o, const eng::Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// The stretches of [lo, hi] that none of `taken` covers, into `out`.
void free_spans(float lo, float hi, std::vector<Span>& taken, std::vector<Span>& out) {
    std::sort(taken.begin(), taken.end(), [](Span a, Span b) { return a.lo < b.lo; });
    out.clear();
    float at = lo;
    for (const Span& t : taken) {
        if (t.lo > at) out.push_back({at, std::min(t.lo, hi)});
        at = std::max(at, t.hi);
        if (at >= hi) break;
    }
    if (at < hi) out.push_back({at, hi});
}

}  // namespace

void Captions::on_update() {
    // Off, what plays is still followed, so that turning them on shows it.
    gather();
    lay_out(read_display().captions);
}

void Captions::gather() {
    const double now = eng::time().real_time;
    std::vector<std::pair<int, double>>& heard = heard_now_;
    heard.clear();
    counts_.clear();
    for (Shown& c : shown_) counts_.push_back(std::exchange(c.sounds, 0));
    for (const eng::Audio::Heard& h : eng::audio().heard()) {
        const auto w = words.find(h.clip);
        if (w == words.end()) continue;
        heard.emplace_back(h.voice, h.until);
        const bool fresh = std::find(voices_.begin(), voices_.end(), heard.back()) == voices_.end();
        auto c = std::find_if(shown_.begin(), shown_.end(),
                              [&](const Shown& s) { return s.text == w->second; });
        if (c == shown_.end()) {
            shown_.push_back({w->second, 0, now});
            c = shown_.end() - 1;
            ++changes_;
        }
        ++c->sounds;
        // A loop's end is not known; it shows until it stops.
        c->until = std::max(c->until, std::isinf(h.until) ? now + 1e-3 : h.until);
        if (fresh) c->until = std::max(c->until, now + double(look.min_seconds));
    }
    voices_.swap(heard);
    for (size_t i = 0; i < counts_.size(); ++i)
        if (counts_[i] != shown_[i].sounds) ++changes_;
    if (std::erase_if(shown_, [&](const Shown& c) { return c.sounds == 0 && c.until <= now; }))
        ++changes_;
}

namespace {

// Where a stack of lines sits: the bottom of the stack, its left edge and its
// width, in the captions' canvas units.
struct Seat {
    bool found = false;
    float bottom = 0, left = 0, width = 0;
};

// Sizes by the look, with a guess at the words' width (no font is measured).
struct Measure {
    const CaptionLook& look;
    float words(const std::string& t) const {
        return float(letters(t)) * look.font_size * look.char_width;
    }
    float natural(const std::string& t) const {
        return std::min(look.max_width, words(t) + 2 * look.padding);
    }
    float rows(const std::string& t, float width) const {
        return std::max(1.0f, std::ceil(words(t) / std::max(1.0f, width - 2 * look.padding)));
    }
    float band(std::span<const std::string> texts, float width) const {
        float h = 0;
        for (const std::string& t : texts) h += rows(t, width) * look.line_height + look.gap;
        return h;
    }
};

// From the bottom up: the first band with a gap wide enough, nearest the
// middle, for the lines at their own width or wrapped to the widest gap there;
// each step up clears the lowest of what was in the way. Only bands below the
// middle of the screen are tried, where the lines leave the dog in view.
// `across` and `free` are room kept from frame to frame.
Seat seat_for(std::span<const std::string> texts, const std::vector<eng::Box>& taken,
              eng::Vec2 extent, const Measure& size, std::vector<Span>& across,
              std::vector<Span>& free) {
    const float m = size.look.margin, middle = extent.x / 2;
    float widest = 0;
    for (const std::string& t : texts) widest = std::max(widest, size.natural(t));
    widest = std::min(widest, extent.x - 2 * m);
    // The spans free of `taken` in the band of `height` up from `bottom`,
    // and where the lowest thing in the band starts (below `bottom` when none).
    auto gaps = [&](float bottom, float height, float& above) {
        across.clear();
        above = bottom;
        float lowest = -1e9f;
        for (const eng::Box& b : taken)
            if (b.max.y > bottom - height && b.min.y < bottom) {
                across.push_back({b.min.x - m, b.max.x + m});
                lowest = std::max(lowest, b.min.y - m);
            }
        if (!across.empty()) above = lowest;
        free_spans(m, extent.x - m, across, free);
    };
    auto seat = [&](float w, float bottom) {
        Seat out;
        float best_off = 1e9f;
        for (const Span& s : free) {
            if (s.hi - s.lo < w) continue;
            const float at = std::clamp(middle - w / 2, s.lo, s.hi - w);
            if (const float off = std::abs(at + w / 2 - middle); off < best_off)
                best_off = off, out = {true, bottom, at, w};
        }
        return out;
    };
    for (float at = extent.y - m; at - size.band(texts, widest) > extent.y / 2;) {
        float above = at, ignored = 0;
        gaps(at, size.band(texts, widest), above);
        if (Seat s = seat(widest, at); s.found) return s;
        float room = 0;
        for (const Span& g : free) room = std::max(room, g.hi - g.lo);
        if (room >= size.look.min_width) {
            gaps(at, size.band(texts, room), ignored);
            if (Seat s = seat(room, at); s.found) return s;
        }
        if (above >= at) break;
        at = above;
    }
    return {};
}

}  // namespace

void Captions::lay_out(bool on) {
    const size_t count = on ? std::min(shown_.size(), lines.size()) : 0;
    auto show = [&](size_t n) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i] && lines[i]->active_self() != (i < n)) lines[i]->set_active(i < n);
    };
    if (count == 0) {
        show(0);
        laid_ = ~changes_;  // shown again, they are laid out again
        return;
    }
    const eng::Canvas* canvas = object()->get<eng::Canvas>();
    const eng::Vec2 ref = canvas ? canvas->reference_size : eng::Vec2(1920, 1080);
    const eng::Vec2 extent = eng::canvas_extent(ref);
    const float to_window = eng::canvas_to_window(ref);

    // What else shows in the lower half, where the lines may go, in this
    // canvas's units: the level's controls, a menu's buttons, an ad banner.
    // Backdrops that fill most of the screen do not count, nor a part inside
    // its parent's box (the joystick's knob moves about in it).
    taken_.clear();
    const eng::Object* root = object();
    auto box = [&](const eng::Object& o) {
        const eng::Box w = eng::window_box(o);
        return eng::Box{w.min / to_window, w.max / to_window};
    };
    object()->scene()->each_created<eng::Image>([&](eng::Image* img) {
        const eng::Object* o = img->object();
        if (!o->active_in_hierarchy() || !eng::ui_shown(*o) || within(o, root)) return;
        if (const auto* r = o->get<eng::UiRect>(); r && r->fill) return;
        if (img->color.a <= 0) return;
        const eng::Box b = box(*o);
        const eng::Vec2 size = b.max - b.min;
        if (size.x * size.y > 0.5f * extent.x * extent.y || b.max.y <= extent.y / 2) return;
        if (const eng::Object* p = o->parent(); p && p->get<eng::Image>()) {
            const eng::Box pb = box(*p);
            if (glm::all(glm::greaterThanEqual(b.min, pb.min)) &&
                glm::all(glm::lessThanEqual(b.max, pb.max)))
                return;
        }
        taken_.push_back(b);
    });
    // Laid out again only when what shows, or what is in its way, changed.
    auto same_box = [](const eng::Box& a, const eng::Box& b) {
        return a.min == b.min && a.max == b.max;
    };
    if (laid_ == changes_ && extent == extent_ &&
        std::equal(taken_.begin(), taken_.end(), was_taken_.begin(), was_taken_.end(), same_box))
        return;
    laid_ = changes_;
    extent_ = extent;
    was_taken_ = taken_;

    // The newest at the bottom. Where the screen has no room for them all,
    // the older ones wait; with no room even for one, the newest sits at the
    // bottom in the middle.
    const Measure size{look};
    if (texts_.size() < count) texts_.resize(count);
    for (size_t i = 0; i < count; ++i) counted(shown_[shown_.size() - 1 - i], texts_[i]);
    std::span<const std::string> texts(texts_.data(), count);
    Seat seat;
    for (; !texts.empty(); texts = texts.first(texts.size() - 1))
        if ((seat = seat_for(texts, taken_, extent, size, across_, free_)).found) break;
    if (!seat.found) {
        texts = std::span<const std::string>(texts_.data(), 1);
        const float w = std::min(size.natural(texts[0]), extent.x - 2 * look.margin);
        seat = {true, extent.y - look.margin, (extent.x - w) / 2, w};
    }

    show(texts.size());
    float y = seat.bottom;
    for (size_t i = 0; i < texts.size(); ++i) {
        eng::Object* line = lines[i].get();
        if (!line) continue;
        const float w = std::min(seat.width, size.natural(texts[i])),
                    h = size.rows(texts[i], seat.width) * look.line_height;
        y -= h;
        auto* r = line->get<eng::UiRect>();
        r->position = {seat.left + (seat.width - w) / 2, y};
        r->size = {w, h};
        if (eng::Object* label = line->find("Label")) {
            auto* lr = label->get<eng::UiRect>();
            lr->position = {look.padding, 0};
            lr->size = {w - 2 * look.padding, h};
            label->get<eng::Text>()->text = texts[i];
        }
        y -= look.gap;
    }
}

void build_captions(eng::Scene& s) {
    const std::optional<nlohmann::json> loaded =
        load_json_or_log(kCaptionsFile, "captions", "no captions are shown");
    if (!loaded) return;
    const nlohmann::json& j = *loaded;
    const DataReader r(kCaptionsFile, std::make_shared<std::vector<std::string>>());
    eng::Object* root = s.create("Captions");
    root->add<eng::Canvas>();
    auto* c = root->add<Captions>();
    const nlohmann::json sounds = j.value("sounds", nlohmann::json::object());
    for (auto it = sounds.begin(); sounds.is_object() && it != sounds.end(); ++it) {
        if (it.value().is_string() && !it.value().get<std::string>().empty())
            c->words[it.key()] = it.value().get<std::string>();
        else
            r.reject("sounds." + it.key(), "must be a text", "that sound gets no caption");
    }
    const nlohmann::json look = j.value("look", nlohmann::json::object());
    CaptionLook& l = c->look;
    const DataReader at = r.at("look");
    auto size = [&](const char* field, float& v, double lo, double hi) {
        v = float(at.within(at.get_float(look, field, v), field, {lo, hi}, v));
    };
    root->get<eng::Canvas>()->sort_order = at.get_int(look, "sort_order", l.sort_order);
    size("font_size", l.font_size, limits::font_size.min, limits::font_size.max);
    size("line_height", l.line_height, 8, 400);
    size("gap", l.gap, 0, 200);
    size("margin", l.margin, 0, 400);
    size("padding", l.padding, 0, 200);
    size("char_width", l.char_width, 0.1, 2);
    size("max_width", l.max_width, 100, 4000);
    size("min_width", l.min_width, 50, 4000);
    size("min_seconds", l.min_seconds, 0, 10);
    l.max_lines = int(
        at.within(at.get_int(look, "max_lines", l.max_lines), "max_lines", {1, 8}, l.max_lines));
    for (int i = 0; i < l.max_lines; ++i) {
        eng::Object* line = s.create("Caption" + std::to_string(i + 1), root);
        line->add<eng::UiRect>();
        auto* plate = line->add<eng::Image>();
        plate->sprite = "caption_plate";
        plate->raycast_target = false;  // taps pass through to what is under it
        eng::Text* t = make_label(s, line, "Label", "");
        t->object()->add<eng::UiRect>();
        t->font_size = l.font_size;
        line->set_active(false);
        c->lines.emplace_back(line);
    }
}
