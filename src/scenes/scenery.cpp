/*
 * Builds everything around a level's room out of scaled unit shapes. The entry point,
 * add_room_dressing, lays the grass and then branches: a rug, fence, trees and path for a house,
 * or a plaza, rides, stalls and an arch for a park. The helpers add their pieces to the parent
 * they are given, most of them under a group of their own, so that a prop moves and turns as one.
 * In the park the order of calls matters, because one pass gives metal to whatever is still
 * unpatterned and the shapes meant to stay plain are added after it.
 */
#include "scenes/scenery.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/shapes.h"

using eng::Object;
using eng::Vec3;
using eng::Vec4;

namespace {

// The group has no renderer of its own. Children are placed in its frame, so `yaw`, in degrees
// about y, swings the whole prop round its foot.
Object* group(eng::Scene& s, Object* parent, const std::string& name, Vec3 pos, float yaw = 0) {
    Object* g = s.create(name, parent);
    g->set_local_position(pos);
    g->set_local_rotation(eng::euler({0, yaw, 0}));
    return g;
}

// Paints every shape under `o` that has no pattern yet.
void paint_all(Object* o, eng::Surface surface) {
    // Groups have no renderer, so they are passed over here but still searched below. A pattern
    // set earlier, such as a stall's wood, survives because it is no longer Plain.
    if (auto* mr = o->get<eng::MeshRenderer>(); mr && mr->surface == eng::Surface::Plain)
        mr->surface = surface;
    for (size_t i = 0; i < o->child_count(); ++i) paint_all(o->child(i), surface);
}

// Marks a shape as lying on the ground (see MeshRenderer::on_ground); returns `o`.
Object* lying(Object* o) {
    if (auto* mr = o->get<eng::MeshRenderer>()) mr->on_ground = true;
    return o;
}

// --- Garden -------------------------------------------------------------------

void rug(eng::Scene& s, Object* p, Vec3 at, Vec3 size, Vec4 c, Vec4 border) {
    // The border is the lower of two stacked boxes and shows 0.15 m on each side. Its top is at
    // 0.01 and the inner rug's at 0.017; level tops would flicker against each other.
    lying(paint(shape(s, p, "Rug", Shape::Box, at + Vec3(0, 0.005f, 0),
                      {size.x + 0.3f, 0.01f, size.z + 0.3f}, border),
                eng::Surface::Carpet));
    lying(paint(shape(s, p, "Rug", Shape::Box, at + Vec3(0, 0.012f, 0), {size.x, 0.01f, size.z}, c),
                eng::Surface::Carpet));
}

// All measures scale with `size`, and `at` is the foot. The trunk ends at 1.2 sizes while the
// lower crown begins at 0.85 (1.5 less half of 1.3), so no gap shows between them.
void tree(eng::Scene& s, Object* p, Vec3 at, float size) {
    Object* g = group(s, p, "Tree", at);
    paint(shape(s, g, "Trunk", Shape::Cylinder, {0, size * 0.6f, 0},
                {size * 0.22f, size * 1.2f, size * 0.22f}, rgb(0x7a5030)),
          eng::Surface::Wood);
    paint(
        shape(s, g, "Crown", Shape::Sphere, {0, size * 1.5f, 0}, Vec3(size * 1.3f), rgb(0x3f8f3a)),
        eng::Surface::Grass);
    paint(shape(s, g, "Crown", Shape::Sphere, {size * 0.35f, size * 1.85f, size * 0.1f},
                Vec3(size * 0.9f), rgb(0x4fa845)),
          eng::Surface::Grass);
}

void pine(eng::Scene& s, Object* p, Vec3 at, float size) {
    Object* g = group(s, p, "Pine", at);
    shape(s, g, "Trunk", Shape::Cylinder, {0, size * 0.3f, 0},
          {size * 0.2f, size * 0.6f, size * 0.2f}, rgb(0x6a4428));
    // The cones rise by 0.55 sizes but are 0.9 tall, so each overlaps the next by 0.35. Their
    // widths shrink from 1.3 to 1.0 to 0.7.
    for (int i = 0; i < 3; ++i)
        shape(s, g, "Boughs", Shape::Cone, {0, size * (0.9f + float(i) * 0.55f), 0},
              Vec3(size * (1.3f - float(i) * 0.3f), size * 0.9f, size * (1.3f - float(i) * 0.3f)),
              rgb(0x2f7a3a));
}

// Builds the same side four times at z = -half, and each group's quarter turn about the origin
// carries it to its place. `half` is the distance from the centre to a side, not a side's length.
void fence(eng::Scene& s, Object* p, float half, Vec4 c) {
    for (int side = 0; side < 4; ++side) {
        Object* f = group(s, p, "Fence", {0, 0, 0}, float(side) * 90);
        for (float y : {0.7f, 0.35f})
            paint(shape(s, f, "Rail", Shape::Box, {0, y, -half}, {2 * half, 0.08f, 0.06f}, c),
                  eng::Surface::Wood);
        // Pickets stand 1 m apart from one corner. With half = 13 that makes 27, the last on the
        // far corner; if twice `half` is not whole, the last gap before the corner is shorter.
        for (float x = -half; x <= half; x += 1.0f)
            paint(shape(s, f, "Picket", Shape::Box, {x, 0.45f, -half + 0.04f}, {0.1f, 0.9f, 0.04f},
                        c),
                  eng::Surface::Wood);
    }
}

// --- The amusement park ---------------------------------------------------------

void big_wheel(eng::Scene& s, Object* p, Vec3 at, float yaw) {
    Object* g = group(s, p, "BigWheel", at, yaw);
    // The hub's height must exceed the radius by enough for the lowest cabin: the rim's lowest
    // point is at 1.5, the cabin's centre 0.8 below it, and its floor another 0.5 down, 0.2 above
    // the ground.
    const float r = 7, hub = 8.5f;
    for (float x : {-1.0f, 1.0f}) {
        shape(s, g, "Leg", Shape::Box, {x * 2.5f, hub / 2, 0.8f}, {0.4f, hub + 0.5f, 0.4f},
              rgb(0xd8d8e0), {-12 * 0, 0, x * 16});
        shape(s, g, "Leg", Shape::Box, {x * 2.5f, hub / 2, -0.8f}, {0.4f, hub + 0.5f, 0.4f},
              rgb(0xd8d8e0), {0, 0, x * 16});
    }
    shape(s, g, "Hub", Shape::Cylinder, {0, hub, 0}, {1.0f, 2.0f, 1.0f}, rgb(0xe8c040), {90, 0, 0});
    const unsigned cabins[] = {0xe74c3c, 0x3498db, 0xf1c40f, 0x2ecc71, 0x9b59b6, 0xe67e22};
    const int spokes = 12;
    for (int i = 0; i < spokes; ++i) {
        const float a = float(i) * 6.2831853f / float(spokes);
        const Vec3 rim(std::cos(a) * r, hub + std::sin(a) * r, 0);
        // Centred at half the radius and as long as the radius, so it runs from the hub to the
        // rim. The factor 57.2958 turns radians into the degrees that shape() takes.
        shape(s, g, "Spoke", Shape::Box, {std::cos(a) * r / 2, hub + std::sin(a) * r / 2, 0},
              {r, 0.15f, 0.15f}, rgb(0xf2f2f2), {0, 0, a * 57.2958f});
        // A rim piece sits midway between two spokes, half a step (15 degrees) on. Its length is
        // the chord between their ends, 2 * 7 * sin(15 degrees) = 3.62, plus 0.1 so that
        // neighbouring pieces overlap at the joints.
        const float b = a + 3.14159f / float(spokes);
        const float chord = 2 * r * std::sin(3.14159f / float(spokes));
        shape(s, g, "Rim", Shape::Box, {std::cos(b) * r * 0.98f, hub + std::sin(b) * r * 0.98f, 0},
              {0.25f, chord + 0.1f, 0.3f}, rgb(0xe74c3c), {0, 0, b * 57.2958f});
        // Cabins take the rim point but not the spoke's angle, so they hang upright all round. Six
        // colours over twelve spokes give opposite cabins the same one.
        shape(s, g, "Cabin", Shape::Box, rim - Vec3(0, 0.8f, 0), {1.1f, 1.0f, 1.1f},
              rgb(cabins[i % 6]));
        shape(s, g, "CabinRoof", Shape::Cone, rim - Vec3(0, 0.1f, 0), {1.3f, 0.4f, 1.3f},
              rgb(0xf2f2f2));
    }
}

void carousel(eng::Scene& s, Object* p, Vec3 at) {
    Object* g = group(s, p, "Carousel", at);
    shape(s, g, "Base", Shape::Cylinder, {0, 0.2f, 0}, {8, 0.4f, 8}, rgb(0xe8c040));
    shape(s, g, "Column", Shape::Cylinder, {0, 2.2f, 0}, {1.2f, 4, 1.2f}, rgb(0xd83a5a));
    shape(s, g, "Canopy", Shape::Cylinder, {0, 4.1f, 0}, {8.3f, 0.4f, 8.3f}, rgb(0xf2f2f2));
    shape(s, g, "Roof", Shape::Cone, {0, 5.2f, 0}, {8.5f, 1.8f, 8.5f}, rgb(0xd83a5a));
    shape(s, g, "Flag", Shape::Cone, {0, 6.5f, 0}, {0.5f, 0.8f, 0.5f}, rgb(0xf1c40f));
    const unsigned horses[] = {0xffffff, 0x3a2a1a, 0xc8a070, 0x9a9aa8};
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.785f;
        const Vec3 at2(std::cos(a) * 3.0f, 0, std::sin(a) * 3.0f);
        // The pole runs from 0.3 to 4.1, so its ends are buried in the base (top at 0.4) and in
        // the canopy (underside at 3.9).
        shape(s, g, "Pole", Shape::Cylinder, at2 + Vec3(0, 2.2f, 0), {0.08f, 3.8f, 0.08f},
              rgb(0xe8c040));
        // Odd horses ride 0.4 higher than even ones, at 1.6 against 1.2, as if caught at different
        // points of their rise.
        Object* h =
            group(s, g, "Horse", at2 + Vec3(0, 1.2f + float(i % 2) * 0.4f, 0), -a * 57.2958f);
        shape(s, h, "Body", Shape::Sphere, {0, 0, 0}, {0.9f, 0.5f, 0.35f}, rgb(horses[i % 4]));
        shape(s, h, "Head", Shape::Box, {0.5f, 0.35f, 0}, {0.35f, 0.45f, 0.22f}, rgb(horses[i % 4]),
              {0, 0, -25});
        shape(s, h, "Saddle", Shape::Box, {0, 0.24f, 0}, {0.35f, 0.08f, 0.38f}, rgb(0xd83a3a));
    }
}

void tent(eng::Scene& s, Object* p, Vec3 at, unsigned c) {
    Object* g = group(s, p, "Stall", at);
    // Booth and roof get their patterns here, before the park's metal pass, which would otherwise
    // claim them. The counter is left plain and does turn to metal.
    paint(shape(s, g, "Booth", Shape::Box, {0, 1.0f, 0}, {2.4f, 2.0f, 2.0f}, rgb(0xf2f2f2)),
          eng::Surface::Wood);
    shape(s, g, "Counter", Shape::Box, {0, 0.9f, 1.05f}, {2.4f, 0.12f, 0.3f}, rgb(c));
    paint(shape(s, g, "Roof", Shape::Cone, {0, 2.6f, 0}, {3.4f, 1.2f, 3.0f}, rgb(c)),
          eng::Surface::Fabric);
    for (int i = 0; i < 3; ++i)
        shape(s, g, "Prize", Shape::Sphere, {-0.7f + float(i) * 0.7f, 1.2f, 0.6f}, Vec3(0.4f),
              rgb(i == 1 ? 0xf1c40f : 0x3498db));
}

void balloons(eng::Scene& s, Object* p, Vec3 at) {
    const unsigned c[] = {0xe74c3c, 0xf1c40f, 0x3498db, 0x2ecc71, 0x9b59b6};
    for (int i = 0; i < 5; ++i) {
        // Three balloons go in the front row and two behind, with alternating heights. For i = 3
        // the offset is (-0.35, 2.8, 0.35).
        const Vec3 off(float(i % 3) * 0.35f - 0.35f, 2.4f + float(i % 2) * 0.4f,
                       float(i / 3) * 0.35f);
        // A cylinder grows both ways from its centre, so half the balloon's height as position and
        // the full height as length put the string's foot on the ground.
        shape(s, p, "String", Shape::Cylinder, at + Vec3(off.x / 2, off.y / 2, off.z / 2),
              {0.01f, off.y, 0.01f}, rgb(0xdddddd));
        shape(s, p, "Balloon", Shape::Sphere, at + off, {0.4f, 0.5f, 0.4f}, rgb(c[i]));
    }
}

void lamp_post(eng::Scene& s, Object* p, Vec3 at) {
    shape(s, p, "Post", Shape::Cylinder, at + Vec3(0, 1.6f, 0), {0.12f, 3.2f, 0.12f},
          rgb(0x2a2a30));
    shape(s, p, "Light", Shape::Sphere, at + Vec3(0, 3.3f, 0), Vec3(0.45f), rgb(0xfff4c0));
}

void arch(eng::Scene& s, Object* p, Vec3 at) {
    Object* g = group(s, p, "Entrance", at);
    for (float x : {-3.5f, 3.5f}) {
        shape(s, g, "Tower", Shape::Box, {x, 2.5f, 0}, {1.2f, 5, 1.2f}, rgb(0xd83a5a));
        shape(s, g, "Spire", Shape::Cone, {x, 5.7f, 0}, {1.6f, 1.4f, 1.6f}, rgb(0xf1c40f));
    }
    shape(s, g, "Sign", Shape::Box, {0, 4.4f, 0}, {6.2f, 1.2f, 0.4f}, rgb(0x3498db));
    // Lies on the face towards +z, which looks at the room from where the arch is placed. The
    // sign's face is at 0.2 and the stripe spans 0.2 to 0.22, so it stays visible.
    shape(s, g, "Stripe", Shape::Box, {0, 4.4f, 0.21f}, {5.6f, 0.3f, 0.02f}, rgb(0xf2f2f2));
}

}  // namespace

Object* add_room_dressing(eng::Scene& s, Object* parent, bool park, int level, eng::Vec2 size) {
    Object* root = group(s, parent, "Dressing", {0, 0, 0});
    // Half sizes, since the room is centred on the origin: hx and hz are the distances to its
    // edges.
    const float hx = size.x / 2, hz = size.y / 2;
    // Ground all round, just under the room's floor and out to where the fog
    // hides everything, in cells: the fog is worked out at its corners. Under
    // the room's floor, which hides it, it is left open.
    eng::Object* ground = group(s, root, "Ground", {0, -0.12f, 0});
    auto* grass = ground->add<eng::MeshRenderer>();
    grass->mesh = eng::grid_mesh(200, 24, size);
    grass->on_ground = true;
    grass->color = rgb(park ? 0x6ab84a : 0x7cc05a);
    grass->surface = eng::Surface::Grass;
    // The outside turns a quarter with each level, so no two look the same.
    Object* out = group(s, root, "Outside", {0, 0, 0}, float(level % 4) * 90);
    // The longer half. The fence is built on it because `out` may be turned a quarter against a
    // room that is not square, and a square of this size encloses the floor either way.
    const float far = std::max(hx, hz);
    if (!park) {
        // Parented to `root`, not `out`, so the rug keeps its direction in the room whatever the
        // level. Sized from the shorter side: a 10 by 8 room gets a 2.4 by 1.6 rug.
        rug(s, root, {0, 0, 0},
            {std::min(size.x, size.y) * 0.3f, 0, std::min(size.x, size.y) * 0.2f},
            rgb(level % 2 ? 0x4a7ab0 : 0xb84a4a), rgb(0xe8c070));
        fence(s, out, far + 8, rgb(0xf2f0ea));
        for (int i = 0; i < 10; ++i) {
            // Ten steps of 0.628 make a full turn. The ring's radius keeps the trees 3 m inside
            // the fence at its nearest, and sizes cycle through 1.1, 1.35 and 1.6.
            const float a = float(i) * 0.628f + 0.2f;
            tree(s, out, {std::cos(a) * (far + 5), 0, std::sin(a) * (far + 5)},
                 1.1f + float(i % 3) * 0.25f);
        }
        lying(paint(shape(s, out, "Path", Shape::Box, {0, 0.0f, -(hz + 4)}, {2.2f, 0.04f, 8},
                          rgb(0xc8b89a)),
                    eng::Surface::Path));
        return root;
    }
    lying(paint(shape(s, root, "Plaza", Shape::Cylinder, {0, 0.005f, 0},
                      {std::min(size.x, size.y) * 0.5f, 0.01f, std::min(size.x, size.y) * 0.5f},
                      rgb(0xe8d8b8)),
                eng::Surface::Path));
    big_wheel(s, out, {0, 0, hz + 10}, 0);
    carousel(s, out, {hx + 9, 0, 0});
    const unsigned stripes[4] = {0xe74c3c, 0x3498db, 0xf1c40f, 0x9b59b6};
    // Four stalls in three equal gaps along the side: a depth of 12 puts them at z = -6, -2, 2 and
    // 6.
    for (int i = 0; i < 4; ++i)
        tent(s, out, {-(hx + 4), 0, -hz + float(i) * size.y / 3}, stripes[i]);
    arch(s, out, {0, 0, -(hz + 6)});
    // The rides and the arch in painted metal, the stalls in canvas.
    paint_all(out, eng::Surface::Metal);
    // Balloons, lamps and pines are added after paint_all on purpose of their look: moved above
    // it, they would all become metal.
    balloons(s, out, {hx + 3, 0, -(hz + 3)});
    balloons(s, out, {-(hx + 3), 0, hz + 3});
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 1.047f + 0.5f;
        lamp_post(s, out, {std::cos(a) * (far + 2.5f), 0, std::sin(a) * (far + 2.5f)});
        // Half a radian further round than the lamp of the same step, so that the pines stand
        // between the lamps' directions instead of behind them.
        pine(s, out, {std::cos(a + 0.5f) * (far + 16), 0, std::sin(a + 0.5f) * (far + 16)},
             1.4f + float(i % 3) * 0.3f);
    }
    return root;
}
