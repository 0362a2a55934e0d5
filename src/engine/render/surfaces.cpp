/*
 * Paints surface pictures from arithmetic alone, so the same surface gives the same bytes every
 * time. paint_surface asks pixel for a colour at each pixel centre, and pixel builds its patterns
 * from hashed lattice noise and from grid lines softened by inset. halve_surface shrinks such a
 * picture by one step. surface_repeat and box_uv serve the drawing side, turning a position and
 * normal into picture coordinates.
 */
#include "engine/render/surfaces.h"

#include <stb_image_resize.h>

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr int N = kSurfaceSize;

// A fixed hash of a lattice point, 0 to 1. The lattice wraps at `period`
// so that every picture tiles.
float hash(int x, int y, int period, int seed) {
    // C++ remainders keep the sign, hence the second step: with period 4, -1 gives -1, then 3.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned arithmetic, because these products overflow and only unsigned overflow is defined
    // to wrap.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth value noise, 0 to 1, over `cells` lattice cells across the picture.
float noise(float u, float v, int cells, int seed) {
    const float x = u * float(cells), y = v * float(cells);
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    // Eases the fraction so the slope is 0 at lattice points and no creases show there: 0.25
    // becomes about 0.16.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // The right and lower neighbours may lie past the last cell; hash wraps them. With 4 cells, u
    // = 0.9 falls in cell 3 and blends towards cell 0.
    const float a = hash(ix, iy, cells, seed), b = hash(ix + 1, iy, cells, seed);
    const float c = hash(ix, iy + 1, cells, seed), d = hash(ix + 1, iy + 1, cells, seed);
    return glm::mix(glm::mix(a, b, fx), glm::mix(c, d, fx), fy);
}

float grain(float u, float v, int seed) {
    // The weights add up to 1, so the sum stays within 0 to 1.
    return 0.5f * noise(u, v, 4, seed) + 0.3f * noise(u, v, 16, seed + 1) +
           0.2f * noise(u, v, 64, seed + 2);
}

// 1 inside a cell of a grid, falling to 0 within `edge` (of a cell) of its sides.
float inset(float f, float edge) { return std::clamp(std::min(f, 1 - f) / edge, 0.0f, 1.0f); }

// One pixel of a surface, at (u, v) in the picture (0 to 1).
Vec3 pixel(Surface s, float u, float v) {
    switch (s) {
        case Surface::Plain:
            return Vec3(1);
        case Surface::Wood: {
            // Eight planks, each cut once at its own place, with grain along them.
            const int row = int(v * 8);
            const float cut = hash(row, 0, 8, 3);
            const float along = std::fmod(u + cut + 1, 1.0f);
            // Two boards to a row, numbered 0 to 15, which fits the hash period of 16 used for
            // their tone; a smaller period would make boards share tones.
            const int board = row * 2 + (along < 0.5f ? 0 : 1);
            const float gap =
                inset(std::fmod(v * 8, 1.0f), 0.08f) * inset(along * 2 - int(along * 2), 0.01f);
            // Sampling u at a quarter of the rate draws the streaks out four times longer along
            // the plank.
            const float streak = noise(u * 0.25f, v, 32, 5) * 0.5f + noise(u, v, 64, 6) * 0.5f;
            const float tone = 0.78f + 0.14f * hash(board, 1, 16, 4) + 0.1f * streak;
            return Vec3(1.0f, 0.96f, 0.9f) * tone * glm::mix(0.55f, 1.0f, gap);
        }
        case Surface::Tiles: {
            const float fu = std::fmod(u * 4, 1.0f), fv = std::fmod(v * 4, 1.0f);
            const float edge = inset(fu, 0.06f) * inset(fv, 0.06f);
            const float tone = 0.93f + 0.07f * hash(int(u * 4), int(v * 4), 4, 7);
            // Brightest along one diagonal of the tile, fading to nothing at the two corners off
            // it. The sum can pass 1, which paint_surface clamps.
            const float gloss = 0.04f * (1 - std::abs(fu + fv - 1));
            return glm::mix(Vec3(0.72f, 0.72f, 0.7f), Vec3(tone + gloss), edge);
        }
        case Surface::Carpet:
            // With N as both factor and period, the hash gives each pixel its own speck.
            return Vec3(0.8f + 0.2f * (0.6f * hash(int(u * N), int(v * N), N, 8) +
                                       0.4f * noise(u, v, 16, 9)));
        case Surface::Wallpaper: {
            const float f = std::fmod(u * 8, 1.0f);
            const bool wide = int(u * 8) % 2 == 0;
            const float dot = glm::length(Vec2(f - 0.5f, std::fmod(v * 8, 1.0f) - 0.5f));
            if (wide) return Vec3(dot < 0.16f ? 0.84f : 1.0f);
            return Vec3(0.9f, 0.9f, 0.93f) * (0.97f + 0.03f * noise(u, v, 32, 10));
        }
        case Surface::Brick: {
            const int row = int(v * 8);
            // Odd rows slide by a quarter of a brick so that upright joints do not line up.
            const float shift = row % 2 ? 0.25f : 0.0f;
            const float across = std::fmod(u * 2 + shift, 1.0f);
            const int brick = row * 4 + int(std::fmod(u * 2 + shift, 2.0f) * 2);
            const float mortar = inset(across, 0.04f) * inset(std::fmod(v * 8, 1.0f), 0.12f);
            const float tone = 0.8f + 0.2f * hash(brick, 2, 32, 11) - 0.1f * noise(u, v, 32, 12);
            return glm::mix(Vec3(0.92f, 0.9f, 0.86f), Vec3(0.78f, 0.42f, 0.32f) * tone, mortar);
        }
        case Surface::Grass: {
            // Halving v makes each blade one pixel wide and two high.
            const float blades = hash(int(u * N), int(v * N / 2), N, 13);
            const float clumps = noise(u, v, 8, 14);
            return Vec3(0.9f, 1.0f, 0.85f) * (0.7f + 0.18f * clumps + 0.12f * blades);
        }
        case Surface::Sand:
            // Six whole waves fit the height, so the ripples meet when the picture repeats; the
            // noise bends them by up to one full wave.
            return Vec3(1.0f, 0.97f, 0.9f) *
                   (0.86f + 0.08f * hash(int(u * N), int(v * N), N, 15) +
                    0.06f * std::sin(6.2831853f * (v * 6 + noise(u, v, 4, 16))));
        case Surface::Path: {
            const int row = int(v * 4);
            const float shift = row % 2 ? 0.5f : 0.0f;
            const float fu = std::fmod(u * 3 + shift, 1.0f), fv = std::fmod(v * 4, 1.0f);
            // Wrapping at 3 gives a slab cut by the picture's side one number on both sides. In
            // row 1, u = 0.9 gives 3.2, wrapped to 0.2, so slab 3, the same as at u = 0.05.
            const int slab = row * 3 + int(std::fmod(u * 3 + shift, 3.0f));
            const float edge = inset(fu, 0.05f) * inset(fv, 0.07f);
            const float tone = 0.84f + 0.12f * hash(slab, 3, 12, 17) + 0.06f * grain(u, v, 18);
            return glm::mix(Vec3(0.55f), Vec3(tone), edge);
        }
        case Surface::Metal: {
            const float fu = std::fmod(u * 2, 1.0f), fv = std::fmod(v * 2, 1.0f);
            const float seam = inset(fu, 0.02f) * inset(fv, 0.02f);
            // Folding the plate onto one corner lets a single distance test place a rivet in all
            // four.
            Vec2 d(std::min(fu, 1 - fu), std::min(fv, 1 - fv));
            const bool rivet = glm::length(d - Vec2(0.07f)) < 0.025f;
            const float brushed = 0.93f + 0.07f * noise(u * 0.1f, v, 64, 19);
            return Vec3(rivet ? 1.0f : brushed * glm::mix(0.6f, 1.0f, seam));
        }
        case Surface::Fabric: {
            const float a = std::sin(6.2831853f * u * 32), b = std::sin(6.2831853f * v * 32);
            return Vec3(0.88f + 0.06f * a * b + 0.06f * noise(u, v, 16, 20));
        }
    }
    // Reached only by a value outside the cases above, which paints white.
    return Vec3(1);
}

}  // namespace

std::vector<uint8_t> paint_surface(Surface s) {
    std::vector<uint8_t> out(size_t(N) * N * 4);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Sampling at centres keeps u and v below 1, so int(v * 8) stays within 0 to 7 and row
            // numbers stay in range.
            const Vec3 c = glm::clamp(pixel(s, (float(x) + 0.5f) / N, (float(y) + 0.5f) / N),
                                      Vec3(0), Vec3(1));
            uint8_t* p = &out[(size_t(y) * N + x) * 4];
            for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::lround(c[k] * 255));
            p[3] = 255;
        }
    return out;
}

std::vector<uint8_t> halve_surface(const std::vector<uint8_t>& rgba, int size) {
    // A picture of size 1 stays at 1 instead of vanishing.
    const int half = std::max(size / 2, 1);
    std::vector<uint8_t> out(size_t(half) * half * 4);
    // Wrapping at the edges keeps the smaller picture tiling, and the linear setting averages the
    // bytes as they stand. The input must be square with four bytes a pixel.
    stbir_resize_uint8_generic(rgba.data(), size, size, size * 4, out.data(), half, half, half * 4,
                               4, STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_WRAP, STBIR_FILTER_BOX,
                               STBIR_COLORSPACE_LINEAR, nullptr);
    return out;
}

const Surface* surface_named(const std::string& name) {
    // The order must follow the Surface values, since the index found here is cast straight to
    // one.
    static const char* const names[kSurfaceCount] = {"plain",     "wood",  "tiles", "carpet",
                                                     "wallpaper", "brick", "grass", "sand",
                                                     "path",      "metal", "fabric"};
    // Static, so the returned pointer stays good after the call; each slot only ever receives its
    // own value.
    static Surface all[kSurfaceCount];
    for (int i = 0; i < kSurfaceCount; ++i)
        if (name == names[i]) return &(all[i] = Surface(i));
    return nullptr;
}

float surface_repeat(Surface s) {
    // Metres per repeat: planks some 15 cm wide, tiles 30 cm, bricks 7 cm high.
    static const float metres[kSurfaceCount] = {1,    1.2f, 1.2f, 0.5f, 1.0f, 0.6f,
                                                1.5f, 1.0f, 2.0f, 2.0f, 0.3f};
    const int i = int(s);
    return i >= 0 && i < kSurfaceCount ? metres[i] : 1.0f;
}

Vec2 box_uv(Vec3 p, Vec3 n, float repeat) {
    // Projects along the axis the normal leans to most, with ties going to y first, then x. For p
    // = (3, 1, 2), n = (1, 0, 0) and repeat 2, the result is (2, 1) / 2 = (1, 0.5).
    const Vec3 a = glm::abs(n);
    Vec2 uv;
    if (a.y >= a.x && a.y >= a.z)
        uv = {p.x, p.z};
    else if (a.x >= a.z)
        uv = {p.z, p.y};
    else
        uv = {p.x, p.y};
    // The floor keeps a zero or negative repeat from dividing by zero or flipping the picture.
    return uv / std::max(repeat, 1e-3f);
}

}  // namespace eng
