// The breakables' looks: each kind is drawn dressed (ribbon, stickers, leaves,
// hoops...) while its collision shapes stay the plain solids they were made of.
#include "scenes/breakable_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

#include "level/object_breaking_detection.h"
#include "support/mini_level.h"

namespace {

// A short fingerprint of a hull: its point count and the sum of its points
// weighted by their place in the list, so that a moved, added or reordered
// point shows.
struct Hull {
    size_t points = 0;
    double sum = 0;
};
Hull hull_of(const eng::Object& o) {
    Hull h;
    const auto* c = o.get<eng::MeshCollider>();
    if (!c) return h;
    const eng::ShapeDesc d = c->shape();
    h.points = d.points.size();
    for (size_t i = 0; i < d.points.size(); ++i)
        h.sum += double(i % 7 + 1) * (d.points[i].x + 2.0 * d.points[i].y + 3.0 * d.points[i].z);
    return h;
}

// The collision shapes as they were before the kinds were dressed: points of
// the intact hull and its fingerprint, then the pieces, their points and a
// fingerprint over all of them.
struct Shapes {
    const char* kind;
    size_t points;
    double sum;
    size_t pieces, piece_points;
    double piece_sum;
};
const Shapes kShapes[] = {
    {"Barrel", 288, 798.99362, 12, 348, -9.19993},
    {"Box", 24, 42.35000, 10, 240, -170.06404},
    {"Crystal", 36, 78.66423, 6, 144, 6.21968},
    {"Deer", 216, 823.98001, 9, 216, -54.80640},
    {"Gift_Box", 24, 34.65000, 8, 192, -110.02559},
    {"Helicopter", 168, 231.03500, 7, 168, -98.42880},
    {"Pumpkin", 702, 1102.02304, 9, 1470, 572.71277},
    {"Rubik Cube", 24, 32.34000, 27, 648, -660.44152},
    {"Vassel", 480, 1317.20303, 6, 792, 972.08276},
    {"WaterMelon", 672, 1290.49927, 8, 1440, 665.39778},
    {"plant", 309, 701.79632, 7, 345, -9.05652},
};

class BreakableLooks : public MiniLevel, public ::testing::WithParamInterface<Shapes> {};

// Drawn dressed, shaped plain: the look is more than the solid and brings its
// own colours, while the hulls of the whole and of every piece are the ones
// the kind had before it was dressed.
TEST_P(BreakableLooks, DrawnDressedWithTheirShapesUnchanged) {
    const Shapes& want = GetParam();
    eng::Object* o = breakable(want.kind, {0, 0, 0});
    const Hull whole = hull_of(*o);
    EXPECT_EQ(whole.points, want.points);
    EXPECT_NEAR(whole.sum, want.sum, 1e-3);

    const auto* drawn = o->get<eng::MeshRenderer>()->mesh.get();
    EXPECT_GT(drawn->positions.size(), whole.points) << "the look adds parts to the solid";
    ASSERT_EQ(drawn->colors.size(), drawn->positions.size());
    std::set<std::array<float, 3>> colours;
    for (const eng::Vec4& c : drawn->colors) colours.insert({c.r, c.g, c.b});
    EXPECT_GE(colours.size(), 2u) << "a look of one colour tells nothing apart";

    size_t points = 0;
    double sum = 0;
    const auto& pieces = o->get<ObjectBreakingDetection>()->breakableObjects;
    for (size_t i = 1; i < pieces.size(); ++i) {
        const Hull h = hull_of(*pieces[i]);
        points += h.points;
        sum += h.sum * double(i);
    }
    EXPECT_EQ(pieces.size() - 1, want.pieces);
    EXPECT_EQ(points, want.piece_points);
    EXPECT_NEAR(sum, want.piece_sum, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BreakableLooks, ::testing::ValuesIn(kShapes),
                         [](const auto& tp) {
                             std::string name;
                             for (char c : std::string(tp.param.kind))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// A Rubik cube's cubies fly off black with the stickers of the faces they
// showed: a corner three colours, the hidden middle none.
TEST_F(MiniLevel, RubikCubiesCarryTheirStickers) {
    eng::Object* o = breakable("Rubik Cube", {0, 0, 0});
    const auto& pieces = o->get<ObjectBreakingDetection>()->breakableObjects;
    std::vector<size_t> counts;
    for (size_t i = 1; i < pieces.size(); ++i) {
        std::set<std::array<float, 3>> colours;
        for (const eng::Vec4& c : pieces[i]->get<eng::MeshRenderer>()->mesh->colors)
            colours.insert({c.r, c.g, c.b});
        counts.push_back(colours.size() - 1);  // less the black body
    }
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 3u), 8) << "corners";
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 2u), 12) << "edges";
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 1u), 6) << "face centres";
    EXPECT_EQ(std::count(counts.begin(), counts.end(), 0u), 1) << "the hidden middle";
}

// Breakables of one kind share one set of meshes, each drawn by a renderer of
// its own: breaking one shows its pieces, in the colours the kind gives
// them, while the other stands whole with its pieces hidden.
TEST_F(MiniLevel, BreakablesOfAKindShareTheirLooksYetBreakAlone) {
    eng::Object* a = breakable("Gift_Box", {-1.5f, 0, 2});
    eng::Object* b = breakable("Gift_Box", {1.5f, 0, 2});
    const auto* ra = a->get<eng::MeshRenderer>();
    const auto* rb = b->get<eng::MeshRenderer>();
    ASSERT_NE(ra, rb);
    EXPECT_EQ(ra->mesh, rb->mesh) << "one look for the kind";
    EXPECT_EQ(a->get<eng::MeshCollider>()->mesh, b->get<eng::MeshCollider>()->mesh);
    const auto& pa = a->get<ObjectBreakingDetection>()->breakableObjects;
    const auto& pb = b->get<ObjectBreakingDetection>()->breakableObjects;
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 1; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i]->get<eng::MeshRenderer>()->mesh, pb[i]->get<eng::MeshRenderer>()->mesh);
        EXPECT_EQ(pa[i]->get<eng::MeshRenderer>()->color, pb[i]->get<eng::MeshRenderer>()->color);
        EXPECT_EQ(pa[i]->local_position(), pb[i]->local_position());
    }
    // Walls in the paper's red, the two ribbon strips in gold.
    const eng::Vec4 paper{0.85f, 0.15f, 0.25f, 1}, ribbon{0.95f, 0.8f, 0.2f, 1};
    for (size_t i = 1; i < pa.size(); ++i)
        EXPECT_EQ(pa[i]->get<eng::MeshRenderer>()->color, i + 2 < pa.size() ? paper : ribbon) << i;

    a->get<ObjectBreakingDetection>()->BreakObject();
    frames(1);
    EXPECT_FALSE(ra->enabled());
    EXPECT_TRUE(rb->enabled()) << "the other stands whole";
    for (size_t i = 1; i < pa.size(); ++i) {
        EXPECT_TRUE(pa[i]->get<eng::MeshRenderer>()->enabled());
        EXPECT_FALSE(pb[i]->get<eng::MeshRenderer>()->enabled());
    }
}

// Between near and far a dressed look is drawn as a lighter copy of itself:
// no more triangles, its own colours, within its box; far away as the plain
// solid with its marks. Over every kind the copies save a good share of the triangles, and
// the heaviest looks lose at least a quarter.
TEST_F(MiniLevel, DressedLooksHaveALighterCopyForTheMiddleDistance) {
    size_t look_triangles = 0, light_triangles = 0;
    for (const Shapes& kind : kShapes) {
        const eng::Mesh* look =
            breakable(kind.kind, {0, 0, 0})->get<eng::MeshRenderer>()->mesh.get();
        const eng::Mesh* light = look->coarse.get();
        ASSERT_TRUE(light) << kind.kind;
        const eng::Mesh* plain = &look->for_size(10);
        EXPECT_EQ(&look->for_size(400), look) << kind.kind;
        EXPECT_EQ(&look->for_size(80), light) << kind.kind;
        EXPECT_TRUE(plain == light || plain->indices.size() < light->indices.size())
            << kind.kind << ": the far copy is lighter still, or the light one serves";
        EXPECT_LE(light->indices.size(), look->indices.size()) << kind.kind;
        ASSERT_EQ(light->colors.size(), light->positions.size()) << kind.kind;
        std::set<std::array<float, 4>> colours;
        for (const eng::Vec4& c : look->colors) colours.insert({c.r, c.g, c.b, c.a});
        for (const eng::Vec4& c : light->colors) {
            EXPECT_TRUE(colours.count({c.r, c.g, c.b, c.a}))
                << kind.kind << ": a colour of its own";
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(light->bounds_min[k], look->bounds_min[k] - 1e-5f) << kind.kind;
            EXPECT_LE(light->bounds_max[k], look->bounds_max[k] + 1e-5f) << kind.kind;
        }
        if (std::string(kind.kind) == "Pumpkin" || std::string(kind.kind) == "plant") {
            EXPECT_LE(light->indices.size() * 4, look->indices.size() * 3) << kind.kind;
        }
        // Far away it keeps the colours that tell it apart (a gift's ribbon,
        // a cube's stickers) in a few triangles.
        std::set<std::array<float, 4>> far;
        for (const eng::Vec4& c : plain->colors) far.insert({c.r, c.g, c.b, c.a});
        EXPECT_GE(far.size(), std::min<size_t>(colours.size(), 7)) << kind.kind;
        look_triangles += look->indices.size() / 3;
        light_triangles += light->indices.size() / 3;
    }
    EXPECT_LT(light_triangles * 5, look_triangles * 4);
}

}  // namespace
