#include "engine/render/surfaces.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using eng::Surface;

int channel(const std::vector<uint8_t>& px, int x, int y, int k) {
    return px[(size_t(y) * eng::kSurfaceSize + size_t(x)) * 4 + size_t(k)];
}

// The pictures repeat across whole floors: a seam shows as a jump in
// brightness between the last column and the first that no neighbouring
// columns inside the picture make.
TEST(Surfaces, EveryPictureTilesWithoutASeamAndOnlyPlainIsBlank) {
    const int n = eng::kSurfaceSize;
    for (int s = 0; s < eng::kSurfaceCount; ++s) {
        const std::vector<uint8_t> px = eng::paint_surface(Surface(s));
        ASSERT_EQ(px.size(), size_t(n) * n * 4);
        // How much two columns, or two rows, differ on average.
        const auto jump = [&](int a, int b, bool rows) {
            long sum = 0;
            for (int i = 0; i < n; ++i)
                for (int k = 0; k < 3; ++k)
                    sum += rows ? std::abs(channel(px, i, a, k) - channel(px, i, b, k))
                                : std::abs(channel(px, a, i, k) - channel(px, b, i, k));
            return double(sum) / (3.0 * n);
        };
        for (bool rows : {false, true}) {
            double inside = 0;
            for (int x = 0; x + 1 < n; ++x) inside = std::max(inside, jump(x, x + 1, rows));
            EXPECT_LE(jump(n - 1, 0, rows), inside + 1) << "surface " << s << (rows ? " rows" : "");
        }
        long spread = 0;
        for (size_t i = 0; i + 4 < px.size(); i += 4) spread += std::abs(px[i] - px[i + 4]);
        if (Surface(s) == Surface::Plain)
            EXPECT_EQ(spread, 0);
        else
            EXPECT_GT(spread, n * n / 8) << "surface " << s << " has no pattern";
    }
}

TEST(Surfaces, NamesFindTheirSurfaceAndUnknownNamesNone) {
    ASSERT_NE(eng::surface_named("brick"), nullptr);
    EXPECT_EQ(*eng::surface_named("brick"), Surface::Brick);
    EXPECT_EQ(*eng::surface_named("wood"), Surface::Wood);
    EXPECT_EQ(eng::surface_named("Brick"), nullptr);
    EXPECT_EQ(eng::surface_named(""), nullptr);
    EXPECT_EQ(eng::surface_repeat(Surface(200)), 1.0f);  // out of range: a safe repeat
}

struct UvCase {
    const char* face;
    eng::Vec3 p, n;
    eng::Vec2 uv;
};

class BoxUv : public ::testing::TestWithParam<UvCase> {};

// Floors take x and z; walls take their run and the height, so bricks and
// wallpaper stand upright.
TEST_P(BoxUv, LaysThePictureFlatOnTheFaceItFaces) {
    const UvCase& c = GetParam();
    const eng::Vec2 uv = eng::box_uv(c.p, c.n, 2);
    EXPECT_NEAR(uv.x, c.uv.x, 1e-5f);
    EXPECT_NEAR(uv.y, c.uv.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, BoxUv,
    ::testing::Values(UvCase{"floor", {4, 0, 6}, {0, 1, 0}, {2, 3}},
                      UvCase{"back_wall", {4, 2, 6}, {0, 0, -1}, {2, 1}},
                      UvCase{"side_wall", {4, 2, 6}, {1, 0, 0}, {3, 1}},
                      UvCase{"mostly_up", {4, 2, 6}, {0.3f, 0.9f, 0.2f}, {2, 3}},
                      UvCase{"mostly_back", {-4, 1, 0}, {-0.2f, 0.1f, -0.9f}, {-2, 0.5f}}),
    [](const auto& tp) { return std::string(tp.param.face); });

}  // namespace

namespace {

// Each pixel of the smaller copy is the mean of the four it stands for, so a
// far floor keeps the picture's brightness and its colours do not bleed.
TEST(Surfaces, HalvingAveragesEachSquareOfFour) {
    const int n = 4;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &px[(size_t(y) * n + size_t(x)) * 4];
            // Black and white squares on the left half, plain red on the right.
            const bool left = x < 2;
            p[0] = left ? ((x + y) % 2 ? 255 : 0) : 200;
            p[1] = left ? p[0] : 0;
            p[2] = left ? p[0] : 0;
            p[3] = 255;
        }
    const std::vector<uint8_t> half = eng::halve_surface(px, n);
    ASSERT_EQ(half.size(), size_t(2 * 2 * 4));
    for (int y = 0; y < 2; ++y) {
        const uint8_t* grey = &half[size_t(y) * 2 * 4];
        const uint8_t* red = grey + 4;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(grey[k], 128, 1) << "row " << y;
        EXPECT_EQ(red[0], 200);
        EXPECT_EQ(red[1], 0);
        EXPECT_EQ(grey[3], 255);
    }
    EXPECT_EQ(eng::halve_surface(std::vector<uint8_t>(4, 9), 1).size(), 4u);
}

}  // namespace
