/*
 * Builds the dogs, owners, creatures, effects and room dressing in a test scene and judges them by
 * measured geometry, colours and components. The helpers at the top gather the mesh renderers
 * under an object and reduce them to world bounds or a set of colours. The joint tests pose each
 * rigged character through its clips and measure how far every joint lies from the shapes on
 * either side of it. The other tests cover size, upright stance, distinct looks, shared meshes and
 * where the dressing stands, and the last one loads a whole level to see how its boost sparks are
 * wired.
 */
#include "scenes/models.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/anim/animator.h"
#include "engine/object.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/scenery.h"
#include "scenes/shapes.h"
#include "support/test_support.h"

namespace {

// An axis-aligned box that starts inside out, so the first point added sets both corners. With no
// points it stays that way and its size is negative, which fails the tests that ask for a least
// height.
struct Bounds {
    eng::Vec3 min{1e9f}, max{-1e9f};
    eng::Vec3 size() const { return max - min; }
};

// World bounds of every mesh under `o`.
Bounds bounds_of(const eng::Object& o) {
    Bounds b;
    for (eng::MeshRenderer* mr : o.get_all_in_children<eng::MeshRenderer>()) {
        const eng::Mat4 m = mr->object()->world_matrix();
        // Every corner of the mesh is moved to world space, not just the corners of its own box,
        // so a turned part gives its true extent instead of a larger one. Each renderer must have
        // a mesh.
        for (const eng::Vec3& p : mr->mesh->positions) {
            const eng::Vec3 w = eng::Vec3(m * eng::Vec4(p, 1));
            b.min = glm::min(b.min, w);
            b.max = glm::max(b.max, w);
        }
    }
    return b;
}

// The colours a model shows, as a fingerprint.
std::set<std::tuple<float, float, float>> colours(const eng::Object& o) {
    // A set, so neither the number of parts nor their places count: two models are alike when they
    // use exactly the same RGB values. Alpha is ignored.
    std::set<std::tuple<float, float, float>> out;
    for (eng::MeshRenderer* mr : o.get_all_in_children<eng::MeshRenderer>())
        out.insert({mr->color.r, mr->color.g, mr->color.b});
    return out;
}

class Models : public EngineTest {
  protected:
    // The tag gives the holder something to lose, so a test can tell whether adding a model
    // changes it.
    eng::Object* holder(const std::string& name = "Holder") {
        eng::Object* h = scene().create(name);
        h->tag = "Animal";
        return h;
    }
};

// Every posable character with the rig that poses it.
struct Rigged {
    // `name` becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores. `rig` picks the clips, and `add` builds the model under the given parent.
    std::string name, rig;
    std::function<eng::Object*(eng::Scene&, eng::Object*)> add;
};
// Lists twelve characters: four dogs, four owners and four creatures. Nothing is built here; the
// list is made when the tests are registered, and `add` runs later, inside each test's own scene.
// The lambdas therefore capture by value, as a reference to a loop variable would dangle by then.
std::vector<Rigged> rigged() {
    std::vector<Rigged> out;
    for (int i = 0; i < 4; ++i) {
        out.push_back({"dog" + std::to_string(i), "dog",
                       [i](eng::Scene& s, eng::Object* p) { return add_dog_model(s, p, i); }});
        out.push_back({"owner" + std::to_string(i), "person",
                       [i](eng::Scene& s, eng::Object* p) { return add_owner_model(s, p, i); }});
    }
    for (const char* kind : {"rat", "cat", "hen", "swan"})
        out.push_back({kind, creature_rig(kind), [kind](eng::Scene& s, eng::Object* p) {
                           return add_creature_model(s, p, kind);
                       }});
    return out;
}

// How far the world point `p` lies outside the shape `o` shows, in metres.
float outside(const eng::Object& o, eng::Vec3 p) {
    const eng::MeshPtr& mesh = o.get<eng::MeshRenderer>()->mesh;
    // The unit shapes are one across, so half the scale is the half extent in metres. Only the
    // shape's own scale is counted, which holds as long as nothing above it is scaled.
    const eng::Vec3 half = o.local_scale() / 2.0f;
    // In the shape's own frame, unscaled.
    const eng::Vec3 q =
        eng::Vec3(glm::inverse(o.world_matrix()) * eng::Vec4(p, 1)) * o.local_scale();
    if (mesh == unit_mesh(Shape::Sphere)) {
        // k tells how many times farther out the point is than the surface in the same direction.
        // With a radius of 0.1 and a point at 0.15, k is 1.5 and the distance 0.15 * (1 - 1 / 1.5)
        // = 0.05. On a stretched sphere this runs along the line to the centre, so it never comes
        // out below the nearest distance.
        const float k = glm::length(q / half);
        return k <= 1 ? 0 : glm::length(q) * (1 - 1 / k);
    }
    if (mesh == unit_mesh(Shape::Cylinder) || mesh == unit_mesh(Shape::Cone)) {
        // A cone is measured as the cylinder around it, so a point beside its tip counts as
        // inside. The excess across and the excess beyond the ends are the two sides of a right
        // triangle, whose long side is the distance.
        const float k = glm::length(eng::Vec2(q.x / half.x, q.z / half.z));
        const float across = k <= 1 ? 0 : glm::length(eng::Vec2(q.x, q.z)) * (1 - 1 / k);
        return glm::length(eng::Vec2(across, std::max(0.0f, std::abs(q.y) - half.y)));
    }
    // Any other mesh is taken for a box: each axis adds only what sticks out past its face, and a
    // point inside gives 0.
    return glm::length(glm::max(glm::abs(q) - half, eng::Vec3(0)));
}

// The nearest that `p` comes to the shapes a part shows itself (not those of
// the parts it carries); -1 when it shows none.
float gap_to(const eng::Object& part, eng::Vec3 p) {
    float best = -1;
    for (size_t i = 0; i < part.child_count(); ++i) {
        const eng::Object* c = part.child(i);
        // Children without a renderer are the joints of further parts and are passed over, so the
        // answer concerns this part's own shapes alone.
        if (!c->get<eng::MeshRenderer>()) continue;
        const float d = outside(*c, p);
        best = best < 0 ? d : std::min(best, d);
    }
    return best;
}

// Collects the joints below the model in depth-first order. An object with a renderer is a shape
// and ends the walk there; one without is a joint. Direct children of the root are walked through
// but not collected, since no part carries them. The first call passes the model as both `o` and
// `root`.
void joints_of(eng::Object* o, eng::Object* root, std::vector<eng::Object*>& out) {
    for (size_t i = 0; i < o->child_count(); ++i) {
        eng::Object* c = o->child(i);
        if (c->get<eng::MeshRenderer>()) continue;
        if (o != root) out.push_back(c);
        joints_of(c, root, out);
    }
}

class Joints : public EngineTest, public ::testing::WithParamInterface<Rigged> {};

// A part turns about a joint on the part that carries it, and its own shapes
// start there: whatever a clip does, no part comes off or floats.
TEST_P(Joints, EveryPartStaysOnItsParentInEveryClip) {
    const Rigged& r = GetParam();
    eng::Object* holder = scene().create("Holder");
    eng::Object* model = r.add(scene(), holder);
    // The animator sits on the holder, above the model, and the clips pose the parts beneath it.
    auto* anim = holder->add<eng::Animator>();
    anim->use_clips(rig_clips(r.rig));
    std::vector<eng::Object*> joints;
    joints_of(model, model, joints);
    ASSERT_FALSE(joints.empty());
    constexpr float kTolerance = 0.015f;
    for (const auto& [name, clip] : anim->clips->clips) {
        // Takes 21 poses, both ends included, 5% of the clip apart. A gap that opens only between
        // two of them is not seen.
        for (int k = 0; k <= 20; ++k) {
            anim->sample_clip(name, float(k) / 20);
            for (eng::Object* j : joints) {
                const eng::Vec3 at = j->position();
                // The joint's position has to be read after the clip is sampled, as the pose moves
                // it. The same point is measured against the shapes of the parent and against the
                // joint's own.
                const float on_parent = gap_to(*j->parent(), at), on_own = gap_to(*j, at);
                // -1 means that the parent shows no shape of its own, so there is nothing to be
                // off from.
                if (on_parent >= 0) {
                    EXPECT_LE(on_parent, kTolerance)
                        << r.name << " " << j->name << " is " << on_parent
                        << " m off its parent in " << name << " at " << k * 5 << "%";
                }
                if (on_own >= 0) {
                    EXPECT_LE(on_own, kTolerance)
                        << r.name << " " << j->name << " starts " << on_own
                        << " m from its joint in " << name << " at " << k * 5 << "%";
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rigs, Joints, ::testing::ValuesIn(rigged()),
                         [](const auto& tp) { return tp.param.name; });

// Lowest and highest world height of the shape `o` shows.
eng::Vec2 heights(const eng::Object& o) {
    // x holds the lowest height and y the highest. Only the mesh of `o` itself counts, not those
    // of its children.
    eng::Vec2 out{1e9f, -1e9f};
    for (const eng::Vec3& p : o.get<eng::MeshRenderer>()->mesh->positions) {
        const float y = (o.world_matrix() * eng::Vec4(p, 1)).y;
        out = {std::min(out.x, y), std::max(out.y, y)};
    }
    return out;
}

// People stand and walk upright, their heads on necks above their
// shoulders, in every clip but those of a body carried off or gone limp.
TEST_F(Models, PeopleStandUprightWithTheirHeadsOnNecks) {
    for (int i = 0; i < 4; ++i) {
        eng::Object* h = scene().create("Holder");
        add_owner_model(scene(), h, i);
        auto* anim = h->add<eng::Animator>();
        anim->use_clips(rig_clips("person"));
        eng::Object* spine = h->find("Spine");
        // All four parts are needed: the spine for the lean, the face and shoulders for the neck's
        // length. Stopping here keeps the loops below from using a null pointer.
        ASSERT_TRUE(spine && h->find("Face") && h->find("Shoulders") && h->find("Neck"));
        for (const auto& [name, clip] : anim->clips->clips) {
            if (name == "carried" || name == "limp") continue;
            for (int k = 0; k <= 20; ++k) {
                anim->sample_clip(name, float(k) / 20);
                const eng::Vec3 up = spine->rotation() * eng::Vec3(0, 1, 0);
                // The y of a turned unit vector is the cosine of its angle from upright. Rounding
                // can push it just over 1, where acos gives NaN and the check would fail for
                // someone standing straight, hence the min.
                const float tilt = glm::degrees(std::acos(std::min(1.0f, up.y)));
                EXPECT_LE(tilt, 5) << "owner " << i << " leans " << tilt << " degrees in " << name;
                // From the lowest point of the face to the highest of the shoulders. A head sunk
                // between the shoulders makes this negative.
                const float neck = heights(*h->find("Face")).x - heights(*h->find("Shoulders")).y;
                EXPECT_GE(neck, 0.04f) << "owner " << i << "'s chin is " << neck
                                       << " m over the shoulders in " << name;
            }
        }
    }
}

TEST_F(Models, FourDogsEachLookTheirOwn) {
    std::vector<std::set<std::tuple<float, float, float>>> looks;
    for (int i = 0; i < 4; ++i) {
        eng::Object* h = holder();
        eng::Object* m = add_dog_model(scene(), h, i);
        ASSERT_EQ(m->parent(), h);
        const Bounds b = bounds_of(*h);
        EXPECT_NEAR(b.min.y, 0, 0.02f) << "dog " << i << " stands on its origin";
        // A dog faces along z, so its length must lie on that axis; a model built sideways would
        // be wider than long.
        EXPECT_GT(b.size().z, b.size().x) << "dog " << i << " is longer than wide";
        EXPECT_LT(b.size().y, 1.2f);
        // The head is at the front (+z).
        eng::Object* head = m->find("Head");
        ASSERT_TRUE(head);
        EXPECT_GT(head->position().z, 0.2f);
        looks.push_back(colours(*h));
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(looks[i], looks[j]) << i << " and " << j;
}

TEST_F(Models, DogIndicesWrapRound) {
    eng::Object* a = holder();
    eng::Object* b = holder();
    add_dog_model(scene(), a, 1);
    // 5 wraps to 1, and so must -3 below. C++'s % alone leaves -3 % 4 at -3, so a negative index
    // needs 4 added to land on 1. Equal colours are enough to tell the dog, since no two of the
    // four share a look.
    add_dog_model(scene(), b, 5);
    EXPECT_EQ(colours(*a), colours(*b));
    eng::Object* c = holder();
    add_dog_model(scene(), c, -3);
    EXPECT_EQ(colours(*a), colours(*c));
}

TEST_F(Models, FourOwnersArePeopleOfTheirOwnLook) {
    std::vector<std::set<std::tuple<float, float, float>>> looks;
    for (int i = 0; i < 4; ++i) {
        eng::Object* h = holder();
        add_owner_model(scene(), h, i);
        const Bounds b = bounds_of(*h);
        EXPECT_NEAR(b.min.y, 0, 0.02f);
        EXPECT_GT(b.size().y, 1.4f);
        EXPECT_LT(b.size().y, 2.0f);
        looks.push_back(colours(*h));
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(looks[i], looks[j]);
}

TEST_F(Models, ModelsOnlyAddMeshesAndLeaveTheHolderAlone) {
    eng::Object* h = holder();
    // Away from the origin, so that a model which resets its holder's position is caught.
    h->set_position({3, 0, 4});
    add_dog_model(scene(), h, 0);
    add_owner_model(scene(), h, 2);
    EXPECT_EQ(h->tag, "Animal");
    EXPECT_EQ(h->position(), eng::Vec3(3, 0, 4));
    EXPECT_TRUE(h->components().empty());
    for (auto* mr : h->get_all_in_children<eng::MeshRenderer>()) {
        // The renderer is the only component on a shape, which rules out a collider: what a model
        // looks like must not change what the body bumps into.
        EXPECT_EQ(mr->object()->components().size(), 1u) << mr->object()->path();
        EXPECT_EQ(mr->object()->child_count(), 0u) << "scaled parts have no children";
    }
}

TEST_F(Models, SharedShapesKeepTheMeshCountSmall) {
    eng::Object* h = holder();
    for (int i = 0; i < 4; ++i) add_dog_model(scene(), h, i);
    add_room_dressing(scene(), h, true, 0, {20, 16});
    std::set<const eng::Mesh*> meshes;
    // Meshes are told apart by address, so a part that makes its own copy of a shape adds to the
    // count even if it looks the same.
    for (auto* mr : h->get_all_in_children<eng::MeshRenderer>()) meshes.insert(mr->mesh.get());
    EXPECT_LE(meshes.size(), 5u);
}

TEST_F(Models, EffectsCarryTheirStyle) {
    eng::Object* h = holder();
    eng::Object* fx = add_effect(scene(), h, "BoostEffect", booster_effect());
    ASSERT_EQ(fx->parent(), h);
    auto* em = fx->get<eng::ParticleEmitter>();
    ASSERT_TRUE(em);
    EXPECT_GT(em->style.rate, 0);
    // One-shot effects burst; the coin twinkles on and on.
    EXPECT_GT(hit_effect().burst, 0);
    EXPECT_EQ(hit_effect().rate, 0);
    EXPECT_GT(coin_sparkle().rate, 0);
    EXPECT_GT(eat_effect().rate, 0);
}

// `size` is the room's full extent along x and z, centred on the origin: {14, 10} runs from -7 to
// 7 and from -5 to 5.
struct DressingCase {
    bool park;
    int level;
    eng::Vec2 size;
};

class Dressing : public EngineTest, public ::testing::WithParamInterface<DressingCase> {};

// Dressing is only looks: nothing to bump into inside the room, nothing solid
// anywhere, and everything tall stands outside the walls.
TEST_P(Dressing, LeavesTheRoomToItsDataAndStandsOutsideIt) {
    const DressingCase c = GetParam();
    eng::Object* level = scene().create("Level");
    eng::Object* d = add_room_dressing(scene(), level, c.park, c.level, c.size);
    ASSERT_EQ(d->parent(), level);
    int pieces = 0;
    for (auto* mr : level->get_all_in_children<eng::MeshRenderer>()) {
        ++pieces;
        EXPECT_EQ(mr->object()->components().size(), 1u) << mr->object()->path();
        const Bounds b = bounds_of(*mr->object());
        // A piece counts as inside if its floor plan overlaps the room at all, even partly, while
        // one that just touches the edge does not. In a room 14 wide, a piece from x = 7 to 9 is
        // outside. Ground that reaches under the room counts as inside too, so it must be low and
        // marked on_ground.
        const bool inside = b.max.x > -c.size.x / 2 && b.min.x < c.size.x / 2 &&
                            b.max.z > -c.size.y / 2 && b.min.z < c.size.y / 2;
        if (inside) {
            EXPECT_LT(b.max.y, 0.03f) << mr->object()->path() << " stands in the room";
            // It lies on the room's floor: it casts no shadow and is drawn after
            // what stands on it.
            EXPECT_TRUE(mr->on_ground) << mr->object()->path();
        }
    }
    // Keeps the loop from passing on an empty or nearly empty dressing.
    EXPECT_GT(pieces, 20);
    EXPECT_LT(bounds_of(*level).min.y, -0.1f) << "no ground under the room";
}

// Tests are named by place and level, as in House3 or Park6, so two cases may not share both.
INSTANTIATE_TEST_SUITE_P(
    Rooms, Dressing,
    ::testing::Values(DressingCase{false, 0, {14, 10}}, DressingCase{false, 3, {16, 12}},
                      DressingCase{true, 0, {20, 16}}, DressingCase{true, 1, {20, 16}},
                      DressingCase{true, 6, {12, 20}}),
    [](const auto& tp) { return (tp.param.park ? "Park" : "House") + test_name(tp.param.level); });

}  // namespace

namespace {

TEST(LevelEffects, EveryDogSparksOnlyWhileTheBoostGlowIsOn) {
    auto e = make_game_test_engine();
    e->scenes.load_now(e->scene, 2);
    run_frames(*e, 1);
    eng::Object* hud = e->scene.find("HUD");
    ASSERT_TRUE(hud);
    eng::Object* glow = hud->find("BoostEffect");
    ASSERT_TRUE(glow);
    int dogs = 0;
    for (eng::ParticleEmitter* em : e->scene.find_all<eng::ParticleEmitter>(true))
        if (em->object()->name == "BoostSparks") {
            ++dogs;
            // All the dogs' sparks hang on the one glow object in the HUD, compared by address: a
            // look-alike elsewhere would not switch them.
            EXPECT_EQ(em->while_active.get(), glow);
            EXPECT_EQ(em->object()->parent()->tag, "Animal");
        }
    // Without this count a level with no sparks at all would pass, as the loop would check
    // nothing.
    EXPECT_EQ(dogs, 4);
}

}  // namespace
