/*
 * Prepares a breakable on creation and swaps it for its pieces on a break. on_create gives the
 * object and each piece a body and a shape, then hides the pieces; breakableObjects keeps them for
 * the later steps. The two contact callbacks decide whether a hit counts, and BreakObject scores
 * it, throws the coins, exchanges whole for pieces and starts destory to clear up.
 * Parent_BreakableObjects, a ScoreOfBreakingObject on the same object and the gameplay hub must be
 * in place.
 */
#include "level/object_breaking_detection.h"

#include <string_view>

#include "audio/sound_manager.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "level/booster.h"
#include "level/gameplay_handler.h"
#include "level/popup.h"
#include "level/score_of_breaking_object.h"
#include "level/shape_mesh.h"

namespace {

// Tags of the characters that break what they run into.
bool breaks_on_touch(std::string_view tag) {
    return tag == "Animal" || tag == "Race" || tag == "secondplayer" || tag == "catrunning" ||
           tag == "ChasingDog";
}

void collect_active(eng::Object& o, std::vector<eng::Ref<eng::Object>>& out) {
    // Depth first, each parent before its children; an inactive child is skipped with everything
    // below it.
    for (size_t i = 0; i < o.child_count(); ++i) {
        eng::Object* c = o.child(i);
        if (!c->active_self()) continue;
        out.push_back(c);
        collect_active(*c, out);
    }
}

}  // namespace

void ObjectBreakingDetection::on_create() {
    if (!PiecesCollide) {
        eng::PhysicsWorld& world = eng::physics();
        // The layer pair is a setting of the whole physics world, so once one breakable has turned
        // it off the others leave it alone.
        if (world.layers_collide(kDebrisLayer, kDebrisLayer))
            world.set_layers_collide(kDebrisLayer, kDebrisLayer, false);
    }
    AddRigidBodyAndMeshCollider(*object());
    breakableObjects.clear();
    breakableObjects.push_back(Parent_BreakableObjects);
    collect_active(*Parent_BreakableObjects, breakableObjects);
    for (size_t i = 1; i < breakableObjects.size(); ++i) {
        eng::Object& piece = *breakableObjects[i];
        if (!PiecesCollide) piece.layer = kDebrisLayer;
        AddRigidBodyAndMeshCollider(piece);
        if (auto* r = piece.get<eng::MeshRenderer>()) r->set_enabled(false);
    }
}

void ObjectBreakingDetection::AddRigidBodyAndMeshCollider(eng::Object& item) {
    auto* body = item.get<eng::RigidBody>();
    if (!body) {
        body = item.add<eng::RigidBody>();
        body->set_kinematic(true);
        body->set_collision_detection(eng::CollisionDetection::Continuous);
    }
    // Applies to a body that was already there too: a "breakable" item is free to move even before
    // it breaks.
    if (item.tag == "breakable") body->set_kinematic(false);
    if (item.tag == "vessel") {
        item.add<eng::CapsuleCollider>();
        return;
    }
    auto* shape = item.add<eng::MeshCollider>();
    if (auto* plain = item.get<ShapeMesh>())
        shape->mesh = plain->mesh;
    else if (auto* r = item.get<eng::MeshRenderer>())
        shape->mesh = r->mesh;
    shape->convex = true;
    // The whole object keeps its shape on so that it can be hit; the pieces' mesh shapes wait for
    // BreakObject.
    if (&item != object()) shape->set_enabled(false);
}

void ObjectBreakingDetection::on_trigger_begin(eng::Collider& other) {
    if (breaks_on_touch(other.object()->tag)) BreakObject();
}

void ObjectBreakingDetection::on_collision_begin(const eng::Collision& c) {
    // A solid contact breaks it only for the dog during a boost; a trigger contact needs no boost.
    if (c.object()->tag == "Animal" && booster::booster_check) BreakObject();
}

void ObjectBreakingDetection::BreakObject() {
    object()->get<ScoreOfBreakingObject>()->ShowBreakingObjectScore();
    PlayBreakingSound();

    const eng::Object& coin = *Gameplay_Handler::_instance->coin;
    const eng::Vec3 at = object()->position();
    const eng::Vec3 throws[2] = {{5, 6, 0}, {5, 8, 1}};
    for (const eng::Vec3& v : throws) {
        eng::Object* thrown = spawn_live(coin, at, eng::kIdentity);
        // Kept apart, the coins are debris too: they start inside the pieces.
        if (!PiecesCollide) thrown->layer = kDebrisLayer;
        if (auto* body = thrown->get<eng::RigidBody>()) body->set_velocity(v);
    }

    if (auto* shape = object()->get<eng::MeshCollider>()) shape->set_enabled(false);
    if (auto* r = object()->get<eng::MeshRenderer>()) r->set_enabled(false);

    for (size_t i = 1; i < breakableObjects.size(); ++i) {
        eng::Object* piece = breakableObjects[i].get();
        // The list holds references, and one whose piece is gone is passed over.
        if (!piece) continue;
        if (auto* r = piece->get<eng::MeshRenderer>()) r->set_enabled(true);
        if (auto* body = piece->get<eng::RigidBody>()) body->set_kinematic(false);
        if (auto* shape = piece->get<eng::MeshCollider>()) shape->set_enabled(true);
    }
    start_routine(destory());
}

void ObjectBreakingDetection::PlayBreakingSound() {
    SoundManager::Instance->PlayBreakSound(object()->position());
}

eng::Routine ObjectBreakingDetection::destory() {
    co_await eng::wait(3.0f);
    // Pieces are switched off, not destroyed, and the object itself stays in the scene.
    for (size_t i = 1; i < breakableObjects.size(); ++i)
        if (eng::Object* piece = breakableObjects[i].get()) piece->set_active(false);
}
