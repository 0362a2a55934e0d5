#include "scenes/models.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/object.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/scenery.h"
#include "support/test_support.h"

namespace {

struct Bounds {
    eng::Vec3 min{1e9f}, max{-1e9f};
    eng::Vec3 size() const { return max - min; }
};

// World bounds of every mesh under `o`.
Bounds bounds_of(const eng::Object& o) {
    Bounds b;
    for (eng::MeshRenderer* mr : o.get_all_in_children<eng::MeshRenderer>()) {
        const eng::Mat4 m = mr->object()->world_matrix();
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
    std::set<std::tuple<float, float, float>> out;
    for (eng::MeshRenderer* mr : o.get_all_in_children<eng::MeshRenderer>())
        out.insert({mr->color.r, mr->color.g, mr->color.b});
    return out;
}

class Models : public EngineTest {
  protected:
    eng::Object* holder(const std::string& name = "Holder") {
        eng::Object* h = scene().create(name);
        h->tag = "Animal";
        return h;
    }
};

TEST_F(Models, FourDogsEachLookTheirOwn) {
    std::vector<std::set<std::tuple<float, float, float>>> looks;
    for (int i = 0; i < 4; ++i) {
        eng::Object* h = holder();
        eng::Object* m = add_dog_model(scene(), h, i);
        ASSERT_EQ(m->parent(), h);
        const Bounds b = bounds_of(*h);
        EXPECT_NEAR(b.min.y, 0, 0.02f) << "dog " << i << " stands on its origin";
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
    h->set_position({3, 0, 4});
    add_dog_model(scene(), h, 0);
    add_breakable_model(scene(), h, "gift");
    EXPECT_EQ(h->tag, "Animal");
    EXPECT_EQ(h->position(), eng::Vec3(3, 0, 4));
    EXPECT_TRUE(h->components().empty());
    for (auto* mr : h->get_all_in_children<eng::MeshRenderer>()) {
        EXPECT_EQ(mr->object()->components().size(), 1u) << mr->object()->path();
        EXPECT_EQ(mr->object()->child_count(), 0u) << "scaled parts have no children";
    }
}

TEST_F(Models, SharedShapesKeepTheMeshCountSmall) {
    eng::Object* h = holder();
    for (int i = 0; i < 4; ++i) add_dog_model(scene(), h, i);
    add_house_room(scene(), h, 0);
    std::set<const eng::Mesh*> meshes;
    for (auto* mr : h->get_all_in_children<eng::MeshRenderer>()) meshes.insert(mr->mesh.get());
    EXPECT_LE(meshes.size(), 5u);
}

const char* kKinds[] = {"plant",  "cube",    "vasel", "gift",       "watermelon", "box",
                        "barrel", "crystal", "deer",  "helicopter", "pumpkin"};

TEST_F(Models, EveryBreakableKindHasItsOwnLookAndFitsInAMetre) {
    std::set<std::set<std::tuple<float, float, float>>> looks;
    for (const char* kind : kKinds) {
        eng::Object* h = holder();
        add_breakable_model(scene(), h, kind);
        const Bounds b = bounds_of(*h);
        EXPECT_NEAR(b.min.y, 0, 0.02f) << kind;
        EXPECT_LT(std::max(b.size().x, b.size().z), 1.3f) << kind;
        EXPECT_LT(b.size().y, 1.3f) << kind;
        looks.insert(colours(*h));
    }
    EXPECT_EQ(looks.size(), std::size(kKinds));
}

TEST_F(Models, UnknownBreakableKindIsACrate) {
    eng::Object* a = holder();
    eng::Object* b = holder();
    add_breakable_model(scene(), a, "box");
    add_breakable_model(scene(), b, "spaceship");
    EXPECT_EQ(colours(*a), colours(*b));
}

TEST_F(Models, PiecesAreSmallAndTakeTheirKindsColour) {
    eng::Object* h = holder();
    for (int i = 0; i < 6; ++i) {
        eng::Object* p = add_piece_model(scene(), h, "pumpkin", i);
        EXPECT_LT(glm::length(bounds_of(*p).size()), 0.4f);
    }
    EXPECT_EQ(add_piece_model(scene(), h, "pumpkin", 0)->get<eng::MeshRenderer>()->color,
              add_piece_model(scene(), h, "pumpkin", 2)->get<eng::MeshRenderer>()->color);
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

class Scenery : public EngineTest, public ::testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(Scenery, FloorAtZeroAndTheMiddleClearForPlay) {
    const auto [park, level] = GetParam();
    eng::Object* h = scene().create("Level");
    eng::Object* place = park ? add_park(scene(), h, level) : add_house_room(scene(), h, level);
    ASSERT_EQ(place->parent(), h);
    int pieces = 0;
    for (auto* mr : h->get_all_in_children<eng::MeshRenderer>()) {
        const Bounds b = bounds_of(*mr->object());
        ++pieces;
        const bool in_middle = b.max.x > -8 && b.min.x < 8 && b.max.z > -8 && b.min.z < 8;
        if (in_middle) {
            EXPECT_LT(b.max.y, 0.05f) << mr->object()->path() << " stands in the way";
        }
    }
    EXPECT_GT(pieces, 20);
    const Bounds all = bounds_of(*h);
    EXPECT_LT(all.min.y, -0.05f);  // the floor has some depth below 0
    EXPECT_GT(all.size().x, 20);
}

INSTANTIATE_TEST_SUITE_P(Places, Scenery,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(0, 5)));

}  // namespace
