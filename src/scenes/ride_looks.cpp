#include "scenes/ride_looks.h"

#include <algorithm>
#include <cmath>

using eng::Quat;
using eng::Surface;
using eng::Vec3;
using eng::Vec4;

namespace {

const Vec4 kWhite = rgb(0xf2f0ea), kGold = rgb(0xe8c040), kDark = rgb(0x2a2a30);
const Vec4 kSteel = rgb(0x9aa0a8), kBlack = rgb(0x1c1c20), kGlow = rgb(0xfff4c0);
const unsigned kBright[] = {0xe74c3c, 0x3498db, 0xf1c40f, 0x2ecc71, 0x9b59b6, 0xe67e22};
constexpr float kTau = 6.2831853f;

Quat about(Vec3 axis, float radians) { return glm::angleAxis(radians, axis); }
Quat yaw(float radians) { return about({0, 1, 0}, radians); }

// A look that runs along its longer side: `build` lays it out along x; a
// prop longer in z gets it turned a quarter.
void along_length(Parts& p, Vec3 s, Vec4 c, void (*build)(Parts&, Vec3, Vec4)) {
    if (s.x >= s.z) return build(p, s, c);
    Parts own;
    build(own, {s.z, s.y, s.x}, c);
    const Quat q = yaw(kTau / 4);
    for (eng::MeshPart& part : own.list) {
        part.position = q * part.position;
        part.rotation = q * part.rotation;
        p.list.push_back(part);
    }
}

// `n` panels round a circle of radius `r`, facing out, alternating `a` and
// `b`: a ride's valance or a tent's striped wall.
void stripes_round(Parts& p, float r, float y, float h, int n, Vec4 a, Vec4 b, Surface surface) {
    const float w = 2 * r * std::sin(kTau / float(2 * n)) + 0.01f;
    for (int i = 0; i < n; ++i) {
        const float t = kTau * float(i) / float(n);
        p.add(Shape::Box, {std::sin(t) * r, y, std::cos(t) * r}, {w, h, 0.04f}, i % 2 ? b : a,
              surface, yaw(t));
    }
}

// Bands round a column of width `w` from y0 to y1, alternating with its paint.
void bands(Parts& p, float w, float y0, float y1, int n, Vec4 band) {
    const float step = (y1 - y0) / float(n);
    for (int i = 0; i < n; i += 2)
        p.add(Shape::Cylinder, {0, y0 + step * (float(i) + 0.5f), 0}, {w, step, w}, band,
              Surface::Metal);
}

void horse(Parts& p, Vec3 at, float facing, Vec4 coat) {
    const Quat q = yaw(facing);
    auto put = [&](Shape shape, Vec3 local, Vec3 size, Vec4 tint, Quat turn = eng::kIdentity) {
        p.add(shape, at + q * local, size, tint, Surface::Plain, q * turn);
    };
    put(Shape::Sphere, {0, 0, 0}, {0.22f, 0.26f, 0.62f}, coat);
    put(Shape::Box, {0, 0.22f, 0.3f}, {0.12f, 0.34f, 0.14f}, coat, about({1, 0, 0}, 0.5f));
    put(Shape::Box, {0, 0.36f, 0.38f}, {0.11f, 0.12f, 0.24f}, coat);
    put(Shape::Box, {0, 0.14f, -0.02f}, {0.24f, 0.05f, 0.22f}, rgb(0xd83a3a));
    for (float z : {-0.2f, 0.2f})
        put(Shape::Box, {0, -0.2f, z}, {0.1f, 0.28f, 0.07f}, coat, about({1, 0, 0}, z * 2));
}

}  // namespace

// The platform: a skirt of lights, a boarded deck, horses rising and falling
// on brass poles, and over it all a striped canopy at the centre pole's top.
void carousel_look(Parts& p, Vec3 s, Vec4 c) {
    const float r = std::min(s.x, s.z) / 2, top = s.y, canopy = top + 3.0f;
    p.add(Shape::Cylinder, {0, top / 2, 0}, {2 * r - 0.04f, top, 2 * r - 0.04f}, c, Surface::Metal);
    p.add(Shape::Cylinder, {0, top - 0.02f, 0}, {2 * r * 0.96f, 0.05f, 2 * r * 0.96f}, kWhite,
          Surface::Wood);
    stripes_round(p, r - 0.04f, top * 0.5f, top * 0.4f, 16, kGold, shade(c, 0.8f), Surface::Metal);
    const int n = 6;
    const unsigned coats[] = {0xffffff, 0x5a3a22, 0xc8a070, 0xe8e0f0};
    for (int i = 0; i < n; ++i) {
        const float t = kTau * (float(i) + 0.5f) / float(n);
        const Vec3 at(std::sin(t) * r * 0.72f, 0, std::cos(t) * r * 0.72f);
        p.add(Shape::Cylinder, at + Vec3(0, (top + canopy) / 2, 0), {0.05f, canopy - top, 0.05f},
              kGold, Surface::Metal);
        horse(p, at + Vec3(0, top + 0.85f + 0.3f * float(i % 2), 0), t + kTau / 4,
              rgb(coats[i % 4]));
    }
    // The canopy: a valance of stripes round a cone roof with a flag.
    stripes_round(p, r - 0.05f, canopy + 0.2f, 0.4f, 16, kWhite, c, Surface::Fabric);
    p.add(Shape::Cylinder, {0, canopy + 0.02f, 0}, {2 * r - 0.1f, 0.04f, 2 * r - 0.1f}, kWhite);
    p.add(Shape::Cone, {0, canopy + 0.9f, 0}, {2 * r, 1.0f, 2 * r}, c, Surface::Fabric);
    p.add(Shape::Cone, {0, canopy + 1.3f, 0}, {r * 0.8f, 0.4f, r * 0.8f}, kWhite, Surface::Fabric);
    p.add(Shape::Sphere, {0, canopy + 1.55f, 0}, Vec3(0.22f), kGold);
}

// The centre pole: gold with painted bands and a crown.
void carousel_pole_look(Parts& p, Vec3 s, Vec4 c) {
    p.add(Shape::Cylinder, {0, s.y / 2, 0}, {s.x * 0.8f, s.y, s.z * 0.8f}, c, Surface::Metal);
    bands(p, s.x * 0.85f, 0.3f, s.y - 0.4f, 9, rgb(0xd83a5a));
    p.add(Shape::Cylinder, {0, 0.1f, 0}, {s.x, 0.2f, s.z}, kGold, Surface::Metal);
    p.add(Shape::Cylinder, {0, s.y - 0.15f, 0}, {s.x, 0.3f, s.z}, kGold, Surface::Metal);
}

namespace {

// The base's housing and, on the legs (4 m, standing on it), the wheel
// itself: two rims joined by spokes, turning on an axle along x, with a
// cabin hanging from every other rim joint.
void big_wheel_along_x(Parts& p, Vec3 s, Vec4 c) {
    p.box({0, s.y / 2, 0}, {s.x, s.y, s.z}, c, Surface::Metal);
    p.box({0, s.y - 0.08f, 0}, {s.x + 0.04f, 0.16f, s.z + 0.04f}, kWhite, Surface::Metal);
    p.box({0, s.y * 0.4f, s.z / 2}, {0.7f, s.y * 0.8f, 0.03f}, kDark);
    const float hub = s.y + 3.8f, r = 2.4f;
    const Vec3 x(1, 0, 0);
    p.add(Shape::Cylinder, {0, hub, 0}, {0.3f, s.x * 0.85f, 0.3f}, kSteel, Surface::Metal,
          about({0, 0, 1}, kTau / 4));
    const int joints = 16;
    const float chord = 2 * r * std::sin(kTau / float(2 * joints)) + 0.05f;
    for (int i = 0; i < joints; ++i) {
        const float a = kTau * float(i) / float(joints);
        const Vec3 rim(0, hub + r * std::cos(a), r * std::sin(a));
        for (float side : {-0.45f, 0.45f}) {
            const float b = a + kTau / float(2 * joints);
            p.add(Shape::Box, {side, hub + r * std::cos(b), r * std::sin(b)}, {0.1f, 0.12f, chord},
                  rgb(0xe74c3c), Surface::Metal, about(x, b));
            if (i % 2 == 0)
                p.add(Shape::Box, {side, hub + r / 2 * std::cos(a), r / 2 * std::sin(a)},
                      {0.06f, r, 0.06f}, kWhite, Surface::Metal, about(x, a));
        }
        if (i % 2 == 0) {
            p.box(rim - Vec3(0, 0.45f, 0), {0.7f, 0.5f, 0.6f}, rgb(kBright[(i / 2) % 6]),
                  Surface::Metal);
            p.add(Shape::Cone, rim - Vec3(0, 0.08f, 0), {0.8f, 0.25f, 0.7f}, kWhite);
            p.box(rim - Vec3(0, 0.1f, 0), {0.04f, 0.2f, 0.04f}, kSteel);
        }
    }
}

}  // namespace

void big_wheel_look(Parts& p, Vec3 s, Vec4 c) { along_length(p, s, c, big_wheel_along_x); }

// A leg of the wheel: a girder with rungs.
void wheel_leg_look(Parts& p, Vec3 s, Vec4 c) {
    for (float x : {-1.0f, 1.0f})
        p.box({x * s.x * 0.35f, s.y / 2, 0}, {s.x * 0.3f, s.y, s.z}, c, Surface::Metal);
    for (float y = 0.3f; y < s.y; y += 0.5f)
        p.box({0, y, 0}, {s.x * 0.5f, 0.06f, s.z * 0.6f}, shade(c, 0.8f), Surface::Metal);
}

namespace {

// Two rails on sleepers over trestles braced crosswise, and a little train
// of cars waiting on top.
void coaster_along_x(Parts& p, Vec3 s, Vec4 c) {
    const float deck = s.y - 0.12f;
    for (float z : {-1.0f, 1.0f})
        p.add(Shape::Cylinder, {0, s.y - 0.05f, z * s.z * 0.3f}, {0.09f, s.x, 0.09f}, kSteel,
              Surface::Metal, about({0, 0, 1}, kTau / 4));
    for (float x = -s.x / 2 + 0.2f; x < s.x / 2; x += 0.5f)
        p.box({x, deck, 0}, {0.12f, 0.06f, s.z * 0.85f}, rgb(0x6a4a30), Surface::Wood);
    p.box({0, deck - 0.08f, 0}, {s.x, 0.1f, s.z * 0.3f}, c, Surface::Metal);
    for (float x = -s.x / 2 + 0.3f; x < s.x / 2; x += 1.5f) {
        for (float z : {-1.0f, 1.0f})
            p.box({x, deck / 2, z * s.z * 0.35f}, {0.1f, deck, 0.1f}, c, Surface::Metal);
        p.add(Shape::Box, {x, deck / 2, 0}, {0.05f, std::hypot(deck, s.z * 0.7f), 0.05f},
              shade(c, 0.8f), Surface::Metal, about({1, 0, 0}, std::atan2(s.z * 0.7f, deck)));
    }
    for (int i = 0; i < 3; ++i) {
        const float x = s.x * 0.2f + float(i) * 0.75f;
        p.box({x, s.y + 0.18f, 0}, {0.68f, 0.3f, s.z * 0.8f}, rgb(kBright[i % 6]), Surface::Metal);
        p.box({x - 0.1f, s.y + 0.36f, 0}, {0.1f, 0.12f, s.z * 0.7f}, kDark);
    }
}

}  // namespace

void coaster_track_look(Parts& p, Vec3 s, Vec4 c) { along_length(p, s, c, coaster_along_x); }

// A lattice tower: four posts braced at every storey.
void trestle_look(Parts& p, Vec3 s, Vec4 c) {
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            p.box({x * s.x * 0.4f, s.y / 2, z * s.z * 0.4f}, {0.06f, s.y, 0.06f}, c,
                  Surface::Metal);
    for (float y = 0.2f; y < s.y; y += 0.5f) {
        p.box({0, y, s.z * 0.4f}, {s.x * 0.85f, 0.04f, 0.04f}, shade(c, 0.8f));
        p.box({0, y, -s.z * 0.4f}, {s.x * 0.85f, 0.04f, 0.04f}, shade(c, 0.8f));
        p.box({s.x * 0.4f, y + 0.25f, 0}, {0.04f, 0.04f, s.z * 0.85f}, shade(c, 0.8f));
        p.box({-s.x * 0.4f, y + 0.25f, 0}, {0.04f, 0.04f, s.z * 0.85f}, shade(c, 0.8f));
    }
    p.box({0, s.y - 0.04f, 0}, {s.x, 0.08f, s.z}, kSteel, Surface::Metal);
}

// The arena: a dark steel floor inside a rubber rail striped yellow and
// black, with a light on a post at each corner.
void bumper_arena_look(Parts& p, Vec3 s, Vec4 c) {
    p.box({0, s.y / 2 - 0.02f, 0}, {s.x - 0.1f, s.y - 0.04f, s.z - 0.1f}, shade(c, 0.6f),
          Surface::Metal);
    const float rail = 0.18f;
    for (int side = 0; side < 4; ++side) {
        const bool along_x = side < 2;
        const float len = along_x ? s.x : s.z - 2 * rail, sign = side % 2 ? 1.0f : -1.0f;
        const int n = std::max(2, int(len / 0.5f));
        for (int i = 0; i < n; ++i) {
            const float u = -len / 2 + len * (float(i) + 0.5f) / float(n);
            const Vec3 at = along_x ? Vec3(u, s.y - 0.1f, sign * (s.z / 2 - rail / 2))
                                    : Vec3(sign * (s.x / 2 - rail / 2), s.y - 0.1f, u);
            const Vec3 size =
                along_x ? Vec3(len / float(n), 0.2f, rail) : Vec3(rail, 0.2f, len / float(n));
            p.box(at, size, i % 2 ? kBlack : rgb(0xf1c40f));
        }
    }
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f}) {
            const Vec3 at(x * (s.x / 2 - 0.1f), 0, z * (s.z / 2 - 0.1f));
            p.add(Shape::Cylinder, at + Vec3(0, 1.2f, 0), {0.08f, 2.4f, 0.08f}, kSteel,
                  Surface::Metal);
            p.add(Shape::Sphere, at + Vec3(0, 2.45f, 0), Vec3(0.18f), kGlow);
        }
}

// A car: a glossy tub on a fat rubber ring, a seat, a wheel, and the pole
// that would draw its power from the ceiling.
void bumper_car_look(Parts& p, Vec3 s, Vec4 c) {
    p.add(Shape::Cylinder, {0, 0.1f, 0}, {s.x, 0.2f, s.z}, kBlack);
    p.box({0, 0.3f, 0}, {s.x * 0.86f, 0.28f, s.z * 0.9f}, c, Surface::Metal);
    p.box({0, 0.5f, -s.z * 0.3f}, {s.x * 0.7f, 0.3f, 0.12f}, shade(c, 0.7f), Surface::Fabric);
    p.box({0, 0.45f, s.z * 0.25f}, {s.x * 0.7f, 0.08f, s.z * 0.3f}, kWhite, Surface::Metal);
    p.add(Shape::Cylinder, {0, 0.62f, s.z * 0.12f}, {0.25f, 0.04f, 0.25f}, kDark, Surface::Plain,
          about({1, 0, 0}, -0.6f));
    p.add(Shape::Cylinder, {0, 1.3f, -s.z * 0.42f}, {0.05f, 1.6f, 0.05f}, kSteel, Surface::Metal);
    p.add(Shape::Sphere, {0, 2.12f, -s.z * 0.42f}, Vec3(0.1f), kGlow);
}

// A booth or stall: a painted body, a counter at the front and a striped
// awning over it.
void stall_look(Parts& p, Vec3 s, Vec4 c) {
    const float body = s.y * 0.78f;
    p.box({0, body / 2, 0}, {s.x, body, s.z}, kWhite, Surface::Wood);
    p.box({0, body * 0.55f, s.z / 2 - 0.02f}, {s.x, 0.08f, 0.12f}, c, Surface::Metal);
    p.box({0, body * 0.78f, s.z / 2 + 0.005f}, {s.x * 0.8f, body * 0.35f, 0.01f}, kDark);
    const int stripes = std::max(3, int(s.x / 0.3f));
    const float w = s.x / float(stripes);
    for (int i = 0; i < stripes; ++i)
        p.box({-s.x / 2 + w * (float(i) + 0.5f), body + (s.y - body) / 2, 0.03f},
              {w, s.y - body, s.z + 0.06f}, i % 2 ? kWhite : c, Surface::Fabric);
}

// A ticket booth: a kiosk with a window all round its front, a pointed roof
// and a pennant.
void ticket_booth_look(Parts& p, Vec3 s, Vec4 c) {
    const float body = s.y * 0.75f;
    p.box({0, body / 2, 0}, {s.x * 0.9f, body, s.z * 0.9f}, c, Surface::Wood);
    p.box({0, body * 0.3f, 0}, {s.x, body * 0.6f, s.z}, kWhite, Surface::Wood);
    p.box({0, body * 0.72f, s.z * 0.45f + 0.01f}, {s.x * 0.7f, body * 0.35f, 0.02f}, rgb(0xa8d0f0));
    p.box({0, body * 0.58f, s.z / 2}, {s.x * 0.8f, 0.06f, 0.14f}, kGold, Surface::Wood);
    p.box({0, body + 0.06f, 0}, {s.x, 0.12f, s.z}, kWhite);
    p.add(Shape::Cone, {0, (body + s.y) / 2 + 0.06f, 0}, {s.x, s.y - body - 0.1f, s.z}, c,
          Surface::Fabric);
    p.box({0, s.y + 0.3f, 0}, {0.03f, 0.6f, 0.03f}, kSteel);
    p.add(Shape::Wedge, {0.14f, s.y + 0.48f, 0}, {0.26f, 0.2f, 0.02f}, rgb(0xf1c40f));
}

// The popcorn stall: a stall with a striped bucket brimming on its roof.
void popcorn_look(Parts& p, Vec3 s, Vec4 c) {
    stall_look(p, s, c);
    const float w = std::min(s.x, s.z) * 0.5f;
    stripes_round(p, w / 2, s.y + w * 0.4f, w * 0.8f, 10, rgb(0xe74c3c), kWhite, Surface::Plain);
    for (int i = 0; i < 5; ++i)
        p.add(Shape::Sphere,
              {(float(i % 3) - 1) * w * 0.25f, s.y + w * 0.85f + float(i / 3) * w * 0.15f,
               (float(i % 2) - 0.5f) * w * 0.3f},
              Vec3(w * 0.4f), rgb(0xfff0c8));
}

// The food cart: a cart on two wheels under a sunshade.
void food_cart_look(Parts& p, Vec3 s, Vec4 c) {
    const float wheel = std::min(0.5f, s.y * 0.45f);
    p.box({0, wheel * 0.6f + s.y * 0.25f, 0}, {s.x * 0.9f, s.y * 0.5f, s.z * 0.8f}, c,
          Surface::Metal);
    p.box({0, wheel * 0.6f + s.y * 0.52f, 0}, {s.x * 0.92f, 0.05f, s.z * 0.82f}, kSteel,
          Surface::Metal);
    for (float x : {-1.0f, 1.0f})
        p.add(Shape::Cylinder, {x * s.x * 0.3f, wheel / 2, s.z * 0.42f}, {wheel, 0.06f, wheel},
              kDark, Surface::Plain, about({1, 0, 0}, kTau / 4));
    p.box({0, (s.y + wheel) / 2, -s.z * 0.3f}, {0.04f, s.y, 0.04f}, kSteel);
    p.add(Shape::Cone, {0, s.y + 0.2f, 0}, {s.z + 0.1f, 0.35f, s.z + 0.1f}, kWhite,
          Surface::Fabric);
    p.add(Shape::Cone, {0, s.y + 0.3f, 0}, {s.z * 0.5f, 0.2f, s.z * 0.5f}, c, Surface::Fabric);
}

// The ice-cream stall: a stall with a giant cone and scoop on top.
void ice_cream_look(Parts& p, Vec3 s, Vec4 c) {
    stall_look(p, s, c);
    const float w = std::min(s.x, s.z) * 0.45f;
    p.add(Shape::Cone, {0, s.y + w * 0.6f, 0}, {w, w * 1.2f, w}, rgb(0xd8a060), Surface::Wood,
          about({1, 0, 0}, kTau / 2));
    p.add(Shape::Sphere, {0, s.y + w * 1.3f, 0}, Vec3(w * 1.1f), rgb(0xf4a0c0));
    p.add(Shape::Sphere, {0, s.y + w * 1.85f, 0}, Vec3(w * 0.25f), rgb(0xd03030));
}

// The balloon stand: a little cart with a bunch of balloons on strings.
void balloon_stand_look(Parts& p, Vec3 s, Vec4 c) {
    p.box({0, s.y * 0.35f, 0}, {s.x * 0.9f, s.y * 0.7f, s.z * 0.9f}, c, Surface::Wood);
    p.box({0, s.y * 0.72f, 0}, {s.x, 0.06f, s.z}, kWhite, Surface::Wood);
    for (int i = 0; i < 5; ++i) {
        const float t = kTau * float(i) / 5;
        const Vec3 at(std::sin(t) * s.x * 0.25f, s.y + 0.5f + 0.25f * float(i % 2),
                      std::cos(t) * s.z * 0.25f);
        const float rise = at.y - s.y * 0.75f;
        p.box({at.x / 2, s.y * 0.75f + rise / 2, at.z / 2}, {0.015f, rise, 0.015f}, kWhite);
        p.add(Shape::Sphere, at, {0.32f, 0.4f, 0.32f}, rgb(kBright[i % 6]));
    }
}

// The game stall: tins stacked on the counter for knocking down.
void game_stall_look(Parts& p, Vec3 s, Vec4 c) {
    stall_look(p, s, c);
    const float y = s.y * 0.78f * 0.55f + 0.04f;
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3 - row; ++i)
            p.add(Shape::Cylinder,
                  {(float(i) - float(2 - row) / 2) * 0.16f, y + 0.08f + float(row) * 0.15f,
                   s.z / 2 - 0.05f},
                  {0.12f, 0.14f, 0.12f}, rgb(kBright[(row + i) % 6]), Surface::Metal);
}

// The prize booth: big round plush prizes lined up in its window.
void prize_booth_look(Parts& p, Vec3 s, Vec4 c) {
    stall_look(p, s, c);
    const int n = std::max(2, int(s.x / 0.5f));
    const float y = s.y * 0.78f * 0.75f;
    for (int i = 0; i < n; ++i) {
        const float x = -s.x * 0.35f + s.x * 0.7f * float(i) / float(n - 1);
        p.add(Shape::Sphere, {x, y, s.z / 2 - 0.1f}, Vec3(0.28f), rgb(kBright[(i + 3) % 6]));
        for (float ear : {-0.09f, 0.09f})
            p.add(Shape::Sphere, {x + ear, y + 0.14f, s.z / 2 - 0.1f}, Vec3(0.1f),
                  rgb(kBright[(i + 3) % 6]));
    }
}

// A column of an entrance: bands of its paint and white, a gold ball on top.
void striped_column_look(Parts& p, Vec3 s, Vec4 c) {
    p.add(Shape::Cylinder, {0, s.y / 2, 0}, {s.x * 0.85f, s.y, s.z * 0.85f}, kWhite,
          Surface::Metal);
    bands(p, s.x * 0.9f, 0.3f, s.y - 0.3f, 7, c);
    p.add(Shape::Cylinder, {0, 0.15f, 0}, {s.x, 0.3f, s.z}, c, Surface::Metal);
    p.add(Shape::Sphere, {0, s.y + 0.15f, 0}, Vec3(s.x), kGold);
}

// A lamp post: a fluted foot, a slim post, a lantern under a cap.
void lamp_post_look(Parts& p, Vec3 s, Vec4 c) {
    p.add(Shape::Cylinder, {0, 0.25f, 0}, {s.x, 0.5f, s.z}, c, Surface::Metal);
    p.add(Shape::Cylinder, {0, s.y / 2, 0}, {s.x * 0.4f, s.y, s.z * 0.4f}, c, Surface::Metal);
    p.add(Shape::Sphere, {0, s.y - 0.2f, 0}, Vec3(s.x * 1.4f), kGlow);
    p.add(Shape::Cone, {0, s.y + 0.05f, 0}, {s.x * 1.6f, 0.2f, s.z * 1.6f}, c, Surface::Metal);
}

// A litter bin: a painted drum with a dark rim and a domed lid.
void bin_look(Parts& p, Vec3 s, Vec4 c) {
    p.add(Shape::Cylinder, {0, s.y * 0.42f, 0}, {s.x * 0.94f, s.y * 0.84f, s.z * 0.94f}, c,
          Surface::Metal);
    bands(p, s.x * 0.97f, 0.1f, s.y * 0.8f, 5, shade(c, 0.7f));
    p.add(Shape::Cylinder, {0, s.y * 0.86f, 0}, {s.x, 0.06f, s.z}, kDark);
    p.add(Shape::Sphere, {0, s.y * 0.88f, 0}, {s.x * 0.9f, s.y * 0.24f, s.z * 0.9f},
          shade(c, 0.8f));
}

// A bollard: a steel post with a bright band and a dome.
void bollard_look(Parts& p, Vec3 s, Vec4 c) {
    p.add(Shape::Cylinder, {0, (s.y - s.x / 2) / 2, 0}, {s.x, s.y - s.x / 2, s.z}, c,
          Surface::Metal);
    p.add(Shape::Cylinder, {0, s.y * 0.7f, 0}, {s.x * 1.02f, 0.1f, s.z * 1.02f}, rgb(0xf1c40f));
    p.add(Shape::Sphere, {0, s.y - s.x / 2, 0}, {s.x, s.x, s.z}, c);
}

// A fire hydrant: a body, a domed bonnet and caps to either side.
void hydrant_look(Parts& p, Vec3 s, Vec4 c) {
    p.add(Shape::Cylinder, {0, 0.04f, 0}, {s.x, 0.08f, s.z}, shade(c, 0.8f), Surface::Metal);
    p.add(Shape::Cylinder, {0, s.y * 0.42f, 0}, {s.x * 0.6f, s.y * 0.75f, s.z * 0.6f}, c,
          Surface::Metal);
    p.add(Shape::Sphere, {0, s.y * 0.8f, 0}, {s.x * 0.65f, s.y * 0.3f, s.z * 0.65f}, c);
    p.add(Shape::Cylinder, {0, s.y * 0.96f, 0}, {0.06f, 0.08f, 0.06f}, kGold);
    p.add(Shape::Cylinder, {0, s.y * 0.55f, 0}, {0.12f, s.x, 0.12f}, kGold, Surface::Plain,
          about({0, 0, 1}, kTau / 4));
}

// A fountain: a stone basin of water with a two-bowl spout in the middle.
void fountain_look(Parts& p, Vec3 s, Vec4 c) {
    p.add(Shape::Cylinder, {0, s.y / 2, 0}, {s.x, s.y, s.z}, rgb(0xd8d0c0), Surface::Path);
    p.add(Shape::Cylinder, {0, s.y - 0.04f, 0}, {s.x * 0.88f, 0.04f, s.z * 0.88f}, c);
    p.add(Shape::Cylinder, {0, s.y + 0.4f, 0}, {0.2f, 0.8f, 0.2f}, rgb(0xd8d0c0), Surface::Path);
    p.add(Shape::Cylinder, {0, s.y + 0.55f, 0}, {s.x * 0.45f, 0.12f, s.z * 0.45f}, rgb(0xd8d0c0),
          Surface::Path);
    p.add(Shape::Cone, {0, s.y + 0.5f, 0}, {s.x * 0.5f, 0.3f, s.z * 0.5f}, shade(c, 1.1f),
          Surface::Plain, about({1, 0, 0}, kTau / 2));
    p.add(Shape::Sphere, {0, s.y + 0.95f, 0}, {0.3f, 0.5f, 0.3f}, shade(c, 1.15f));
}

// A circus tent: a wall striped in its colour and white under a pointed
// roof with a flag, the door flaps open at the front.
void circus_tent_look(Parts& p, Vec3 s, Vec4 c) {
    const float r = std::min(s.x, s.z) / 2 - 0.03f, wall = s.y * 0.6f;
    stripes_round(p, r, wall / 2, wall, 18, c, kWhite, Surface::Fabric);
    p.add(Shape::Cylinder, {0, wall / 2, 0}, {2 * r - 0.1f, wall, 2 * r - 0.1f}, shade(c, 0.5f));
    p.add(Shape::Cone, {0, wall + (s.y - wall) / 2 + 0.2f, 0},
          {2 * r + 0.06f, s.y - wall + 0.4f, 2 * r + 0.06f}, c, Surface::Fabric);
    stripes_round(p, r + 0.02f, wall + 0.05f, 0.25f, 18, kWhite, kGold, Surface::Fabric);
    p.box({0, wall * 0.45f, r + 0.01f}, {0.8f, wall * 0.9f, 0.03f}, kDark);
    p.box({0, s.y + 0.5f, 0}, {0.04f, 0.6f, 0.04f}, kSteel);
    p.add(Shape::Wedge, {0.18f, s.y + 0.7f, 0}, {0.34f, 0.24f, 0.02f}, rgb(0xf1c40f));
}

// The haunted house: dark boarded walls, lit windows with crossed boards, a
// steep roof and a little tower.
void haunted_house_look(Parts& p, Vec3 s, Vec4 c) {
    const float eaves = s.y * 0.8f;
    p.box({0, eaves / 2, 0}, {s.x, eaves, s.z}, c, Surface::Wood);
    p.box({0, 0.15f, 0}, {s.x + 0.02f, 0.3f, s.z + 0.02f}, shade(c, 0.6f), Surface::Brick);
    const float pitch = std::atan2(s.y - eaves + 0.6f, s.z / 2);
    const float slope = std::hypot(s.y - eaves + 0.6f, s.z / 2);
    for (float z : {-1.0f, 1.0f})
        p.add(Shape::Box, {0, eaves + (s.y - eaves + 0.6f) / 2, z * s.z / 4}, {s.x, 0.08f, slope},
              rgb(0x3a2a40), Surface::Wood, about({1, 0, 0}, z * pitch));
    for (float x : {-0.32f, 0.32f}) {
        p.box({x * s.x, eaves * 0.6f, s.z / 2 + 0.01f}, {0.7f, 0.8f, 0.02f}, rgb(0xc8e070));
        for (float turn : {-0.7f, 0.7f})
            p.add(Shape::Box, {x * s.x, eaves * 0.6f, s.z / 2 + 0.03f}, {0.9f, 0.07f, 0.02f},
                  rgb(0x5a4030), Surface::Wood, about({0, 0, 1}, turn));
    }
    p.box({0, 0.9f, s.z / 2 + 0.01f}, {0.9f, 1.8f, 0.02f}, kBlack);
    const float t = std::min(1.0f, s.z * 0.5f);
    p.box({s.x / 2 - t / 2, s.y / 2 + 0.3f, -s.z / 2 + t / 2}, {t, s.y + 0.6f, t}, shade(c, 0.8f),
          Surface::Wood);
    p.add(Shape::Cone, {s.x / 2 - t / 2, s.y + 1.1f, -s.z / 2 + t / 2}, {t + 0.1f, 1.0f, t + 0.1f},
          rgb(0x3a2a40));
}
