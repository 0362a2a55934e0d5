#include "scenes/photo_mode.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/render/cutaway.h"
#include "engine/render/screenshot.h"
#include "engine/ui/text.h"
#include "progress/bindings.h"
#include "scenes/photo_files.h"
#include "scenes/scenes.h"
#include "scenes/ui_layout.h"

namespace {

PhotoMode* g_photo = nullptr;  // the window's, while it is open
bool g_asked = false;

constexpr float kClearance = 0.3f;  // metres the camera keeps from walls, as the level's does

const char* const kLookNames[eng::kLookCount] = {"Plain", "Warm", "Black and white", "Vignette"};

bool any_down(const eng::Input& in, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (in.key_down(n)) return true;
    return false;
}

bool any_held(const eng::Input& in, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (in.key(n)) return true;
    return false;
}

// The Photo binding went down this frame (the controls page may move it).
bool photo_key_down(const eng::Input& in) {
    if (in.keys_down().empty()) return false;
    const Binding b = read_bindings()[size_t(action_index("Photo"))];
    return in.key_down(b.key) || in.key_down(b.pad);
}

// The dog the level camera follows, as the camera picks it.
eng::Object* followed(const eng::FollowCamera& f) {
    if (f.target && f.target->active_in_hierarchy()) return f.target.get();
    for (const auto& c : f.candidates)
        if (c && c->active_in_hierarchy()) return c.get();
    return f.target.get();
}

// What the camera keeps clear of: the fixed solids, as for the level
// camera, with the room's walls standing up to the sky. The level camera
// looks over a wall from behind the dog; the free one would swing out over it.
void keep_in_room(const eng::Scene& s, std::vector<eng::Bounds>& solids) {
    eng::fixed_solids(s, solids);
    const eng::Object* room = s.find("Room");
    if (!room) return;
    for (const eng::BoxCollider* box : room->get_all_in_children<eng::BoxCollider>()) {
        eng::Bounds b;
        eng::world_bounds(box->object()->world_matrix(), box->center() - box->size / 2.0f,
                          box->center() + box->size / 2.0f, b.lo, b.hi);
        if (b.hi.y <= 0.05f) continue;  // the floor
        b.hi.y = 1e4f;
        solids.push_back(b);
    }
}

}  // namespace

void open_photo_mode() {
    if (g_photo)
        g_asked = true;
    else
        eng::log("photo mode: only a windowed game that is not a replay has one");
}

void PhotoOrbit::clamp() {
    pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
    distance = std::clamp(distance, kMinDistance, kMaxDistance);
    yaw = std::fmod(yaw, 360.0f);
}

eng::Vec3 photo_camera_at(std::span<const eng::Bounds> solids, eng::Vec3 focus,
                          const PhotoOrbit& o) {
    const eng::Vec3 back = eng::euler({o.pitch, o.yaw, 0}) * eng::Vec3(0, 0, -1);
    return focus + back * eng::sphere_reach(solids, focus, back, o.distance, kClearance);
}

PhotoMode::PhotoMode() {
    const UiLayout layout = UiLayout::build(overlay_, "ui/photo_mode.json");
    const auto label = [&](const char* name) -> eng::Text* {
        eng::Object* o = layout.ok() ? layout.find(name) : nullptr;
        eng::Object* l = o ? o->find("Label") : nullptr;
        return l ? l->get<eng::Text>() : nullptr;
    };
    toast_ = layout.ok() ? layout.find("PhotoToast") : nullptr;
    toast_text_ = label("PhotoToast");
    title_ = label("PhotoTitle");
    g_photo = this;
    g_asked = false;
}

PhotoMode::~PhotoMode() {
    if (g_photo == this) g_photo = nullptr;
}

bool PhotoMode::frame(eng::Engine& e, float dt) {
    due_ = false;
    dt = std::clamp(dt, 0.0f, 0.1f);
    if (!on_) {
        const bool asked = std::exchange(g_asked, false) || photo_key_down(e.input);
        if (!asked || !enter(e)) return false;
    } else {
        controls(e, dt);
    }
    if (on_) {
        place();
        if (toast_left_ > 0 && (toast_left_ -= dt) <= 0 && toast_) toast_->set_active(false);
        // Script waits count photo-mode time too; the clock goes back on leaving.
        e.time.real_time += dt;
    }
    e.input.end_frame();
    return true;
}

bool PhotoMode::enter(eng::Engine& e) {
    if (!is_level_scene(e.scenes.current())) return false;
    eng::Camera* cam = eng::find_camera(e.scene);
    if (!cam) return false;
    const auto follows = e.scene.find_all<eng::FollowCamera>();
    eng::Object* dog = follows.empty() ? nullptr : followed(*follows.front());
    eng::Object* c = cam->object();
    camera_ = c;
    dog_ = dog;
    camera_position_ = c->local_position();
    camera_rotation_ = c->local_rotation();
    time_ = e.time;
    // From where the level camera stands, round what it looks at.
    focus_ = c->parent() ? c->parent()->position()
             : dog       ? dog->position() + eng::Vec3(0, 1, 0)
                         : c->position() + eng::forward(c->rotation()) * 5.0f;
    const eng::Vec3 angles = eng::to_euler(c->rotation());
    orbit_ = {angles.y, angles.x, glm::length(c->position() - focus_)};
    orbit_.clamp();
    keep_in_room(e.scene, solids_);
    // A level camera backed up to a wall stands beyond it, the wall left out
    // of the picture; in the room that would bring the camera up to the
    // dog's back. Then it starts from a little higher or further round,
    // the least change that keeps most of its distance.
    const auto reach = [&](const PhotoOrbit& o) {
        return glm::length(photo_camera_at(solids_, focus_, o) - focus_);
    };
    PhotoOrbit best = orbit_;
    for (int turn = 0; turn <= 180 && reach(best) < 0.8f * orbit_.distance; turn += 30)
        for (const int side : {1, -1})
            for (float lift = 0; lift <= 45; lift += 15) {
                PhotoOrbit o = orbit_;
                o.yaw += float(side * turn);
                o.pitch = std::min(o.pitch + lift, 65.0f);
                if (reach(o) > reach(best) + 0.05f) best = o;
            }
    orbit_ = best;
    dog_parts_.clear();
    dog_shown_ = true;
    look_ = eng::Look::Plain;
    toast_left_ = 0;
    if (toast_) toast_->set_active(false);
    on_ = true;
    caption();
    eng::log("photo mode: on");
    return true;
}

void PhotoMode::leave(eng::Engine& e) {
    show_dog(true);
    if (eng::Object* c = camera_.get()) {
        c->set_local_position(camera_position_);
        c->set_local_rotation(camera_rotation_);
    }
    e.time = time_;
    on_ = false;
    eng::log("photo mode: off");
}

void PhotoMode::controls(eng::Engine& e, float dt) {
    const eng::Input& in = e.input;
    if (any_down(in, {"escape", "backspace", "pad b"}) || photo_key_down(in)) {
        leave(e);
        return;
    }
    if (any_down(in, {"space", "return", "keypad enter", "pad a"})) due_ = true;
    if (any_down(in, {"tab", "pad x"})) look_ = eng::Look((int(look_) + 1) % eng::kLookCount);
    for (int i = 0; i < eng::kLookCount; ++i)
        if (in.key_down(std::to_string(i + 1))) look_ = eng::Look(i);
    if (any_down(in, {"h", "pad y"})) show_dog(!dog_shown_);

    // Turning: the walk keys, arrows and left stick sideways, the turn keys
    // and right stick, a drag with either mouse button. Up raises the camera.
    const eng::Vec2 keys = in.key_axes();
    const bool drag = in.mouse_button(0) || in.mouse_button(1);
    orbit_.yaw += in.axis("Horizontal") * 90 * dt + in.axis("Look X") * 120 * dt;
    orbit_.pitch += keys.y * 60 * dt + in.axis("Look Y") * 90 * dt;
    if (drag) {
        orbit_.yaw += in.axis("Mouse X") * 3;
        orbit_.pitch -= in.axis("Mouse Y") * 3;
    }
    // Nearer and farther: the wheel, + and -, the left stick up and down.
    const float stick = keys.y != 0 ? 0 : in.axis("Vertical");
    float in_out = in.axis("Mouse ScrollWheel") * 5 + stick * 3 * dt;
    if (any_held(in, {"=", "+", "keypad +", "pageup"})) in_out += 3 * dt;
    if (any_held(in, {"-", "keypad -", "pagedown"})) in_out -= 3 * dt;
    orbit_.distance -= in_out;
    orbit_.clamp();
    caption();
}

void PhotoMode::place() {
    eng::Object* c = camera_.get();
    if (!c) return;
    c->set_position(photo_camera_at(solids_, focus_, orbit_));
    c->set_rotation(eng::euler({orbit_.pitch, orbit_.yaw, 0}));
}

void PhotoMode::show_dog(bool shown) {
    if (shown == dog_shown_) return;
    dog_shown_ = shown;
    if (!shown) {
        dog_parts_.clear();
        if (eng::Object* d = dog_.get())
            for (eng::MeshRenderer* m : d->get_all_in_children<eng::MeshRenderer>(true)) {
                dog_parts_.emplace_back(m, m->enabled());
                m->set_enabled(false);
            }
        return;
    }
    for (auto& [part, was] : dog_parts_)
        if (eng::MeshRenderer* m = part.get()) m->set_enabled(was);
    dog_parts_.clear();
}

void PhotoMode::take(eng::Engine& e, int width, int height, const std::vector<uint8_t>& rgba) {
    due_ = false;
    std::string why;
    const std::string png = eng::encode_png(width, height, rgba);
    const std::string dir = png.empty() ? "" : photos_dir(photo_environment(), why);
    if (png.empty()) why = "there was no picture to take";
    const std::string path =
        dir.empty()
            ? ""
            : save_photo(dir, std::chrono::system_clock::to_time_t(e.clock.now()), png, why);
    if (path.empty()) {
        eng::log("photo: not saved: " + why);
        toast("Photo not saved: " + why);
        return;
    }
    eng::log("photo: saved " + path);
    toast("Photo saved to " + path);
}

void PhotoMode::toast(const std::string& text) {
    if (!toast_ || !toast_text_) return;  // a damaged layout: the log line stays
    toast_text_->text = text;
    toast_->set_active(true);
    toast_left_ = 4;
}

void PhotoMode::caption() {
    if (eng::Text* t = title_.get())
        t->text = std::string("Photo mode \u00b7 ") + kLookNames[int(look_)] +
                  (dog_shown_ ? "" : " \u00b7 dog hidden");
}
