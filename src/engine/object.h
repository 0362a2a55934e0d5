// Scene objects: the nodes of the scene tree.
//
// An object has a name, a tag, a physics layer, an active flag, a parent and
// children, a local placement and a list of components. Objects are owned by
// their parent (root objects by the Scene) and are made with Scene::create or
// Scene::spawn; hold them through Ref<Object> to outlive nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class Scene;

class Object : public Lifetime {
  public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    ~Object() override;

    Scene* scene() const { return scene_; }

    // Hierarchy.
    Object* parent() const { return parent_; }
    size_t child_count() const { return children_.size(); }
    Object* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // The first descendant with this name, depth first; "a/b" walks a path.
    Object* find(std::string_view name) const;
    Object* root();
    bool is_descendant_of(const Object* o) const;
    // Moves this object under `p` (null: to the top level). With keep_world the
    // world placement stays where it is.
    void set_parent(Object* p, bool keep_world = true);

    // Activity: our own flag, and whether we and all our parents are active.
    bool active_self() const { return active_; }
    bool active_in_hierarchy() const;
    void set_active(bool on);

    // Placement. Local values are relative to the parent.
    Vec3 local_position() const { return pos_; }
    Quat local_rotation() const { return rot_; }
    Vec3 local_scale() const { return scale_; }
    void set_local_position(Vec3 p);
    void set_local_rotation(Quat q);
    // Both at once: the children hear of it once, for code that places
    // thousands of objects a frame (bodies, a rig's parts).
    void set_local_placement(Vec3 p, Quat q);
    void set_local_scale(Vec3 s);
    Vec3 position() const;
    Quat rotation() const;
    Vec3 euler_angles() const { return to_euler(rotation()); }
    void set_position(Vec3 p);
    void set_rotation(Quat q);
    void set_euler_angles(Vec3 degrees) { set_rotation(euler(degrees)); }
    Mat4 world_matrix() const;
    // Bumped on every placement change, so physics knows to follow.
    unsigned placement_version() const { return placement_version_; }

    // Components.
    template <class T, class... A>
    T* add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = as<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    T* get_in_children(bool include_inactive = false) const {
        if (auto* t = get<T>()) return t;
        for (auto& ch : children_)
            if (include_inactive || ch->active_)
                if (auto* t = ch->get_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_all_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect<T>(out, include_inactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void remove(Component* c);

    // "Root/Child/Grandchild".
    std::string path() const;

  private:
    friend class Scene;
    Object() = default;
    void attach(std::unique_ptr<Component> c);
    void mark_dirty();
    // The component as a T, or null. Of a class nothing derives from, the
    // exact class says it: much cheaper than dynamic_cast's walk up the
    // classes, and get() is asked of every UI element every frame.
    template <class T>
    static T* as(Component* c) {
        if constexpr (std::is_final_v<T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    template <class T>
    void collect(std::vector<T*>& out, bool include_inactive) const {
        for (auto& c : components_)
            if (auto* t = as<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (auto& ch : children_)
            if (include_inactive || ch->active_) ch->collect<T>(out, include_inactive);
    }

    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool persistent_ = false;  // survives scene loads (root objects only)
    bool destroying_ = false;
    int tasks_ = 0;  // its routines and scheduled calls not yet ended
    Vec3 pos_{0};
    Quat rot_ = kIdentity;
    Vec3 scale_{1};
    unsigned placement_version_ = 0;
    // The world matrix as last worked out; mark_dirty() clears it for us and
    // every descendant, so a still object never multiplies its way up again.
    mutable Mat4 world_{1.0f};
    mutable bool world_known_ = false;
};

}  // namespace eng
