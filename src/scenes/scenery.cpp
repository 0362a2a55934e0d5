#include "scenes/scenery.h"

#include <cmath>

#include "engine/object.h"
#include "scenes/shapes.h"

using eng::Object;
using eng::Vec3;
using eng::Vec4;

namespace {

constexpr float kHalf = 12;    // the room's floor runs from -12 to 12 m
constexpr float kWall = 2.6f;  // wall height

int wrap5(int i) { return ((i % 5) + 5) % 5; }

Object* group(eng::Scene& s, Object* parent, const std::string& name, Vec3 pos, float yaw = 0) {
    Object* g = s.create(name, parent);
    g->set_local_position(pos);
    g->set_local_rotation(eng::euler({0, yaw, 0}));
    return g;
}

// --- Furniture: each stands on its origin, facing +z -------------------------

void sofa(eng::Scene& s, Object* p, Vec3 at, float yaw, Vec4 c) {
    Object* g = group(s, p, "Sofa", at, yaw);
    const Vec4 dark(Vec3(c) * 0.8f, 1);
    shape(s, g, "Seat", Shape::Box, {0, 0.25f, 0}, {2.2f, 0.5f, 0.9f}, c);
    shape(s, g, "Back", Shape::Box, {0, 0.7f, -0.35f}, {2.2f, 0.6f, 0.25f}, dark);
    for (float x : {-1.0f, 1.0f})
        shape(s, g, "Arm", Shape::Box, {x * 1.05f, 0.45f, 0}, {0.25f, 0.5f, 0.9f}, dark);
    for (float x : {-0.5f, 0.5f})
        shape(s, g, "Cushion", Shape::Box, {x, 0.56f, 0.05f}, {0.95f, 0.14f, 0.7f},
              Vec4(glm::min(Vec3(c) * 1.15f, Vec3(1)), 1));
}

void table(eng::Scene& s, Object* p, Vec3 at, Vec3 size, Vec4 c) {
    Object* g = group(s, p, "Table", at);
    shape(s, g, "Top", Shape::Box, {0, size.y, 0}, {size.x, 0.06f, size.z}, c);
    for (int i = 0; i < 4; ++i)
        shape(s, g, "Leg", Shape::Box,
              {(i % 2 ? 0.5f : -0.5f) * (size.x - 0.12f), size.y / 2,
               (i < 2 ? 0.5f : -0.5f) * (size.z - 0.12f)},
              {0.07f, size.y, 0.07f}, Vec4(Vec3(c) * 0.75f, 1));
}

void chair(eng::Scene& s, Object* p, Vec3 at, float yaw, Vec4 c) {
    Object* g = group(s, p, "Chair", at, yaw);
    shape(s, g, "Seat", Shape::Box, {0, 0.45f, 0}, {0.45f, 0.06f, 0.45f}, c);
    shape(s, g, "Back", Shape::Box, {0, 0.75f, -0.2f}, {0.45f, 0.55f, 0.05f}, c);
    for (int i = 0; i < 4; ++i)
        shape(s, g, "Leg", Shape::Box, {i % 2 ? 0.19f : -0.19f, 0.22f, i < 2 ? 0.19f : -0.19f},
              {0.05f, 0.45f, 0.05f}, Vec4(Vec3(c) * 0.7f, 1));
}

void shelf(eng::Scene& s, Object* p, Vec3 at, float yaw) {
    Object* g = group(s, p, "Bookshelf", at, yaw);
    const Vec4 wood = rgb(0x8a5a32);
    shape(s, g, "Frame", Shape::Box, {0, 1.0f, 0}, {1.6f, 2.0f, 0.4f}, wood);
    const unsigned books[] = {0xc0392b, 0x2e86c1, 0xf1c40f, 0x27ae60, 0x8e44ad, 0xe67e22};
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 6; ++i)
            shape(s, g, "Book", Shape::Box,
                  {-0.6f + float(i) * 0.24f, 0.3f + float(row) * 0.45f, 0.12f},
                  {0.18f, 0.32f - float((i + row) % 3) * 0.04f, 0.26f},
                  rgb(books[(i + row * 2) % 6]));
}

void rug(eng::Scene& s, Object* p, Vec3 at, Vec3 size, Vec4 c, Vec4 border) {
    shape(s, p, "Rug", Shape::Box, at + Vec3(0, 0.005f, 0), {size.x + 0.3f, 0.01f, size.z + 0.3f},
          border);
    shape(s, p, "Rug", Shape::Box, at + Vec3(0, 0.012f, 0), {size.x, 0.01f, size.z}, c);
}

void lamp(eng::Scene& s, Object* p, Vec3 at) {
    Object* g = group(s, p, "Lamp", at);
    shape(s, g, "Foot", Shape::Cylinder, {0, 0.03f, 0}, {0.35f, 0.06f, 0.35f}, rgb(0x333333));
    shape(s, g, "Pole", Shape::Cylinder, {0, 0.8f, 0}, {0.05f, 1.6f, 0.05f}, rgb(0x333333));
    shape(s, g, "Shade", Shape::Cone, {0, 1.65f, 0}, {0.55f, 0.4f, 0.55f}, rgb(0xf7e8b0));
}

void bed(eng::Scene& s, Object* p, Vec3 at, float yaw, Vec4 cover) {
    Object* g = group(s, p, "Bed", at, yaw);
    shape(s, g, "Frame", Shape::Box, {0, 0.2f, 0}, {1.7f, 0.4f, 2.2f}, rgb(0x9a6a3a));
    shape(s, g, "Mattress", Shape::Box, {0, 0.5f, 0.05f}, {1.6f, 0.22f, 2.05f}, rgb(0xf4f4f4));
    shape(s, g, "Cover", Shape::Box, {0, 0.62f, 0.35f}, {1.64f, 0.06f, 1.4f}, cover);
    shape(s, g, "Head", Shape::Box, {0, 0.6f, -1.05f}, {1.7f, 1.2f, 0.1f}, rgb(0x9a6a3a));
    for (float x : {-0.4f, 0.4f})
        shape(s, g, "Pillow", Shape::Box, {x, 0.66f, -0.75f}, {0.6f, 0.14f, 0.35f}, rgb(0xffffff));
}

void counter(eng::Scene& s, Object* p, Vec3 at, float yaw, float length) {
    Object* g = group(s, p, "Counter", at, yaw);
    shape(s, g, "Cupboards", Shape::Box, {0, 0.45f, 0}, {length, 0.9f, 0.6f}, rgb(0xf2efe6));
    shape(s, g, "Worktop", Shape::Box, {0, 0.92f, 0.02f}, {length + 0.04f, 0.05f, 0.65f},
          rgb(0x4a4a52));
    for (float x = -length / 2 + 0.35f; x < length / 2; x += 0.7f)
        shape(s, g, "Handle", Shape::Box, {x, 0.75f, 0.31f}, {0.2f, 0.03f, 0.02f}, rgb(0x888888));
}

void fridge(eng::Scene& s, Object* p, Vec3 at, float yaw) {
    Object* g = group(s, p, "Fridge", at, yaw);
    shape(s, g, "Body", Shape::Box, {0, 0.95f, 0}, {0.8f, 1.9f, 0.7f}, rgb(0xe8eef2));
    shape(s, g, "Seam", Shape::Box, {0, 1.25f, 0.351f}, {0.8f, 0.02f, 0.01f}, rgb(0x9aa2a8));
    shape(s, g, "Handle", Shape::Box, {0.3f, 1.0f, 0.37f}, {0.03f, 0.4f, 0.03f}, rgb(0x9aa2a8));
}

void tv(eng::Scene& s, Object* p, Vec3 at, float yaw) {
    Object* g = group(s, p, "TV", at, yaw);
    shape(s, g, "Stand", Shape::Box, {0, 0.25f, 0}, {1.8f, 0.5f, 0.45f}, rgb(0x5a3a24));
    shape(s, g, "Screen", Shape::Box, {0, 0.95f, 0}, {1.5f, 0.85f, 0.06f}, rgb(0x111418));
    shape(s, g, "Picture", Shape::Box, {0, 0.95f, 0.035f}, {1.4f, 0.76f, 0.01f}, rgb(0x2a5a8a));
}

void toy_blocks(eng::Scene& s, Object* p, Vec3 at) {
    const unsigned c[] = {0xe74c3c, 0x3498db, 0xf1c40f, 0x2ecc71};
    for (int i = 0; i < 6; ++i)
        shape(s, p, "Block", Shape::Box,
              at + Vec3(float(i % 3) * 0.32f, 0.15f + float(i / 3) * 0.3f, float(i % 2) * 0.1f),
              Vec3(0.28f), rgb(c[i % 4]), {0, float(i) * 17, 0});
}

void tree(eng::Scene& s, Object* p, Vec3 at, float size) {
    Object* g = group(s, p, "Tree", at);
    shape(s, g, "Trunk", Shape::Cylinder, {0, size * 0.6f, 0},
          {size * 0.22f, size * 1.2f, size * 0.22f}, rgb(0x7a5030));
    shape(s, g, "Crown", Shape::Sphere, {0, size * 1.5f, 0}, Vec3(size * 1.3f), rgb(0x3f8f3a));
    shape(s, g, "Crown", Shape::Sphere, {size * 0.35f, size * 1.85f, size * 0.1f},
          Vec3(size * 0.9f), rgb(0x4fa845));
}

void pine(eng::Scene& s, Object* p, Vec3 at, float size) {
    Object* g = group(s, p, "Pine", at);
    shape(s, g, "Trunk", Shape::Cylinder, {0, size * 0.3f, 0},
          {size * 0.2f, size * 0.6f, size * 0.2f}, rgb(0x6a4428));
    for (int i = 0; i < 3; ++i)
        shape(s, g, "Boughs", Shape::Cone, {0, size * (0.9f + float(i) * 0.55f), 0},
              Vec3(size * (1.3f - float(i) * 0.3f), size * 0.9f, size * (1.3f - float(i) * 0.3f)),
              rgb(0x2f7a3a));
}

void window_on_wall(eng::Scene& s, Object* p, Vec3 at, float yaw) {
    Object* g = group(s, p, "Window", at, yaw);
    shape(s, g, "Frame", Shape::Box, {0, 0, 0}, {1.6f, 1.2f, 0.06f}, rgb(0xffffff));
    shape(s, g, "Glass", Shape::Box, {0, 0, 0.02f}, {1.4f, 1.0f, 0.04f}, rgb(0xa8d8f0));
    shape(s, g, "Bar", Shape::Box, {0, 0, 0.045f}, {0.06f, 1.0f, 0.02f}, rgb(0xffffff));
}

struct RoomLook {
    const char* name;
    unsigned floor, wall, trim;
    bool outdoors;
};

const RoomLook kRooms[5] = {
    {"LivingRoom", 0xb98a5a, 0xf0e2c8, 0x8a5a32, false},
    {"Kitchen", 0xd8d8d0, 0xcfe6e0, 0x6a8a84, false},
    {"Bedroom", 0xa87a52, 0xd8d0f0, 0x6a5a8a, false},
    {"Playroom", 0x7ab0d8, 0xf8e08a, 0xd87a3a, false},
    {"Garden", 0x6ab04a, 0x000000, 0xf2f0ea, true},
};

void walls(eng::Scene& s, Object* room, const RoomLook& look) {
    const Vec4 wall = rgb(look.wall), trim = rgb(look.trim);
    for (int side = 0; side < 4; ++side) {
        const float yaw = float(side) * 90;
        Object* w = group(s, room, "Wall", {0, 0, 0}, yaw);
        shape(s, w, "Panel", Shape::Box, {0, kWall / 2, -kHalf - 0.1f},
              {2 * kHalf + 0.4f, kWall, 0.2f}, wall);
        shape(s, w, "Skirting", Shape::Box, {0, 0.06f, -kHalf + 0.01f}, {2 * kHalf, 0.12f, 0.04f},
              trim);
        if (side % 2 == 0) window_on_wall(s, w, {-4, 1.5f, -kHalf + 0.03f}, 0);
        if (side % 2 == 0) window_on_wall(s, w, {4, 1.5f, -kHalf + 0.03f}, 0);
        if (side == 1) {
            shape(s, w, "Door", Shape::Box, {5, 1.05f, -kHalf + 0.02f}, {1.0f, 2.1f, 0.05f}, trim);
            shape(s, w, "Knob", Shape::Sphere, {4.65f, 1.0f, -kHalf + 0.07f}, Vec3(0.08f),
                  rgb(0xd8b040));
        }
    }
}

void fence(eng::Scene& s, Object* p, float half, Vec4 c) {
    for (int side = 0; side < 4; ++side) {
        Object* f = group(s, p, "Fence", {0, 0, 0}, float(side) * 90);
        shape(s, f, "Rail", Shape::Box, {0, 0.7f, -half}, {2 * half, 0.08f, 0.06f}, c);
        shape(s, f, "Rail", Shape::Box, {0, 0.35f, -half}, {2 * half, 0.08f, 0.06f}, c);
        for (float x = -half; x <= half; x += 1.0f)
            shape(s, f, "Picket", Shape::Box, {x, 0.45f, -half + 0.04f}, {0.1f, 0.9f, 0.04f}, c);
    }
}

}  // namespace

Object* add_house_room(eng::Scene& s, Object* parent, int level) {
    const int n = wrap5(level);
    const RoomLook& look = kRooms[n];
    Object* room = group(s, parent, look.name, {0, 0, 0});
    // The floor's top is at y = 0.
    shape(s, room, "Floor", Shape::Box, {0, -0.1f, 0}, {2 * kHalf, 0.2f, 2 * kHalf},
          rgb(look.floor));
    if (look.outdoors) {
        fence(s, room, kHalf, rgb(look.trim));
        shape(s, room, "Path", Shape::Box, {0, 0.01f, 6}, {2.0f, 0.02f, 12}, rgb(0xc8b89a));
        const Vec3 trees[6] = {{-10, 0, -10},  {10, 0, 10},    {-10, 0, 10},
                               {10.5f, 0, -2}, {-10.5f, 0, 2}, {3, 0, 10.5f}};
        for (int i = 0; i < 6; ++i) tree(s, room, trees[i], 1.0f + float(i % 3) * 0.2f);
        Object* house = group(s, room, "HouseWall", {0, 0, -kHalf - 1.5f});
        shape(s, house, "Wall", Shape::Box, {0, 2.5f, 0}, {14, 5, 2}, rgb(0xe8d8c0));
        shape(s, house, "Roof", Shape::Wedge, {0, 5.6f, 0.3f}, {15, 1.4f, 2.8f}, rgb(0xb0483a),
              {0, 180, 0});
        window_on_wall(s, house, {-3, 2.5f, 1.02f}, 0);
        window_on_wall(s, house, {3, 2.5f, 1.02f}, 0);
        shape(s, room, "Doghouse", Shape::Box, {9.5f, 0.6f, -9.5f}, {1.4f, 1.2f, 1.6f},
              rgb(0xc0392b));
        shape(s, room, "DoghouseRoof", Shape::Wedge, {9.5f, 1.45f, -9.5f}, {1.6f, 0.5f, 1.8f},
              rgb(0x6a3a2a));
        return room;
    }
    // Lines across the floor read as boards or tiles, and show movement.
    const Vec4 seam(Vec3(rgb(look.floor)) * 0.85f, 1);
    for (float x = -kHalf + 2; x < kHalf; x += 2)
        shape(s, room, "Seam", Shape::Box, {x, 0.002f, 0}, {0.04f, 0.004f, 2 * kHalf}, seam);
    if (n == 1)
        for (float z = -kHalf + 2; z < kHalf; z += 2)
            shape(s, room, "Seam", Shape::Box, {0, 0.002f, z}, {2 * kHalf, 0.004f, 0.04f}, seam);
    walls(s, room, look);
    switch (n) {
        case 0:
            rug(s, room, {0, 0, 2}, {6, 0, 4}, rgb(0xb84a4a), rgb(0xe8c070));
            sofa(s, room, {0, 0, -10.8f}, 0, rgb(0x4a6ab0));
            tv(s, room, {0, 0, 11.3f}, 180);
            shelf(s, room, {-11.5f, 0, -4}, 90);
            shelf(s, room, {-11.5f, 0, 4}, 90);
            lamp(s, room, {-10.5f, 0, -10.5f});
            lamp(s, room, {10.5f, 0, 10.5f});
            table(s, room, {10, 0, -6}, {1.2f, 0.5f, 1.2f}, rgb(0x9a6a3a));
            sofa(s, room, {11, 0, 3}, -90, rgb(0x6a8a4a));
            break;
        case 1:
            counter(s, room, {-4, 0, -11.4f}, 0, 8);
            counter(s, room, {-11.4f, 0, -2}, 90, 10);
            fridge(s, room, {4, 0, -11.3f}, 0);
            table(s, room, {9.5f, 0, 9.5f}, {2.4f, 0.78f, 1.4f}, rgb(0xc89a62));
            for (float x : {-0.7f, 0.7f})
                for (float z : {-1.0f, 1.0f})
                    chair(s, room, {9.5f + x, 0, 9.5f + z}, z > 0 ? 180 : 0, rgb(0xb07a42));
            rug(s, room, {-3, 0, 7}, {3, 0, 2}, rgb(0x4a8ab0), rgb(0xf2f2f2));
            break;
        case 2:
            bed(s, room, {0, 0, -10.2f}, 0, rgb(0x8a6ad8));
            for (float x : {-1.6f, 1.6f})
                table(s, room, {x, 0, -11.2f}, {0.6f, 0.55f, 0.5f}, rgb(0x9a6a3a));
            lamp(s, room, {-10.5f, 0, -10.5f});
            rug(s, room, {0, 0, 0}, {5, 0, 3}, rgb(0xe8a0c0), rgb(0xffffff));
            shelf(s, room, {11.5f, 0, 0}, -90);
            sofa(s, room, {-11, 0, 5}, 90, rgb(0xd8a0a0));
            break;
        default:
            rug(s, room, {0, 0, 0}, {7, 0, 7}, rgb(0x5ac878), rgb(0xf2d24a));
            toy_blocks(s, room, {-9, 0, -9});
            toy_blocks(s, room, {9, 0, 9});
            shelf(s, room, {0, 0, -11.6f}, 0);
            table(s, room, {-9.5f, 0, 9.5f}, {1.4f, 0.5f, 1.0f}, rgb(0xe74c3c));
            for (float x : {-0.8f, 0.8f}) chair(s, room, {-9.5f + x, 0, 8.5f}, 0, rgb(0x3498db));
            break;
    }
    return room;
}

// --- The amusement park ---------------------------------------------------------

namespace {

void big_wheel(eng::Scene& s, Object* p, Vec3 at, float yaw) {
    Object* g = group(s, p, "BigWheel", at, yaw);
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
        shape(s, g, "Spoke", Shape::Box, {std::cos(a) * r / 2, hub + std::sin(a) * r / 2, 0},
              {r, 0.15f, 0.15f}, rgb(0xf2f2f2), {0, 0, a * 57.2958f});
        const float b = a + 3.14159f / float(spokes);
        const float chord = 2 * r * std::sin(3.14159f / float(spokes));
        shape(s, g, "Rim", Shape::Box, {std::cos(b) * r * 0.98f, hub + std::sin(b) * r * 0.98f, 0},
              {0.25f, chord + 0.1f, 0.3f}, rgb(0xe74c3c), {0, 0, b * 57.2958f});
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
        shape(s, g, "Pole", Shape::Cylinder, at2 + Vec3(0, 2.2f, 0), {0.08f, 3.8f, 0.08f},
              rgb(0xe8c040));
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
    shape(s, g, "Booth", Shape::Box, {0, 1.0f, 0}, {2.4f, 2.0f, 2.0f}, rgb(0xf2f2f2));
    shape(s, g, "Counter", Shape::Box, {0, 0.9f, 1.05f}, {2.4f, 0.12f, 0.3f}, rgb(c));
    shape(s, g, "Roof", Shape::Cone, {0, 2.6f, 0}, {3.4f, 1.2f, 3.0f}, rgb(c));
    for (int i = 0; i < 3; ++i)
        shape(s, g, "Prize", Shape::Sphere, {-0.7f + float(i) * 0.7f, 1.2f, 0.6f}, Vec3(0.4f),
              rgb(i == 1 ? 0xf1c40f : 0x3498db));
}

void balloons(eng::Scene& s, Object* p, Vec3 at) {
    const unsigned c[] = {0xe74c3c, 0xf1c40f, 0x3498db, 0x2ecc71, 0x9b59b6};
    for (int i = 0; i < 5; ++i) {
        const Vec3 off(float(i % 3) * 0.35f - 0.35f, 2.4f + float(i % 2) * 0.4f,
                       float(i / 3) * 0.35f);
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
    shape(s, g, "Stripe", Shape::Box, {0, 4.4f, 0.21f}, {5.6f, 0.3f, 0.02f}, rgb(0xf2f2f2));
}

void pond(eng::Scene& s, Object* p, Vec3 at) {
    shape(s, p, "Shore", Shape::Cylinder, at + Vec3(0, 0.02f, 0), {12, 0.04f, 8}, rgb(0xd8c89a));
    shape(s, p, "Water", Shape::Cylinder, at + Vec3(0, 0.05f, 0), {11, 0.04f, 7}, rgb(0x3a8ad0));
    for (int i = 0; i < 3; ++i)
        shape(s, p, "LilyPad", Shape::Cylinder,
              at + Vec3(float(i) * 2.5f - 2.5f, 0.08f, float(i % 2)), {0.8f, 0.02f, 0.8f},
              rgb(0x4fa845));
}

}  // namespace

Object* add_park(eng::Scene& s, Object* parent, int level) {
    const int n = wrap5(level);
    const char* names[5] = {"ParkEntrance", "ParkCarousel", "ParkBigWheel", "ParkGames",
                            "ParkLake"};
    Object* park = group(s, parent, names[n], {0, 0, 0});
    const float half = 16;
    shape(s, park, "Grass", Shape::Box, {0, -0.1f, 0}, {2 * half, 0.2f, 2 * half}, rgb(0x6ab84a));
    // A ring of paving round the play area.
    for (int side = 0; side < 4; ++side) {
        Object* g = group(s, park, "Paving", {0, 0, 0}, float(side) * 90);
        shape(s, g, "Path", Shape::Box, {0, 0.01f, -9.5f}, {21, 0.02f, 2.5f}, rgb(0xd8c8a8));
    }
    shape(s, park, "Plaza", Shape::Cylinder, {0, 0.012f, 0}, {6, 0.02f, 6}, rgb(0xe8d8b8));
    fence(s, park, half, rgb(0xf2f0ea));
    for (int i = 0; i < 4; ++i) {
        const float a = float(i) * 1.5708f + 0.785f;
        lamp_post(s, park, {std::cos(a) * 12.5f, 0, std::sin(a) * 12.5f});
    }
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * 0.785f + 0.39f;
        pine(s, park, {std::cos(a) * 14.5f, 0, std::sin(a) * 14.5f}, 1.0f + float(i % 3) * 0.25f);
    }
    // Every corner of the park shows its big ride at the back, others round it.
    switch (n) {
        case 0:
            arch(s, park, {0, 0, 12.5f});
            tent(s, park, {-12, 0, -3}, 0xe74c3c);
            tent(s, park, {12, 0, -3}, 0x3498db);
            big_wheel(s, park, {0, 0, -14}, 0);
            balloons(s, park, {-4, 0, 11.5f});
            break;
        case 1:
            carousel(s, park, {0, 0, -12.5f});

            tent(s, park, {-12, 0, 6}, 0x2ecc71);
            tent(s, park, {12, 0, 6}, 0xf1c40f);
            balloons(s, park, {6, 0, 12});
            break;
        case 2:
            big_wheel(s, park, {0, 0, -13}, 0);
            tent(s, park, {-12, 0, 2}, 0x9b59b6);
            carousel(s, park, {12.5f, 0, 10});
            break;
        case 3:
            for (int i = 0; i < 5; ++i) {
                const unsigned stripes[5] = {0xe74c3c, 0x3498db, 0xf1c40f, 0x2ecc71, 0x9b59b6};
                tent(s, park, {-10 + float(i) * 5, 0, -12.5f}, stripes[i]);
            }
            balloons(s, park, {-12, 0, 10});
            balloons(s, park, {12, 0, 10});
            break;
        default:
            pond(s, park, {0, 0, -12});
            big_wheel(s, park, {13, 0, 4}, 90);
            tent(s, park, {-12, 0, 6}, 0xe67e22);
            break;
    }
    return park;
}
