/*
 * Keeps the scene tree and the components that hang on it. The stored truth is each object's local
 * placement; world values are worked out through the parents, and the world matrix is kept until
 * mark_dirty() clears it for a whole subtree. Changes of activity, parent or components are made
 * here first and then passed to the Scene, which acts on them. Routines and delayed calls of a
 * component also go to its scene.
 */
#include "engine/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene.h"

namespace eng {

Object::~Object() = default;

// Depth first, so a match deep under the first child wins over the second child itself.
static Object* find_below(const Object* o, std::string_view name) {
    for (size_t i = 0; i < o->child_count(); ++i) {
        Object* c = o->child(i);
        if (c->name == name) return c;
        if (Object* f = find_below(c, name)) return f;
    }
    return nullptr;
}

// Every part but the last must name a direct child of the object reached so far; the last may lie
// at any depth below it. Among children of the same name each is tried in turn, so "a/b" still
// succeeds when only the second "a" holds a "b".
Object* Object::find(std::string_view path) const {
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) return find_below(this, path);
    const std::string_view head = path.substr(0, slash);
    for (auto& c : children_)
        if (c->name == head)
            if (Object* f = c->find(path.substr(slash + 1))) return f;
    return nullptr;
}

Object* Object::root() {
    Object* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

bool Object::is_descendant_of(const Object* o) const {
    for (const Object* p = parent_; p; p = p->parent_)
        if (p == o) return true;
    return false;
}

bool Object::active_in_hierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroying_) return false;
    return true;
}

void Object::set_active(bool on) {
    if (active_ == on) return;
    // Read before the flag changes: the scene is told the old effective state, which may be false
    // already because of a parent.
    const bool was = active_in_hierarchy();
    active_ = on;
    if (scene_) scene_->on_active_changed(this, was);
}

// Descendants get a new version too: their world placement moves with ours although their local
// values stay the same.
void Object::mark_dirty() {
    ++placement_version_;
    world_known_ = false;
    for (auto& c : children_) c->mark_dirty();
}

void Object::set_local_position(Vec3 p) {
    pos_ = p;
    mark_dirty();
}
void Object::set_local_rotation(Quat q) {
    rot_ = glm::normalize(q);
    mark_dirty();
}
void Object::set_local_placement(Vec3 p, Quat q) {
    pos_ = p;
    rot_ = glm::normalize(q);
    mark_dirty();
}
void Object::set_local_scale(Vec3 s) {
    scale_ = s;
    mark_dirty();
}

Mat4 Object::world_matrix() const {
    if (world_known_) return world_;
    // Scale applies first, then rotation, then translation: with position (1,0,0), no rotation and
    // scale 2, the local point (1,0,0) lands at (3,0,0).
    const Mat4 m =
        glm::translate(Mat4(1.0f), pos_) * glm::mat4_cast(rot_) * glm::scale(Mat4(1.0f), scale_);
    world_ = parent_ ? parent_->world_matrix() * m : m;
    world_known_ = true;
    return world_;
}

Vec3 Object::position() const {
    return parent_ ? Vec3(parent_->world_matrix() * Vec4(pos_, 1.0f)) : pos_;
}

// Built from the quaternions alone, so scale in the chain never enters into it.
Quat Object::rotation() const { return parent_ ? parent_->rotation() * rot_ : rot_; }

void Object::set_position(Vec3 p) {
    // Undoes the parent's matrix: under an unrotated parent at (10,0,0) with scale 2, world
    // (12,0,0) is stored as local (1,0,0).
    set_local_position(parent_ ? Vec3(glm::inverse(parent_->world_matrix()) * Vec4(p, 1.0f)) : p);
}

void Object::set_rotation(Quat q) {
    set_local_rotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Object::set_parent(Object* p, bool keep_world) {
    // Going under itself or a descendant would close a loop and cut the branch off from the roots,
    // so such a call changes nothing.
    if (p == parent_ || p == this || (p && p->is_descendant_of(this))) return;
    // Taken while the old parent is still in place, since all three depend on it.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const bool was = active_in_hierarchy();
    std::vector<std::unique_ptr<Object>>& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == this; });
    // Ownership is moved out before the slot is erased; otherwise the erase would delete this
    // object. It then becomes the last child of its new parent.
    std::unique_ptr<Object> self = std::move(*it);
    from.erase(it);
    parent_ = p;
    (p ? p->children_ : scene_->roots_).push_back(std::move(self));
    // Only position and rotation are kept. The local scale is untouched, so the size in the world
    // changes under a parent of another scale.
    if (keep_world) {
        set_position(wp);
        set_rotation(wr);
    } else {
        mark_dirty();
    }
    // Sent once links and placement are final, so that listeners see the finished tree.
    scene_->parent_changed.emit(this);
    if (was != active_in_hierarchy()) scene_->on_active_changed(this, was);
}

void Object::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    components_.push_back(std::move(c));
    if (scene_) scene_->on_attached(components_.back().get());
}

void Object::remove(Component* c) {
    if (scene_) scene_->destroy(c);
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name : name; }

// --- Component ------------------------------------------------------------

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_ && object_->scene()) object_->scene()->on_enabled_changed(this);
}

bool Component::active_and_enabled() const {
    return enabled_ && !destroyed_ && object_ && object_->active_in_hierarchy();
}

// The bare class name, without namespaces: "eng::BoxCollider" gives "BoxCollider". If demangling
// fails, the raw type name is used instead. The demangled text is allocated with malloc, hence the
// free.
std::string Component::class_name() const {
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string s = (status == 0 && d) ? d : typeid(*this).name();
    std::free(d);
    const size_t at = s.rfind("::");
    return at == std::string::npos ? s : s.substr(at + 2);
}

// This and the calls below need a component that is already on an object in a scene, so they
// cannot be used from its constructor.
void Component::start_routine(Routine r) { object_->scene()->start_routine(this, std::move(r)); }

void Component::invoke(std::function<void()> fn, float delay) {
    object_->scene()->invoke(this, std::move(fn), delay, 0, false);
}

void Component::invoke_repeating(std::function<void()> fn, float first_delay, float interval) {
    object_->scene()->invoke(this, std::move(fn), first_delay, interval, true);
}

void Component::cancel_invokes() { object_->scene()->cancel_invokes(this); }

}  // namespace eng
