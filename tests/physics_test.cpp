// The physics world on Bullet: bodies, shapes, triggers, collisions, layers
// and spring joints, with real contacts.
#include <gmock/gmock.h>

#include "engine/geometry/mesh.h"
#include "engine/physics/colliders.h"
#include "engine/physics/collision.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/spring_joint.h"
#include "support/test_support.h"

namespace {

using eng::Vec3;

// Writes down every contact call its object gets.
struct Contacts : eng::ComponentOf<Contacts> {
    // Borrowed from the fixture and shared by all watchers of a test. While it is null no lines
    // are written, but speeds are still kept.
    std::vector<std::string>* out = nullptr;
    std::vector<float> speeds;
    // Lets a test act from inside a trigger call, while the world is still handing out contacts.
    std::function<void(eng::Collider&)> on_begin;
    // A line reads from the hearer's side, as in "Zone enter Box": own name, event, then the
    // other's name.
    void note(const std::string& what, eng::Collider& other) {
        if (out) out->push_back(object()->name + " " + what + " " + other.object()->name);
    }
    void on_trigger_begin(eng::Collider& o) override {
        // Noted before the hook runs, so the line is there even if the hook switches the other
        // object off.
        note("enter", o);
        if (on_begin) on_begin(o);
    }
    void on_trigger_stay(eng::Collider& o) override { note("stay", o); }
    void on_collision_begin(const eng::Collision& c) override {
        note("hit", *c.collider);
        speeds.push_back(glm::length(c.relative_velocity));
    }
};

// Hears the stays only.
struct Stays : eng::ComponentOf<Stays> {
    // Only one contact method is overridden, which makes this the test for components that hear
    // part of the calls.
    int stays = 0;
    void on_trigger_stay(eng::Collider&) override { ++stays; }
};

class PhysicsTest : public EngineTest {
  protected:
    // One log for every watcher, in the order of the calls, so a test can compare the order across
    // objects.
    std::vector<std::string> log;

    // One metre thick and centred at -0.5, which puts the top at y = 0. A unit box at rest
    // therefore has its centre at 0.5, the height most tests expect. It has no body, so it never
    // moves.
    eng::Object* floor(Vec3 size = {20, 1, 20}, Vec3 at = {0, -0.5f, 0}) {
        eng::Object* f = scene().create("Floor");
        f->set_position(at);
        f->add<eng::BoxCollider>()->size = size;
        return f;
    }
    // A dynamic unit box unless told otherwise. The object's position is the centre of the shape.
    eng::Object* box(const std::string& name, Vec3 at, bool kinematic = false,
                     Vec3 size = Vec3(1)) {
        eng::Object* o = scene().create(name);
        o->set_position(at);
        auto* b = o->add<eng::RigidBody>();
        b->set_kinematic(kinematic);
        o->add<eng::BoxCollider>()->size = size;
        return o;
    }
    // Has no body of its own: it stays put and reports what overlaps it.
    eng::Object* trigger(const std::string& name, Vec3 at, Vec3 size = Vec3(2)) {
        eng::Object* o = scene().create(name);
        o->set_position(at);
        auto* c = o->add<eng::BoxCollider>();
        c->size = size;
        c->set_trigger(true);
        return o;
    }
    Contacts* watch(eng::Object* o) {
        auto* c = o->add<Contacts>();
        c->out = &log;
        return c;
    }
    // Matches whole lines, so the names and the event must be given exactly as note() writes them.
    size_t count(const std::string& line) const {
        return size_t(std::count(log.begin(), log.end(), line));
    }
};

TEST_F(PhysicsTest, DynamicBoxFallsAndRestsOnTheFloor) {
    floor();
    eng::Object* b = box("Box", {0, 3, 0});
    // The fall of 2.5 m takes about 0.7 s, which leaves over a second to settle.
    seconds(2);
    EXPECT_NEAR(b->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(b->get<eng::RigidBody>()->velocity()), 0.0f, 0.05f);
}

TEST_F(PhysicsTest, TriggerBeginsOnceThenStaysAndBothSidesHear) {
    eng::Object* zone = trigger("Zone", {0, 0, 0});
    eng::Object* b = box("Box", {0, 0, 0});
    // Without gravity the box stays inside the zone, so the overlap lasts through every frame.
    b->get<eng::RigidBody>()->set_use_gravity(false);
    watch(zone);
    watch(b);
    frames(3);
    // Begins are counted exactly, but stays only as at least one, since their number depends on
    // the steps taken.
    EXPECT_EQ(count("Zone enter Box"), 1u);
    EXPECT_EQ(count("Box enter Zone"), 1u);
    EXPECT_GE(count("Zone stay Box"), 1u);
    EXPECT_EQ(count("Zone hit Box"), 0u);  // a trigger never collides
    // The zone's call comes first: it entered the world first.
    EXPECT_EQ(log[0], "Zone enter Box");
    EXPECT_EQ(log[1], "Box enter Zone");
}

TEST_F(PhysicsTest, AComponentHearsTheContactCallsItOverridesAndTheRestAreSkipped) {
    eng::Object* zone = trigger("Zone", {0, 0, 0});
    eng::Object* b = box("Box", {0, 0, 0});
    b->get<eng::RigidBody>()->set_use_gravity(false);
    // The zone's begin call has no override here and must be passed over without harm.
    auto* stays = zone->add<Stays>();
    frames(3);
    EXPECT_GE(stays->stays, 1);
    EXPECT_TRUE(stays->hears_contacts());
    // This watcher is added after the frames have run, so the answer comes from what the type
    // overrides, not from a call it has received.
    EXPECT_TRUE(watch(b)->hears_contacts());
    EXPECT_FALSE(b->get<eng::RigidBody>()->hears_contacts());
    EXPECT_FALSE(b->get<eng::BoxCollider>()->hears_contacts());
}

TEST_F(PhysicsTest, DisabledShapeMeetsNothingAndBeginsAgainWhenBack) {
    eng::Object* zone = trigger("Zone", {0, 0, 0});
    eng::Object* b = box("Box", {0, 0, 0});
    b->get<eng::RigidBody>()->set_use_gravity(false);
    watch(zone);
    frames(2);
    auto* shape = zone->get<eng::BoxCollider>();
    shape->set_enabled(false);
    // Checked with no frame in between: switching the shape off takes it out of the world at once.
    EXPECT_FALSE(shape->in_world());
    // Drops the first begin, so the count of 1 at the end can only be a new one.
    log.clear();
    frames(3);
    EXPECT_TRUE(log.empty());
    shape->set_enabled(true);
    frames(2);
    EXPECT_EQ(count("Zone enter Box"), 1u);
}

TEST_F(PhysicsTest, CollisionCarriesTheSpeedOfImpact) {
    floor();
    eng::Object* b = box("Box", {0, 2.5f, 0});
    Contacts* w = watch(scene().find("Floor"));
    seconds(1.5);
    // An ASSERT, because speeds[0] is read next. Exactly one hit also means that resting on the
    // floor is not reported as a fresh collision.
    ASSERT_EQ(count("Floor hit Box"), 1u);
    // Falling 2 m: sqrt(2 g h) = 6.26 m/s, give or take a step of gravity.
    EXPECT_NEAR(w->speeds[0], 6.26f, 0.25f);
    (void)b;
}

TEST_F(PhysicsTest, KinematicBodyHangsUntilMadeDynamic) {
    floor();
    eng::Object* b = box("Box", {0, 3, 0}, true);
    seconds(1);
    // Exact, not near: gravity must not touch a kinematic body at all.
    EXPECT_FLOAT_EQ(b->position().y, 3.0f);
    b->get<eng::RigidBody>()->set_velocity({0, 10, 0});  // ignored while kinematic
    b->set_position({1, 2, 0});                          // kinematic bodies follow their object
    frames(2);
    EXPECT_FLOAT_EQ(b->position().x, 1.0f);
    // From here it falls from the place its object was given, 1.5 m above rest.
    b->get<eng::RigidBody>()->set_kinematic(false);
    seconds(2);
    EXPECT_NEAR(b->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, BodyWithoutShapeLeavesTheWorldAndStays) {
    floor();
    eng::Object* b = box("Box", {0, 3, 0});
    frames(1);
    auto* body = b->get<eng::RigidBody>();
    EXPECT_TRUE(body->in_world());
    const float y = b->position().y;
    // The box collider is the body's only shape, and a body with none is taken out at once, before
    // any frame.
    b->get<eng::BoxCollider>()->set_enabled(false);
    EXPECT_FALSE(body->in_world());
    seconds(1);
    // Exact, since nothing moves a body outside the world. Had it stayed in, one second would have
    // dropped it to the floor.
    EXPECT_FLOAT_EQ(b->position().y, y);
}

TEST_F(PhysicsTest, LayersThatDoNotCollidePassThrough) {
    // Set as (20, 0) and asked below as (0, 20): the rule holds in both directions.
    engine->physics->set_layers_collide(20, 0, false);
    floor();
    eng::Object* ghost = box("Ghost", {0, 2, 0});
    // The layer is changed after the body was made but before the first step, which is early
    // enough to count.
    ghost->layer = 20;
    eng::Object* solid = box("Solid", {3, 2, 0});
    seconds(1.5);
    EXPECT_LT(ghost->position().y, -1.0f);
    EXPECT_NEAR(solid->position().y, 0.5f, 0.05f);
    EXPECT_FALSE(engine->physics->layers_collide(0, 20));
    // Only the pair that was named is switched off; layer 20 still meets itself.
    EXPECT_TRUE(engine->physics->layers_collide(20, 20));
}

// A layer is read as it is when Bullet next steps: an object moved to a
// layer that does not meet the floor falls through it from then on.
TEST_F(PhysicsTest, ALayerChangedInTheWorldCountsFromTheNextStep) {
    engine->physics->set_layers_collide(20, 0, false);
    floor();
    eng::Object* late = box("Late", {0, 2, 0});
    eng::Object* ghost = box("Ghost", {3, 2, 0});
    ghost->layer = 20;
    // The first half sets the baseline: layer 0 lands and layer 20 falls through. The second half
    // swaps the layers of the same two bodies.
    seconds(1.5);
    EXPECT_NEAR(late->position().y, 0.5f, 0.05f);
    EXPECT_LT(ghost->position().y, -1.0f);
    late->set_position({0, 3, 0});  // off the floor, so their pair goes
    late->layer = 20;
    // Brought back above the floor, whose edge is at x = 10, so that it has something to land on.
    ghost->set_position({6, 2, 0});
    ghost->layer = 0;
    seconds(1.5);
    EXPECT_LT(late->position().y, -1.0f);
    EXPECT_NEAR(ghost->position().y, 0.5f, 0.05f);
}

// Bodies side by side under one turned, scaled and moved parent each get
// their own place back: they fall straight down and rest on their scaled
// shapes.
TEST_F(PhysicsTest, BodiesUnderOneParentEachWriteBackTheirOwnPlace) {
    floor();
    eng::Object* holder = scene().create("Holder");
    holder->set_position({3, 0, 1});
    // The turn is about the vertical axis, so the fall stays vertical in the parent's space too.
    holder->set_local_rotation(glm::angleAxis(0.5f, Vec3(0, 1, 0)));
    holder->set_local_scale(Vec3(2));
    std::vector<eng::Object*> boxes;
    std::vector<Vec3> starts;
    for (float x : {0.0f, 1.0f, -1.0f}) {
        eng::Object* o = scene().create("Box", holder);
        // Local height 1.5 at scale 2 is 3 m in the world.
        o->set_local_position({x, 1.5f, x});
        o->add<eng::RigidBody>();
        o->add<eng::BoxCollider>()->size = Vec3(0.5f);
        boxes.push_back(o);
        // World positions, taken before any step. If a result were written back as local, or to
        // the wrong sibling, x and z would move away from these.
        starts.push_back(o->position());
    }
    seconds(2);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_NEAR(boxes[i]->position().x, starts[i].x, 1e-3f) << i;
        EXPECT_NEAR(boxes[i]->position().z, starts[i].z, 1e-3f) << i;
        EXPECT_NEAR(boxes[i]->position().y, 0.5f, 0.05f) << i << ": a box of side 1 at scale 2";
    }
}

TEST_F(PhysicsTest, DestroyedObjectLeavesTheWorld) {
    floor();
    eng::Object* b = box("Box", {0, 3, 0});
    // The frame comes before the count, so that it is taken with both objects settled in the
    // world.
    frames(1);
    const int before = engine->physics->object_count();
    eng::destroy(b);
    // The destroyed object is looked for only after a frame, which gives the destruction time to
    // be carried out.
    frames(1);
    EXPECT_EQ(engine->physics->object_count(), before - 1);
}

TEST_F(PhysicsTest, FrozenRotationStaysUprightOnASlope) {
    eng::Object* ramp = floor({10, 1, 10});
    // The floor is tilted by 30 degrees, enough to make a body slide or turn.
    ramp->set_euler_angles({0, 0, 30});
    eng::Object* b = box("Box", {0, 2, 0});
    b->get<eng::RigidBody>()->set_freeze_rotation(true);
    eng::Object* free = box("Free", {3, 4, 0});
    seconds(1.5);
    // The angle of the whole rotation, in radians: 0 means exactly as it was placed. The free box
    // is the control, showing that the same ramp does turn a body.
    EXPECT_NEAR(glm::angle(b->rotation()), 0.0f, 1e-4f);
    EXPECT_GT(glm::angle(free->rotation()), 0.1f);
}

TEST_F(PhysicsTest, ChildColliderMovesWithItsBodyAndReportsWithoutPushing) {
    eng::Object* wall = scene().create("Wall");
    wall->set_position({3, 0, 0});
    // One metre thick at x = 3, so the face towards the body is at x = 2.5.
    wall->add<eng::BoxCollider>()->size = {1, 4, 4};
    watch(wall);
    eng::Object* b = box("Body", {0, 0, 0}, false, Vec3(0.5f));
    b->get<eng::RigidBody>()->set_use_gravity(false);
    eng::Object* shell = scene().create("Shell", b);
    // Reaches 0.35 m from the centre against the body's 0.25 m, so it touches the wall 0.1 m
    // earlier.
    shell->add<eng::BoxCollider>()->size = Vec3(0.7f);
    // A loose ball inside the shell's reach is not shoved by it.
    eng::Object* ball = box("Ball", {0, 0, 1.0f}, false, Vec3(0.3f));
    ball->get<eng::RigidBody>()->set_use_gravity(false);
    frames(1);
    EXPECT_EQ(shell->get<eng::BoxCollider>()->attached_body(), b->get<eng::RigidBody>());
    b->get<eng::RigidBody>()->set_velocity({6, 0, 0});
    seconds(1);
    EXPECT_EQ(count("Wall hit Shell"), 1u);
    // Shows that the shell does not push: if it did, the body would be stopped 0.1 m short and
    // never hit the wall.
    EXPECT_EQ(count("Wall hit Body"), 1u);
    // The shell met the wall first: it sticks out past the body.
    const auto shell_at = std::find(log.begin(), log.end(), "Wall hit Shell");
    const auto body_at = std::find(log.begin(), log.end(), "Wall hit Body");
    // Both iterators are into the same log, so the smaller one is the earlier call.
    EXPECT_LT(shell_at, body_at);
    EXPECT_NEAR(ball->position().z, 1.0f, 0.01f);
}

// Which body a shape belongs to follows the hierarchy as it changes: moved
// to another parent, under a body that arrives, or left by a body that goes.
TEST_F(PhysicsTest, AShapeBelongsToTheBodyAboveItAsTheHierarchyChanges) {
    // Both bodies are kinematic and hang in place, so only the hierarchy changes during the test.
    eng::Object* a = box("A", {0, 5, 0}, true);
    eng::Object* b = box("B", {4, 5, 0}, true);
    eng::Object* shell = scene().create("Shell", a);
    auto* shape = shell->add<eng::BoxCollider>();
    frames(1);
    EXPECT_EQ(shape->attached_body(), a->get<eng::RigidBody>());

    shell->set_parent(b);
    // Asked straight after the move, with no frame between: the owner is already up to date.
    EXPECT_EQ(shape->attached_body(), b->get<eng::RigidBody>()) << "moved under B";
    shell->set_parent(nullptr);
    EXPECT_EQ(shape->attached_body(), nullptr) << "a root of its own";
    // A shape without a body above it is not dropped; it stays in the world on its own.
    EXPECT_TRUE(shape->in_world());

    shell->set_parent(a);
    // Destroys the body component only. The object stays and remains the shell's parent.
    scene().destroy(a->get<eng::RigidBody>());
    frames(1);
    EXPECT_EQ(shape->attached_body(), nullptr) << "its body went";
    EXPECT_TRUE(shape->in_world());
    // The shell itself is not touched here: a body that arrives on its parent must claim it.
    a->add<eng::RigidBody>()->set_kinematic(true);
    EXPECT_EQ(shape->attached_body(), a->get<eng::RigidBody>()) << "a new body came";
}

// Many bodies made at once, then switched about, as a level's load does:
// each body stands where it was put and holds its own shape.
TEST_F(PhysicsTest, ManyBodiesAddedTogetherEachHoldTheirOwnShape) {
    floor({40, 1, 40});
    std::vector<eng::Object*> boxes;
    // Everything up to end_build() is added as one batch, as a scene load would.
    scene().begin_build();
    // Eight columns and five rows, 2 m apart, so unit boxes have 1 m between them and cannot
    // disturb each other. They start at their resting height.
    for (int i = 0; i < 40; ++i)
        boxes.push_back(box("Box", {float(i % 8) * 2, 0.5f, float(i / 8) * 2}));
    scene().end_build();
    // All become kinematic and then every second one dynamic again, so bodies of both sorts are
    // mixed in the world.
    for (eng::Object* o : boxes) o->get<eng::RigidBody>()->set_kinematic(true);
    for (size_t i = 0; i < boxes.size(); i += 2)
        boxes[i]->get<eng::RigidBody>()->set_kinematic(false);
    seconds(1);
    for (eng::Object* o : boxes) {
        EXPECT_EQ(o->get<eng::BoxCollider>()->attached_body(), o->get<eng::RigidBody>());
        EXPECT_NEAR(o->position().y, 0.5f, 0.05f) << "resting on the floor, not sunk or flung";
    }
    // Forty boxes and the floor. A body and its own shape count as one object.
    EXPECT_EQ(eng::physics().object_count(), 41);
}

TEST_F(PhysicsTest, HandlerThatSwitchesTheOtherOffStopsItsCalls) {
    // Must be made before B, since the side that entered the world first is called first.
    eng::Object* a = trigger("A", {0, 0, 0});
    eng::Object* b = box("B", {0, 0, 0});
    b->get<eng::RigidBody>()->set_use_gravity(false);
    Contacts* wa = watch(a);
    watch(b);
    // Switches B off in the middle of the pair's calls, after A has been told and before B has.
    wa->on_begin = [&](eng::Collider& other) { other.object()->set_active(false); };
    frames(3);
    EXPECT_EQ(count("A enter B"), 1u);
    EXPECT_EQ(count("B enter A"), 0u);  // B is off before its turn
}

TEST_F(PhysicsTest, RaySkipsTriggersAndTheIgnoredHierarchy) {
    floor();
    trigger("Zone", {0, 1, 0});
    eng::Object* self = box("Self", {0, 3, 0}, true);
    // The ray starts inside Self and passes through Zone on its way down. It gets to the floor
    // only if both are left out. The mask ~0u takes in every layer.
    auto hit = engine->physics->raycast({0, 3, 0}, {0, -3, 0}, ~0u, self);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->object()->name, "Floor");
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    // Only layer 5 is asked for, and the floor is not on it.
    EXPECT_FALSE(engine->physics->raycast({0, 3, 0}, {0, -3, 0}, 1u << 5, self));
}

TEST_F(PhysicsTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    eng::Object* wall = scene().create("Wall");
    wall->set_position({2, 0, 0});
    // Only 0.05 m thick, far less than the body moves in one step.
    wall->add<eng::BoxCollider>()->size = {0.05f, 4, 4};
    eng::Object* fast = box("Fast", {0, 0, 0}, false, Vec3(0.1f));
    auto* body = fast->get<eng::RigidBody>();
    body->set_use_gravity(false);
    // Checked step by step, the body could be before the wall at one step and past it at the next
    // without ever touching it.
    body->set_collision_detection(eng::CollisionDetection::Continuous);
    frames(1);
    body->set_velocity({120, 0, 0});  // 2 m a step
    // Unhindered, five steps would carry it about 10 m, well past the wall at x = 2.
    frames(5);
    EXPECT_LT(fast->position().x, 2.0f);
}

TEST_F(PhysicsTest, ConvexMeshShapeStandsOnItsHull) {
    floor();
    eng::Object* o = scene().create("Barrel");
    o->set_position({0, 2, 0});
    o->add<eng::RigidBody>();
    auto* shape = o->add<eng::MeshCollider>();
    shape->mesh = eng::cylinder_mesh(0.3f, 1.0f);
    shape->convex = true;
    seconds(2);
    // The cylinder is 1 m high and centred on the object, so standing upright puts its centre at
    // 0.5.
    EXPECT_NEAR(o->position().y, 0.5f, 0.05f);
}

// A field of one kind of thing makes each hull once: bodies of one mesh at
// one scale share Bullet's shape, and each still stands on it.
TEST_F(PhysicsTest, HullsOfOneMeshAtOneScaleAreMadeOnce) {
    floor();
    const eng::MeshPtr mesh = eng::cylinder_mesh(0.3f, 1.0f);
    // Each barrel is dropped from 0.1 m above its resting height, 0.5 at scale 1 and 1.0 at scale
    // 2, so it lands without toppling. All of them hold the same mesh pointer.
    auto barrel = [&](Vec3 at, float scale) {
        eng::Object* o = scene().create("Barrel");
        o->set_position(at);
        o->set_local_scale(Vec3(scale));
        o->add<eng::RigidBody>();
        auto* shape = o->add<eng::MeshCollider>();
        shape->mesh = mesh;
        shape->convex = true;
        return o;
    };
    // Reads the physics internals to get the address of Bullet's shape. Comparing addresses means
    // something only while both bodies live, as a freed one may be used again.
    auto bullet_shape = [](eng::Object* o) {
        return eng::PhysicsAccess::st(*o->get<eng::MeshCollider>()).shape.get();
    };
    eng::Object* a = barrel({0, 0.6f, 0}, 1);
    eng::Object* b = barrel({2, 0.6f, 0}, 1);
    eng::Object* big = barrel({-2, 1.1f, 0}, 2);
    seconds(2);
    EXPECT_EQ(bullet_shape(a), bullet_shape(b));
    EXPECT_NE(bullet_shape(a), bullet_shape(big)) << "another scale is another shape";
    EXPECT_NEAR(a->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(b->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(big->position().y, 1.0f, 0.05f);
    // Once nobody holds it, a hull of the same mesh is made anew and stands too.
    eng::destroy(a);
    eng::destroy(b);
    // A frame for the destruction to take effect, so that no barrel of scale 1 holds the hull any
    // more.
    frames(1);
    eng::Object* again = barrel({4, 0.6f, 0}, 1);
    seconds(2);
    EXPECT_NEAR(again->position().y, 0.5f, 0.05f);
    // When the last body of a mesh goes, nothing in the physics holds the mesh.
    eng::destroy(again);
    eng::destroy(big);
    frames(1);
    // The one owner left is this test's own variable.
    EXPECT_EQ(mesh.use_count(), 1) << "the hull cache still holds a mesh nobody uses";
}

// Bodies taken out of the world by the dozen leave no gap in the ones kept:
// each kept or returned one still falls and lands, each one out stays put.
TEST_F(PhysicsTest, BodiesTakenOutInNumbersLeaveTheRestMoving) {
    floor({40, 1, 40});
    std::vector<eng::Object*> boxes;
    // Six by four boxes, 2 m apart. With a side of 0.5 they come to rest at 0.25.
    for (int i = 0; i < 24; ++i)
        boxes.push_back(box("Box", {float(i % 6) * 2, 3, float(i / 6) * 2}, false, Vec3(0.5f)));
    // They are already falling when most of them are taken out, so one that wrongly stayed in
    // would keep moving.
    frames(5);
    for (int i = 0; i < 20; ++i) boxes[size_t(i)]->get<eng::RigidBody>()->set_enabled(false);
    frames(1);
    // Put back after a frame outside, from the middle of those removed rather than from the end.
    for (int i : {3, 11}) boxes[size_t(i)]->get<eng::RigidBody>()->set_enabled(true);
    std::vector<float> held;
    // The heights after the removal, which the ones left out must keep exactly.
    for (eng::Object* o : boxes) held.push_back(o->position().y);
    seconds(2);
    for (size_t i = 0; i < boxes.size(); ++i) {
        // Six are in the world at the end: 20 to 23, which never left, and the two put back.
        const bool in = i >= 20 || i == 3 || i == 11;
        EXPECT_EQ(boxes[i]->get<eng::RigidBody>()->in_world(), in) << i;
        if (in)
            EXPECT_NEAR(boxes[i]->position().y, 0.25f, 0.05f) << i;
        else
            EXPECT_EQ(boxes[i]->position().y, held[i]) << i;
    }
}

TEST_F(PhysicsTest, CapsuleCentredAboveItsFeet) {
    floor();
    eng::Object* o = scene().create("Dog");
    o->set_position({0, 1, 0});
    // Keeps the capsule upright; free to turn, it could topple and rest on its side.
    o->add<eng::RigidBody>()->set_freeze_rotation(true);
    auto* c = o->add<eng::CapsuleCollider>();
    c->radius = 0.3f;
    // The height includes the round ends. With the centre 0.5 up, the lowest point is the object's
    // origin, so it rests at y = 0. If the ends were added on top, it would rest at 0.3.
    c->height = 1.0f;
    c->set_center({0, 0.5f, 0});
    seconds(2);
    EXPECT_NEAR(o->position().y, 0.0f, 0.03f);
}

TEST_F(PhysicsTest, SpringJointHoldsTheLoadNearItsMaximumDistance) {
    eng::Object* anchor = box("Anchor", {0, 5, 0}, true, Vec3(0.2f));
    // Starts level with the anchor and 0.5 m to the side, inside the maximum distance, so it drops
    // before the spring takes hold.
    eng::Object* load = box("Load", {0, 5, 0.5f}, false, Vec3(0.3f));
    auto* joint = anchor->add<eng::SpringJoint>();
    joint->spring = 2000;
    joint->damper = 50;
    joint->max_distance = 1.0f;
    joint->connected_body = load->get<eng::RigidBody>();
    // Time for the swing and the bounce to die down before distance and speed are measured.
    seconds(4);
    const float d = glm::length(load->position() - anchor->position());
    EXPECT_NEAR(d, 1.0f, 0.15f);
    EXPECT_LT(load->position().y, 5.0f);
    EXPECT_NEAR(glm::length(load->get<eng::RigidBody>()->velocity()), 0.0f, 0.2f);
    // Without a connected body the load falls freely.
    joint->connected_body = nullptr;
    seconds(1);
    // There is no floor here. One second of free fall is about 4.9 m, from a height of about 4.
    EXPECT_LT(load->position().y, 1.0f);
}

TEST_F(PhysicsTest, SpringJointIsSlackInsideItsRange) {
    eng::Object* anchor = box("Anchor", {0, 5, 0}, true, Vec3(0.2f));
    eng::Object* load = box("Load", {0, 4, 0}, false, Vec3(0.3f));
    load->get<eng::RigidBody>()->set_use_gravity(false);
    auto* joint = anchor->add<eng::SpringJoint>();
    joint->spring = 2000;
    // The load starts 1 m away, so the spring has 2 m of slack.
    joint->max_distance = 3.0f;
    joint->connected_body = load->get<eng::RigidBody>();
    frames(1);
    load->get<eng::RigidBody>()->set_velocity({1, 0, 0});
    // Half a second at 1 m/s moves it 0.5 m sideways, to a distance of about 1.12 m. Still inside
    // the range, it must keep its speed.
    frames(30);
    EXPECT_NEAR(load->get<eng::RigidBody>()->velocity().x, 1.0f, 0.01f);
}

// A pile of boxes tumbling onto each other ends exactly the same way twice.
TEST(PhysicsRuns, RepeatExactly) {
    // Each run builds its own engine and scene, so nothing can carry over from the first to the
    // second.
    auto run = [] {
        auto engine = make_test_engine();
        eng::Scene& s = engine->scene;
        eng::Object* f = s.create("Floor");
        f->set_position({0, -0.5f, 0});
        f->add<eng::BoxCollider>()->size = {20, 1, 20};
        std::vector<eng::Object*> boxes;
        for (int i = 0; i < 12; ++i) {
            eng::Object* o = s.create("Box");
            // Each box is 0.6 m above the one before but shifted sideways by less than its width,
            // and each is tilted differently, so they strike one another as they fall.
            o->set_position({0.3f * float(i % 3), 1.0f + 0.6f * float(i), 0.2f * float(i % 2)});
            o->set_euler_angles({10.0f * float(i), 20, 0});
            o->add<eng::RigidBody>();
            o->add<eng::BoxCollider>()->size = Vec3(0.5f);
            boxes.push_back(o);
        }
        run_seconds(*engine, 3);
        std::vector<float> out;
        for (eng::Object* b : boxes)
            for (float v : {b->position().x, b->position().y, b->position().z}) out.push_back(v);
        return out;
    };
    // All 36 coordinates are compared for equality with no tolerance: the smallest difference in
    // order or rounding would show.
    EXPECT_EQ(run(), run());
}

TEST(PhysicsRuns, SceneLoadEmptiesTheWorld) {
    auto engine = make_test_engine();
    engine->scenes.add(7, "boxes", [](eng::Scene& s, const std::shared_ptr<void>&) {
        for (int i = 0; i < 5; ++i) {
            eng::Object* o = s.create("Box");
            o->set_position({float(i), 0, 0});
            o->add<eng::RigidBody>();
            o->add<eng::BoxCollider>();
        }
    });
    // Builds nothing, so whatever is counted after this load was left over from the scene before.
    engine->scenes.add(8, "empty", [](eng::Scene&, const std::shared_ptr<void>&) {});
    ASSERT_TRUE(engine->scenes.load_now(engine->scene, 7));
    run_frames(*engine, 2);
    EXPECT_EQ(engine->physics->object_count(), 5);
    ASSERT_TRUE(engine->scenes.load_now(engine->scene, 8));
    // Asked before any frame: the load itself must have emptied the world.
    EXPECT_EQ(engine->physics->object_count(), 0);
    run_frames(*engine, 2);
    // Contacts are kept apart from the bodies, so they are checked too, after frames in which
    // leftover pairs could have come back.
    EXPECT_EQ(engine->physics->contact_count(), 0u);
}

TEST_F(PhysicsTest, ShapeTurnedIntoATriggerStopsHolding) {
    floor();
    eng::Object* b = box("Box", {0, 2, 0});
    // The box must be at rest on the floor first, so that the change meets a contact that already
    // exists.
    seconds(1.5);
    EXPECT_NEAR(b->position().y, 0.5f, 0.05f);
    // Changed while in the world: the floor still exists, but from now on only reports overlaps.
    scene().find("Floor")->get<eng::BoxCollider>()->set_trigger(true);
    seconds(1);
    EXPECT_LT(b->position().y, -1.0f);
}

}  // namespace
