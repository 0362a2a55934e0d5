#include "engine/render/ui_painter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/animal/joystick.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/platform/desktop_input.h"
#include "engine/render/camera.h"
#include "engine/render/imgui_gl.h"
#include "engine/render/sprite_styles.h"
#include "engine/render/ui_fonts.h"
#include "engine/render/ui_space.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/screen.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_group.h"

namespace eng {
namespace {

const Vec2 kScreen{1920, 1080};  // elements outside any canvas measure from this

ImU32 rgba(Vec4 c, float alpha = 1) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

ImVec2 im(Vec2 v) { return {v.x, v.y}; }

PopupLook pop_of(const Object& o, const std::string& swell) {
    const Animator* a = o.get<Animator>();
    if (!a || swell.empty()) return {};
    for (size_t l = 0; l < a->layers.size(); ++l)
        if (a->state(int(l)) == swell) return popup_look(a->normalized_time(int(l)));
    return {};
}

// The canvases to draw, lowest sort order first; a root with UI elements but
// no canvas is drawn as if it were one of the plain screen size.
struct Layer {
    const Object* root;
    Vec2 reference;
    int order;
};

// Only what is switched on counts: a level holds thousands of inactive
// pieces waiting for their object to break.
bool has_ui(const Object& o) {
    if (o.get<Text>() || o.get<Image>() || o.get<Button>() || o.get<Slider>()) return true;
    for (size_t i = 0; i < o.child_count(); ++i) {
        const Object& c = *o.child(i);
        if (c.active_self() && !c.get<Canvas>() && has_ui(c)) return true;
    }
    return false;
}

std::vector<Layer> layers_of(const Scene& s) {
    std::vector<Layer> out;
    for (Canvas* c : s.find_all_final<Canvas>())
        if (c->active_and_enabled()) out.push_back({c->object(), c->reference_size, c->sort_order});
    for (Object* r : ui_roots(s))
        if (r->active_self() && !r->get<Canvas>() && has_ui(*r)) out.push_back({r, kScreen, -1000});
    std::stable_sort(out.begin(), out.end(),
                     [](const Layer& a, const Layer& b) { return a.order < b.order; });
    return out;
}

}  // namespace

struct UiPainter::Impl {
    std::unique_ptr<ImGuiGl> gl;
    ImFont* font = nullptr;
    Ref<Object> pressed;  // the control the pointer went down on
    Ref<Object> hovered;
    Ref<Joystick> stick;  // the on-screen joystick being held
    Vec2 window{1280, 720};

    ImFont* f() const { return font ? font : ImGui::GetFont(); }

    // Text centred in its box, wrapped to its width, with a dark outline so
    // that it reads over any scene.
    void text(ImDrawList* dl, const ScreenFit& fit, const Box& box, const std::string& s,
              Vec4 color, float font_size, float pop) {
        if (s.empty() || color.a <= 0) return;
        const float size = font_size * fit.scale * pop;
        const float wrap = (box.max.x - box.min.x) * fit.scale * pop;
        const ImVec2 ext = f()->CalcTextSizeA(size, FLT_MAX, wrap > 0 ? wrap : 0, s.c_str());
        const Vec2 c = fit.to_screen(box.center());
        const ImVec2 at(c.x - ext.x / 2, c.y - ext.y / 2);
        const ImU32 shade = rgba({0, 0, 0, 0.75f}, color.a);
        const float o = std::max(1.0f, size / 16);
        // A drop shadow down and to the right reads over any scene, at a fifth
        // of the cost of a full outline.
        dl->AddText(f(), size, ImVec2(at.x + o, at.y + o), shade, s.c_str(), nullptr, wrap);
        dl->AddText(f(), size, at, rgba(color), s.c_str(), nullptr, wrap);
    }

    // One shape of a look, without its bar logic: a disc, or a rounded box
    // whose gradient is laid in bands so the corners stay round.
    void shape(ImDrawList* dl, Vec2 a, Vec2 b, const SpriteStyle& st, Vec4 tint, float scale) {
        const Vec4 top = st.top * tint, bottom = st.bottom * tint;
        const Vec4 border = st.border * Vec4(1, 1, 1, tint.a);
        const float bw = st.border_width * scale;
        if (st.edge > 0) {
            // Four bands from the edges inwards, the side ones between the
            // top and bottom ones, each fading to nothing.
            const float d = std::min(b.x - a.x, b.y - a.y) * st.edge;
            const ImU32 t = rgba(top), bo = rgba(bottom);
            const ImU32 t0 = rgba(Vec4(Vec3(top), 0)), b0 = rgba(Vec4(Vec3(bottom), 0));
            dl->AddRectFilledMultiColor(im(a), ImVec2(b.x, a.y + d), t, t, t0, t0);
            dl->AddRectFilledMultiColor(ImVec2(a.x, b.y - d), im(b), b0, b0, bo, bo);
            dl->AddRectFilledMultiColor(ImVec2(a.x, a.y + d), ImVec2(a.x + d, b.y - d), t, t0, b0,
                                        bo);
            dl->AddRectFilledMultiColor(ImVec2(b.x - d, a.y + d), ImVec2(b.x, b.y - d), t0, t, bo,
                                        b0);
            return;
        }
        if (st.circle) {
            const ImVec2 c((a.x + b.x) / 2, (a.y + b.y) / 2);
            const float r = std::min(b.x - a.x, b.y - a.y) / 2;
            dl->AddCircleFilled(c, r, rgba(bottom), 32);
            dl->AddCircleFilled(ImVec2(c.x, c.y - r * 0.1f), r * 0.84f, rgba(top), 32);
            if (bw > 0 && border.a > 0) dl->AddCircle(c, r - bw / 2, rgba(border), 32, bw);
            return;
        }
        const float round = std::min(b.y - a.y, b.x - a.x) * std::clamp(st.rounding, 0.0f, 0.5f);
        if (top == bottom) {
            dl->AddRectFilled(im(a), im(b), rgba(top), round);
        } else {
            // One rounded shape, its colours laid on by height afterwards, so
            // the corners stay round and it costs one draw.
            const int first = dl->VtxBuffer.Size;
            dl->AddRectFilled(im(a), im(b), rgba(glm::mix(top, bottom, 0.5f)), round);
            ImGui::ShadeVertsLinearColorGradientKeepAlpha(
                dl, first, dl->VtxBuffer.Size, im(a), ImVec2(a.x, b.y), rgba(top), rgba(bottom));
        }
        if (bw > 0 && border.a > 0)
            dl->AddRect(ImVec2(a.x + bw / 2, a.y + bw / 2), ImVec2(b.x - bw / 2, b.y - bw / 2),
                        rgba(border), std::max(0.0f, round - bw / 2), 0, bw);
    }

    // An image's look at its fill: below 1 it is a bar filling from the left
    // over a darker track of the same shape.
    void look(ImDrawList* dl, Vec2 a, Vec2 b, const SpriteStyle& st, Vec4 tint, float scale,
              float fill = 1) {
        if (fill >= 1) {
            shape(dl, a, b, st, tint, scale);
            return;
        }
        SpriteStyle track = st;
        track.top = track.bottom = {0, 0, 0, 0.45f};
        track.border_width = 0;
        shape(dl, a, b, track, {1, 1, 1, tint.a}, scale);
        if (fill <= 0) return;
        dl->PushClipRect(im(a), ImVec2(a.x + (b.x - a.x) * fill, b.y), true);
        shape(dl, a, b, st, tint, scale);
        dl->PopClipRect();
    }

    // A sprite's registered look, or a plain one in the image's colour.
    static SpriteStyle style_of(const std::string& sprite) {
        if (const SpriteStyle* st = sprite_style(sprite)) return *st;
        SpriteStyle plain;
        plain.rounding = 0.12f;
        return plain;
    }

    void element(ImDrawList* dl, const ScreenFit& fit, const Object& o) {
        if (!o.active_self() || !ui_shown(o)) return;
        Box box = ui_box(o);
        // A joystick's knob (its first child) sits where the stick points.
        if (const Object* p = o.parent(); p && p->child(0) == &o)
            if (const Joystick* j = p->get<Joystick>()) {
                const Vec2 v = stick_to_screen(*o.scene(), j->axis()) * j->handle_range;
                box.min += Vec2(v.x, -v.y);
                box.max += Vec2(v.x, -v.y);
            }
        const Vec2 a = fit.to_screen(box.min), b = fit.to_screen(box.max);
        const Button* btn = o.get<Button>();
        const Slider* sl = o.get<Slider>();
        const Image* img = o.get<Image>();
        const Text* tx = o.get<Text>();
        float tint = 1;
        const bool usable = (btn && btn->active_and_enabled() && btn->interactable) ||
                            (sl && sl->active_and_enabled() && sl->interactable);
        if ((btn || sl) && !usable)
            tint = 0.6f;
        else if (usable && pressed.get() == &o)
            tint = 0.78f;
        else if (usable && hovered.get() == &o)
            tint = 1.12f;
        auto tinted = [&](Vec4 c) { return Vec4(glm::min(Vec3(c) * tint, Vec3(1)), c.a); };
        if (img && img->active_and_enabled()) {
            look(dl, a, b, style_of(img->sprite), tinted(img->color), fit.scale,
                 img->fill_amount());
        } else if (btn && btn->active_and_enabled()) {
            // A button with no image of its own still looks like one.
            look(dl, a, b, style_of("button"), tinted({1, 1, 1, 1}), fit.scale);
        }
        if (sl && sl->active_and_enabled()) {
            const float range = sl->max_value - sl->min_value;
            const float t = range > 0 ? (sl->value() - sl->min_value) / range : 0;
            const float mid = (a.y + b.y) / 2, h = std::max(4.0f, (b.y - a.y) * 0.25f);
            SpriteStyle bar;
            bar.top = {1, 0.85f, 0.3f, 1};
            bar.bottom = {0.95f, 0.6f, 0.1f, 1};
            bar.rounding = 0.5f;
            look(dl, {a.x, mid - h / 2}, {b.x, mid + h / 2}, bar, tinted({1, 1, 1, 1}), fit.scale,
                 t);
            dl->AddCircleFilled(ImVec2(a.x + (b.x - a.x) * t, mid), (b.y - a.y) * 0.45f,
                                rgba(tinted({1, 1, 1, 1})));
        }
        if (tx && tx->active_and_enabled()) {
            const PopupLook pop = pop_of(o, tx->swell_state);
            const Box at{box.min - Vec2(0, pop.rise), box.max - Vec2(0, pop.rise)};
            text(dl, fit, at, tx->text, tx->color * Vec4(1, 1, 1, pop.alpha), tx->font_size,
                 pop.scale);
        }
        for (size_t i = 0; i < o.child_count(); ++i)
            if (!o.child(i)->get<Canvas>()) element(dl, fit, *o.child(i));
        if (&o == focus().ring()) focus_ring(a, b, fit.scale);
    }

    // Round the focused control, over everything else: white on a dark edge,
    // so it shows on the orange buttons and the dark panels alike.
    static void focus_ring(Vec2 a, Vec2 b, float scale) {
        ImDrawList* top = ImGui::GetForegroundDrawList();
        const float grow = 8 * scale, round = 14 * scale;
        const ImVec2 lo(a.x - grow, a.y - grow), hi(b.x + grow, b.y + grow);
        top->AddRect(lo, hi, IM_COL32(25, 30, 60, 230), round, 0, 12 * scale);
        top->AddRect(lo, hi, IM_COL32(255, 255, 255, 255), round, 0, 6 * scale);
    }
};

UiPainter::UiPainter(SDL_Window*) : impl_(std::make_unique<Impl>()) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    impl_->font = load_ui_font(*io.Fonts);
    impl_->gl = std::make_unique<ImGuiGl>();
}

UiPainter::~UiPainter() {
    impl_->gl.reset();
    ImGui::DestroyContext();
}

void UiPainter::pointer(Scene& s, const Pointer& p) {
    Impl& m = *impl_;
    // Taps are measured on the top canvas (all of the game's share one size).
    const std::vector<Layer> layers = layers_of(s);
    const Vec2 ref = layers.empty() ? kScreen : layers.back().reference;
    const ScreenFit fit(ref, m.window, ui_zoom(ref));
    const Vec2 at = fit.to_canvas(p.pos);
    Object* over = EventSystem::control_at(s, at);
    m.hovered = over;
    if (p.pressed) m.pressed = over;
    // A press on the on-screen joystick (or its knob) tilts it until let go.
    if (p.pressed && !over && EventSystem::reacting(s))
        for (Object* o = EventSystem::hit(s, at); o; o = o->parent())
            if (Joystick* j = o->get<Joystick>()) {
                m.stick = j;
                break;
            }
    if (Joystick* j = m.stick.get()) {
        if (p.held && j->active_and_enabled()) {
            // Canvas y points down; a stick's up is away from the camera.
            const Vec2 off = at - ui_box(*j->object()).center();
            const float range = j->handle_range > 0 ? j->handle_range : 1;
            j->set_axis(stick_from_screen(s, Vec2(off.x, -off.y) / range));

        } else {
            j->release();
            m.stick = nullptr;
        }
    }
    // A press on a slider's track puts the knob there, even a click whose
    // press and release fall in one frame; holding drags it.
    if (Object* held = m.pressed.get(); held && (p.held || p.pressed))
        if (Slider* sl = held->get<Slider>()) sl->drag_to(at.x);
    if (p.released) {
        // A click is a press and a release on the same button.
        if (over && m.pressed.get() == over && over->get<Button>()) EventSystem::tap(s, at);
        m.pressed = nullptr;
    }
}

void UiPainter::paint(const Scene& s, int w, int h, int pw, int ph) {
    Impl& m = *impl_;
    m.window = {float(std::max(w, 1)), float(std::max(h, 1))};
    set_screen_size(m.window);  // the layout follows the window as it is resized
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = im(m.window);
    io.DisplayFramebufferScale =
        ImVec2(w > 0 ? float(pw) / float(w) : 1.0f, h > 0 ? float(ph) / float(h) : 1.0f);
    io.DeltaTime = std::max(eng::time().unscaled_delta, 1e-4f);

    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    for (const Layer& l : layers_of(s))
        m.element(dl, ScreenFit(l.reference, m.window, ui_zoom(l.reference)), *l.root);
    ImGui::Render();
    m.gl->draw(*ImGui::GetDrawData());
}

}  // namespace eng
