/*
 * Builds the meshes of props and room walls from boxes, cylinders and spheres. A look function
 * appends parts to a Parts list in a shared layout: floor at y = 0, centred on x and z, front
 * towards +z. prop_look picks the function by name from looks(), gives it the size as seen from
 * the front, and passes the parts to turned(), which centres them vertically, rotates them and
 * merges them into one mesh. wall_look lays out its own parts and ends the same way. A new look
 * has to keep to that layout, or it will come out shifted or facing the wrong way.
 */
#include "scenes/furniture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "scenes/prop_parts.h"
#include "scenes/ride_looks.h"

using eng::Surface;
using eng::Vec3;
using eng::Vec4;

namespace {

const Vec4 kDarkWood = rgb(0x5a3b24), kWood = rgb(0xa0703f), kWhite = rgb(0xf2f0ea);
const Vec4 kSteel = rgb(0x9aa0a8), kBlack = rgb(0x1c1c20);

// Four legs under a top at height `h`, `inset` in from the corners.
void legs(Parts& p, Vec3 s, float h, float thick, float inset, Vec4 c) {
    // Only the x and z of `s` place the legs; their height comes from `h`. With s.x = 1.2 and an
    // inset of 0.07 the leg centres stand at x = -0.53 and 0.53.
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            p.box({x * (s.x / 2 - inset), h / 2, z * (s.z / 2 - inset)}, {thick, h, thick}, c,
                  Surface::Wood);
}

void sofa(Parts& p, Vec3 s, Vec4 c) {
    // Arms and back take a share of the size up to a cap, so a wide sofa gains seat rather than
    // arm. At 2 m wide the arms are 0.22 each, since 15% would be 0.3.
    const float arm = std::min(0.22f, s.x * 0.15f), seat = s.y * 0.5f, foot = 0.1f;
    const float back = std::min(0.25f, s.z * 0.28f);
    legs(p, s, foot, 0.07f, 0.08f, kDarkWood);
    p.box({0, foot + (seat - foot) * 0.5f, 0}, {s.x, seat - foot, s.z}, shade(c, 0.85f),
          Surface::Fabric);
    p.box({0, (s.y + foot) / 2, -s.z / 2 + back / 2}, {s.x, s.y - foot, back}, c, Surface::Fabric);
    for (float x : {-1.0f, 1.0f})
        p.box({x * (s.x / 2 - arm / 2), foot + (s.y * 0.72f - foot) / 2, 0},
              {arm, s.y * 0.72f - foot, s.z}, c, Surface::Fabric);
    // Seat and back cushions, one per 0.9 m or so, a little apart.
    const float inner = s.x - 2 * arm;
    // A 2 m sofa has 1.56 m between its arms: 1.73 rounds to 2 cushions of 0.78 each. The minimum
    // of 1 keeps a narrow sofa from dividing by zero below.
    const int n = std::max(1, int(std::round(inner / 0.9f)));
    const float w = inner / float(n);
    for (int i = 0; i < n; ++i) {
        const float x = -inner / 2 + w * (float(i) + 0.5f);
        // Centring on back / 2 puts the cushion between the backrest and the front edge, 0.01
        // short of each.
        p.box({x, seat + 0.07f, back / 2}, {w - 0.04f, 0.14f, s.z - back - 0.02f}, shade(c, 1.12f),
              Surface::Fabric);
        // Covers from 15% to 95% of the height above the seat, so the backrest shows over the
        // cushion.
        p.box({x, seat + (s.y - seat) * 0.55f, -s.z / 2 + back + 0.08f},
              {w - 0.06f, (s.y - seat) * 0.8f, 0.16f}, shade(c, 1.08f), Surface::Fabric);
    }
}

void table(Parts& p, Vec3 s, Vec4 c) {
    // Low tables get a thinner top: 0.036 at a height of 0.3, and the full 0.05 from about 0.42
    // up.
    const float top = std::min(0.05f, s.y * 0.12f);
    p.box({0, s.y - top / 2, 0}, {s.x, top, s.z}, c, Surface::Wood);
    p.box({0, s.y - top - 0.04f, 0}, {s.x - 0.12f, 0.08f, s.z - 0.12f}, shade(c, 0.8f),
          Surface::Wood);
    // The legs end at the underside of the top. Their thickness is 5% of the width, held between
    // 0.05 and 0.08.
    legs(p, s, s.y - top, std::clamp(s.x * 0.05f, 0.05f, 0.08f), 0.07f, shade(c, 0.85f));
}

void round_table(Parts& p, Vec3 s, Vec4 c) {
    p.add(Shape::Cylinder, {0, s.y - 0.025f, 0}, {s.x, 0.05f, s.z}, c, Surface::Wood);
    p.add(Shape::Cylinder, {0, s.y / 2, 0}, {0.1f, s.y, 0.1f}, shade(c, 0.7f));
    p.add(Shape::Cylinder, {0, 0.02f, 0}, {s.x * 0.45f, 0.04f, s.z * 0.45f}, shade(c, 0.7f));
}

void bookshelf(Parts& p, Vec3 s, Vec4 c) {
    const float t = 0.04f;
    for (float x : {-1.0f, 1.0f})
        p.box({x * (s.x / 2 - t / 2), s.y / 2, 0}, {t, s.y, s.z}, c, Surface::Wood);
    p.box({0, s.y / 2, -s.z / 2 + t / 2}, {s.x, s.y, t}, shade(c, 0.7f), Surface::Wood);
    // Rounding down keeps the spacing at 0.38 or more unless the minimum of two applies: a height
    // of 1.8 gives 4 shelves 0.45 apart.
    const int shelves = std::max(2, int(s.y / 0.38f));
    const float gap = s.y / float(shelves);
    const unsigned spines[] = {0xb03a2e, 0x2e6fb0, 0xe0b040, 0x3a8a4a,
                               0x7a3ab0, 0xe8e0d0, 0x2a2a2a};
    // Counts books across all shelves and drives their width, height, colour and gaps. Using it
    // instead of random numbers makes the same size give the same picture each time, while the
    // shelves still differ from one another.
    int k = 0;
    // One board more than there are shelves; the last is pulled down so that it ends flush with
    // the top.
    for (int i = 0; i <= shelves; ++i)
        p.box({0, std::min(float(i) * gap + t / 2, s.y - t / 2), 0}, {s.x, t, s.z}, c,
              Surface::Wood);
    for (int i = 0; i < shelves; ++i) {
        // Chunky books: a software renderer pays for every small face.
        for (float x = -s.x / 2 + t + 0.02f;;) {
            const float w = 0.06f + 0.04f * float((k * 7) % 5) / 4;
            // The book that no longer fits ends the row without advancing k, so the next shelf
            // begins with it.
            if (x + w > s.x / 2 - t - 0.01f) break;
            // Heights cycle through four steps from 62% to 87% of the spacing; k = 1 gives the
            // tallest.
            const float h = gap * (0.62f + 0.25f * float((k * 3) % 4) / 3);
            // True for all but k = 0, 11, 22 and so on. x still moves on below, which leaves a
            // hole as wide as the missing book.
            if ((k * 5) % 11 != 0)  // now and then a gap
                p.box({x + w / 2, float(i) * gap + t + h / 2, 0.02f}, {w - 0.004f, h, s.z * 0.75f},
                      rgb(spines[k % 7]));
            x += w;
            ++k;
        }
    }
}

// Only the cabinet fills the prop's size; the television rises above s.y. On a stand 1.6 wide the
// set is 1.36 wide and about 0.79 high.
void tv_stand(Parts& p, Vec3 s, Vec4 c) {
    p.box({0, s.y / 2, 0}, {s.x, s.y, s.z}, c, Surface::Wood);
    for (float x : {-1.0f, 1.0f})
        p.box({x * s.x / 4, s.y / 2, s.z / 2 + 0.005f}, {s.x / 2 - 0.04f, s.y - 0.1f, 0.01f},
              shade(c, 1.15f), Surface::Wood);
    // The television stands on it, a little narrower.
    const float w = std::min(s.x * 0.85f, 1.6f), h = w * 0.58f;
    p.box({0, s.y + 0.03f, 0}, {0.3f, 0.06f, 0.2f}, kBlack);
    p.box({0, s.y + 0.06f + h / 2, -0.02f}, {w, h, 0.06f}, kBlack);
    p.box({0, s.y + 0.06f + h / 2, 0.012f}, {w - 0.06f, h - 0.06f, 0.01f}, rgb(0x203050));
}

void bed(Parts& p, Vec3 s, Vec4 c) {
    // The head is at -z; the frame's foot and sides hold the mattress.
    p.box({0, 0.15f, 0}, {s.x, 0.3f, s.z}, kWood, Surface::Wood);
    p.box({0, 0.38f, 0.02f}, {s.x - 0.06f, 0.16f, s.z - 0.1f}, kWhite, Surface::Fabric);
    // Blanket and pillow follow s.y, while frame, mattress and headboard have fixed heights. The
    // mattress ends at 0.46, so the blanket, 0.1 thick, rests on it only when s.y is near 0.55.
    p.box({0, s.y - 0.05f, 0.12f}, {s.x - 0.02f, 0.1f, s.z * 0.7f}, c, Surface::Fabric);
    p.box({0, s.y - 0.04f, -s.z / 2 + 0.25f}, {s.x * 0.6f, 0.12f, 0.3f}, kWhite, Surface::Fabric);
    p.box({0, 0.5f, -s.z / 2 + 0.03f}, {s.x, 1.0f, 0.06f}, kWood, Surface::Wood);
}

void counter(Parts& p, Vec3 s, Vec4 c) {
    const Vec4 top = rgb(0xd8d4cc), door = shade(c, 1.05f);
    // Plinth, body and worktop share the back plane at -s.z / 2, so the counter can stand against
    // a wall. At the front the plinth is set back 0.06 and the worktop sticks out 0.02.
    p.box({0, 0.05f, -0.03f}, {s.x, 0.1f, s.z - 0.06f}, kBlack);
    p.box({0, (s.y - 0.04f + 0.1f) / 2, -0.02f}, {s.x, s.y - 0.14f, s.z - 0.04f}, c, Surface::Wood);
    p.box({0, s.y - 0.02f, 0.01f}, {s.x + 0.02f, 0.04f, s.z + 0.02f}, top, Surface::Tiles);
    // Doors are at least 0.6 wide unless the counter itself is narrower: 2 m gives 3 doors of
    // 0.67.
    const int n = std::max(1, int(s.x / 0.6f));
    const float w = s.x / float(n);
    for (int i = 0; i < n; ++i) {
        const float x = -s.x / 2 + w * (float(i) + 0.5f);
        p.box({x, (s.y + 0.1f) / 2, s.z / 2 - 0.02f}, {w - 0.03f, s.y - 0.22f, 0.02f}, door,
              Surface::Wood);
        p.box({x + w * 0.35f, s.y - 0.2f, s.z / 2}, {0.02f, 0.12f, 0.03f}, kSteel);
    }
}

void fridge(Parts& p, Vec3 s, Vec4 c) {
    p.box({0, s.y / 2, -0.02f}, {s.x, s.y, s.z - 0.04f}, c, Surface::Metal);
    // The lower door ends 0.005 above this height and the upper one starts 0.02 above it, leaving
    // a thin dark joint.
    const float split = s.y * 0.62f;
    p.box({0, split / 2 + 0.02f, s.z / 2 - 0.02f}, {s.x - 0.03f, split - 0.03f, 0.03f},
          shade(c, 1.05f));
    p.box({0, (split + s.y) / 2, s.z / 2 - 0.02f}, {s.x - 0.03f, s.y - split - 0.04f, 0.03f},
          shade(c, 1.05f));
    // Each handle is 0.35 long, so these offsets keep both clear of the joint, the lower one below
    // it and the upper one above.
    for (float y : {split - 0.3f, split + 0.2f})
        p.box({s.x * 0.38f, y, s.z / 2 + 0.01f}, {0.03f, 0.35f, 0.03f}, kSteel);
}

void wardrobe(Parts& p, Vec3 s, Vec4 c) {
    p.box({0, s.y / 2, -0.02f}, {s.x, s.y, s.z - 0.04f}, c, Surface::Wood);
    p.box({0, s.y - 0.04f, 0}, {s.x + 0.06f, 0.08f, s.z + 0.02f}, shade(c, 0.8f), Surface::Wood);
    for (float x : {-1.0f, 1.0f}) {
        p.box({x * s.x / 4, s.y / 2, s.z / 2 - 0.02f}, {s.x / 2 - 0.03f, s.y - 0.2f, 0.02f},
              shade(c, 1.1f), Surface::Wood);
        p.box({x * 0.05f, s.y / 2, s.z / 2}, {0.025f, 0.25f, 0.03f}, kSteel);
    }
}

void chest(Parts& p, Vec3 s, Vec4 c) {
    p.box({0, s.y * 0.4f, 0}, {s.x, s.y * 0.8f, s.z}, c, Surface::Wood);
    p.box({0, s.y * 0.9f, 0}, {s.x + 0.02f, s.y * 0.2f, s.z + 0.02f}, shade(c, 0.8f),
          Surface::Wood);
    p.box({0, s.y * 0.7f, s.z / 2 + 0.01f}, {0.12f, 0.1f, 0.02f}, rgb(0xe0b040));
}

void stool(Parts& p, Vec3 s, Vec4 c) {
    p.add(Shape::Cylinder, {0, s.y - 0.03f, 0}, {s.x, 0.06f, s.z}, c, Surface::Fabric);
    for (int i = 0; i < 3; ++i) {
        // A third of a turn in radians, which spaces the three legs evenly.
        const float a = 2.0944f * float(i);
        p.box({std::cos(a) * s.x * 0.32f, (s.y - 0.06f) / 2, std::sin(a) * s.z * 0.32f},
              {0.04f, s.y - 0.06f, 0.04f}, kSteel);
    }
}

void bench(Parts& p, Vec3 s, Vec4 c) {
    // Slats are centred at -s.z / 3, 0 and s.z / 3 with 0.03 between them; a depth of 0.45 gives
    // slats 0.12 wide.
    for (int i = 0; i < 3; ++i)
        p.box({0, s.y - 0.03f, -s.z / 3 + float(i) * s.z / 3}, {s.x, 0.05f, s.z / 3 - 0.03f}, c,
              Surface::Wood);
    for (float x : {-1.0f, 1.0f})
        p.box({x * (s.x / 2 - 0.15f), (s.y - 0.05f) / 2, 0}, {0.06f, s.y - 0.05f, s.z * 0.9f},
              kBlack, Surface::Metal);
}

void planter(Parts& p, Vec3 s, Vec4 c) {
    p.box({0, s.y * 0.45f, 0}, {s.x, s.y * 0.9f, s.z}, c, Surface::Wood);
    p.box({0, s.y * 0.9f, 0}, {s.x - 0.08f, 0.02f, s.z - 0.08f}, rgb(0x4a3020), Surface::Sand);
    const int n = std::max(2, int(s.x / 0.45f));
    // The plants are centred on the rim, so about half of each shows above it. They shrink
    // together when the planter is less than 0.5 deep.
    for (int i = 0; i < n; ++i)
        p.add(Shape::Sphere, {-s.x / 2 + s.x * (float(i) + 0.5f) / float(n), s.y, 0},
              Vec3(0.38f, 0.3f, 0.38f) * std::min(1.0f, s.z / 0.5f),
              i % 2 ? rgb(0x3f8f3a) : rgb(0xd84a6a), Surface::Grass);
}

// The looks by name: what a prop's "look" field names.
const std::map<std::string, Builder>& looks() {
    // Built once, on the first call. The map sorts its keys, which is what puts prop_look_names in
    // order.
    static const std::map<std::string, Builder> m = {
        {"balloon_stand", balloon_stand_look},
        {"bed", bed},
        {"bench", bench},
        {"big_wheel", big_wheel_look},
        {"bin", bin_look},
        {"bollard", bollard_look},
        {"bookshelf", bookshelf},
        {"bumper_arena", bumper_arena_look},
        {"bumper_car", bumper_car_look},
        {"carousel", carousel_look},
        {"carousel_pole", carousel_pole_look},
        {"chest", chest},
        {"circus_tent", circus_tent_look},
        {"coaster_track", coaster_track_look},
        {"counter", counter},
        {"food_cart", food_cart_look},
        {"fountain", fountain_look},
        {"fridge", fridge},
        {"game_stall", game_stall_look},
        {"haunted_house", haunted_house_look},
        {"hydrant", hydrant_look},
        {"ice_cream", ice_cream_look},
        {"lamp_post", lamp_post_look},
        {"planter", planter},
        {"popcorn", popcorn_look},
        {"prize_booth", prize_booth_look},
        {"round_table", round_table},
        {"sofa", sofa},
        {"stool", stool},
        {"striped_column", striped_column_look},
        {"table", table},
        {"ticket_booth", ticket_booth_look},
        {"trestle", trestle_look},
        {"tv_stand", tv_stand},
        {"wardrobe", wardrobe},
        {"wheel_leg", wheel_leg_look},
    };
    return m;
}

// Parts laid out facing +z turned to face `yaw`, and lowered by `drop`.
eng::MeshPtr turned(Parts& parts, float yaw, float drop) {
    // Changes the parts in place, so a list can be turned only once. The drop comes before the
    // rotation and moves the origin from the floor to the middle of the box; the turn multiplies
    // from the left, so a part's own rotation is applied first.
    const eng::Quat turn = eng::euler({0, yaw, 0});
    for (eng::MeshPart& part : parts.list) {
        part.position = turn * (part.position - Vec3(0, drop, 0));
        part.rotation = turn * part.rotation;
    }
    return eng::merge_meshes(parts.list);
}

// The yaw that turns +z to the level axis `v` points along most.
float facing(Vec3 v) {
    // Height is ignored, and a tie or a zero vector falls through to the z axis. For example {2,
    // 0, -3} gives 180.
    if (std::abs(v.x) > std::abs(v.z)) return v.x > 0 ? 90.0f : -90.0f;
    return v.z >= 0 ? 0.0f : 180.0f;
}

}  // namespace

eng::MeshPtr wall_look(Vec3 size, Vec3 inward, Vec4 color, Surface inner, int windows, bool door) {
    const float yaw = facing(inward);
    // facing() returns exact constants, so comparing with == is sound. A wall of size {0.2, 3, 6}
    // looking along +x is laid out 6 long and 0.2 thick, and turned() swings the length back onto
    // z.
    const bool sideways = std::abs(yaw) == 90.0f;
    // Laid out along x, the inner face at +z.
    const float len = sideways ? size.z : size.x, h = size.y, t = sideways ? size.x : size.z;
    Parts p;
    p.box({0, h / 2, t / 4}, {len, h, t / 2}, {Vec3(color), 1}, inner);
    // The wall is two slabs meeting at z = 0, each half as thick, so the room side and the outside
    // can have different surfaces.
    p.box({0, h / 2, -t / 4}, {len, h, t / 2}, kWhite, Surface::Brick);
    p.box({0, 0.06f, t / 2 + 0.01f}, {len - 0.6f, 0.12f, 0.02f}, kWhite, Surface::Wood);
    // The door frame is 2.05 high and the window frames end at 2.0, so lower walls stay plain.
    // Frames and panes are laid on the inner face; no hole is cut.
    if (h >= 2.2f) {
        const int openings = windows + (door ? 1 : 0);
        for (int i = 0; i < openings; ++i) {
            // Openings sit in the middle of equal slots, and the door takes the last one. Two
            // windows and a door on a 6 m wall land at -2, 0 and 2. With no openings the loop
            // never runs, so nothing divides by zero.
            const float x = -len / 2 + len * (float(i) + 0.5f) / float(openings);
            const bool is_door = door && i == openings - 1;
            const Vec3 frame = is_door ? Vec3(1.0f, 2.05f, 0.03f) : Vec3(1.3f, 1.1f, 0.03f);
            const float y = is_door ? frame.y / 2 : 1.45f;
            p.box({x, y, t / 2 + 0.015f}, frame, kWhite);
            if (is_door) {
                p.box({x, y - 0.02f, t / 2 + 0.03f}, frame - Vec3(0.12f, 0.08f, 0.0f), kWood,
                      Surface::Wood);
                p.add(Shape::Sphere, {x + 0.35f, 1.0f, t / 2 + 0.06f}, Vec3(0.07f), rgb(0xe0b040));
            } else {
                for (float side : {-1.0f, 1.0f})
                    p.box({x + side * 0.31f, y, t / 2 + 0.03f}, {0.54f, 0.98f, 0.01f},
                          rgb(0xa8d0f0));
                p.box({x, y - 0.6f, t / 2 + 0.05f}, {1.45f, 0.06f, 0.1f}, kWhite);
            }
        }
    }
    return turned(p, yaw, h / 2);
}

eng::MeshPtr prop_look(const std::string& look, Vec3 size, Vec4 color, Vec3 to_room) {
    const auto it = looks().find(look);
    if (it == looks().end()) return nullptr;
    // Face into the room along whichever level axis points there most.
    const float yaw = facing(to_room);
    const bool sideways = std::abs(yaw) == 90.0f;
    // Width and depth swap for a quarter turn, so the finished mesh fills the original box. A
    // shelf of {0.4, 2, 1.2} facing +x is built as {1.2, 2, 0.4}.
    const Vec3 own = sideways ? Vec3(size.z, size.y, size.x) : size;
    Parts parts;
    // The prop's alpha is dropped here: the builder receives an opaque colour.
    it->second(parts, own, {Vec3(color), 1});
    return turned(parts, yaw, own.y / 2);
}

bool has_prop_look(const std::string& look) { return looks().count(look) > 0; }

std::vector<std::string> prop_look_names() {
    std::vector<std::string> out;
    for (const auto& [name, build] : looks()) out.push_back(name);
    return out;
}
