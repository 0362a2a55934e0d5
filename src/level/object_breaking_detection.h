// A breakable object: one intact mesh plus hidden pre-cut pieces under
// `Parent_BreakableObjects`. When it breaks, the intact mesh and shape go,
// the pieces fall under physics, two coins fly out, a break sound plays and
// the object's ScoreOfBreakingObject scores it; the pieces are switched off
// three seconds later. Nothing marks it as broken: it stops reacting only
// because its own shape is off.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/physics/collision.h"

class ObjectBreakingDetection : public eng::ComponentOf<ObjectBreakingDetection> {
  public:
    // Off, the pieces fly and land against the world and the characters but
    // pass through one another, which costs the physics far less where
    // thousands break at once; the two coins a break throws are debris then
    // too, as they start inside the pieces. The levels keep them colliding:
    // where debris lands changes what the dog meets next. Read on create and
    // on the break.
    bool PiecesCollide = true;
    static constexpr int kDebrisLayer = 21;

    eng::Ref<eng::Object> Parent_BreakableObjects;
    // The holder, then its active descendants in hierarchy order; element 0
    // is never touched, the rest are the pieces. Filled on create.
    std::vector<eng::Ref<eng::Object>> breakableObjects;

    void BreakObject();
    // A body (kinematic, continuous) if it has none; then a capsule for
    // "vessel" items, else a convex mesh shape (of its ShapeMesh if it has
    // one, else of the mesh it is drawn with), off for pieces.
    void AddRigidBodyAndMeshCollider(eng::Object& item);
    void PlayBreakingSound();
    eng::Routine destory();

    void on_create() override;
    void on_trigger_begin(eng::Collider& other) override;
    void on_collision_begin(const eng::Collision& c) override;
};
