#include "scenes/breakable_builder.h"

#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "engine/render/mesh_renderer.h"
#include "engine/render/solids.h"
#include "level/object_breaking_detection.h"
#include "level/score_of_breaking_object.h"
#include "level/shape_mesh.h"

using eng::MeshPtr;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

namespace {

// A look's light copy: drawn below this size on screen (its box's diagonal),
// in at most this share of the triangles, off by at most this share of its size.
constexpr float kLightBelowPixels = 120;
constexpr float kLightShare = 0.3f;
constexpr float kLightError = 0.03f;

// `mesh` is the plain solid the collision shape is made from; `look`, when
// set, is what is drawn instead: the same solid dressed in parts of their
// own colours (a ribbon, stickers, hoops), tinted by nothing.
struct Piece {
    MeshPtr mesh;  // in the breakable's own space
    Vec4 color;
    MeshPtr look = nullptr;
};
struct Model {
    MeshPtr intact;
    Vec4 color;
    std::vector<Piece> pieces;
    MeshPtr look = nullptr;
};

// A look put together from placed parts, each in its own colour and surface.
struct Dress {
    std::vector<eng::MeshPart> parts;
    Dress& add(const MeshPtr& m, Vec4 tint, eng::Surface surface = eng::Surface::Plain,
               Vec3 at = Vec3(0), eng::Quat rot = eng::kIdentity, Vec3 scale = Vec3(1)) {
        parts.push_back({m, at, rot, scale, tint, surface});
        return *this;
    }
    Dress& box(Vec3 size, Vec3 at, Vec4 tint, eng::Quat rot = eng::kIdentity) {
        return add(eng::box_mesh(size), tint, eng::Surface::Plain, at, rot);
    }
    // Not near, the look in fewer triangles; far away the plain solid in its
    // main colour with boxes for the parts that mark it out (a gift's ribbon).
    // Looks of a thousand triangles cover a few thousand pixels, and a
    // software renderer pays more for each small triangle than for its pixels.
    MeshPtr over(const MeshPtr& plain, Vec4 color) const {
        const MeshPtr look = eng::merge_meshes(parts);
        const MeshPtr light = eng::simplified(*look, kLightShare, kLightError);
        const MeshPtr far = eng::marked(plain, color, parts);
        // A far copy no lighter than the middle one saves nothing: that one serves.
        const bool saves = far->indices.size() < light->indices.size();
        return eng::with_coarse(look, saves ? eng::with_coarse(light, far) : light,
                                kLightBelowPixels);
    }
};

const Vec4 kSticker[6] = {{0.85f, 0.1f, 0.1f, 1}, {0.1f, 0.3f, 0.85f, 1},
                          {0.1f, 0.7f, 0.2f, 1},  {0.95f, 0.85f, 0.1f, 1},
                          {0.95f, 0.5f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}};
const Vec4 kCubeBody{0.08f, 0.08f, 0.09f, 1};

// Stickers on the faces of a cube of side `c` centred on `at` that lie on the
// outside of a cube of side `whole` standing on the origin, one per face
// colour, `n` by `n` on each outer face.
void stickers(Dress& d, Vec3 at, float c, float whole, int n) {
    const float gap = c / float(n), t = 0.006f, sticker = gap * 0.82f;
    const Vec3 mid(0, whole / 2, 0);
    for (int axis = 0; axis < 3; ++axis)
        for (int side : {-1, 1}) {
            const float face = at[axis] + float(side) * c / 2;
            if (std::abs(face - mid[axis]) < whole / 2 - 1e-3f) continue;  // inside the cube
            const Vec4 colour = kSticker[axis * 2 + (side > 0)];
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    Vec3 p = at, size(sticker);
                    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    p[axis] = face + float(side) * t / 2;
                    p[u] += (float(i) + 0.5f) * gap - c / 2;
                    p[v] += (float(j) + 0.5f) * gap - c / 2;
                    size[axis] = t;
                    d.box(size, p, colour);
                }
        }
}

MeshPtr placed(const MeshPtr& m, Vec3 at, eng::Quat rot = eng::kIdentity, Vec3 scale = Vec3(1)) {
    return eng::merge_meshes({{m, at, rot, scale}});
}
MeshPtr box_at(Vec3 size, Vec3 at, eng::Quat rot = eng::kIdentity) {
    return placed(eng::box_mesh(size), at, rot);
}
MeshPtr merged(const std::vector<MeshPtr>& parts) {
    std::vector<eng::MeshPart> p;
    for (const MeshPtr& m : parts) p.push_back({m, Vec3(0), eng::kIdentity, Vec3(1)});
    return eng::merge_meshes(p);
}

// A turned solid cut into n equal wedges.
std::vector<Piece> wedges(const std::vector<Vec2>& profile, int n, Vec4 color, int segments = 3) {
    std::vector<Piece> out;
    for (int i = 0; i < n; ++i)
        out.push_back({eng::lathe_mesh(profile, 360.0f * float(i) / float(n),
                                       360.0f * float(i + 1) / float(n), segments),
                       color});
    return out;
}

std::vector<Vec2> ellipse_profile(float radius, float half_height, int steps) {
    std::vector<Vec2> p;
    for (int i = 0; i <= steps; ++i) {
        const float t = float(M_PI) * float(i) / float(steps);
        p.push_back({radius * std::sin(t), half_height - half_height * std::cos(t)});
    }
    p.front().x = p.back().x = 0;
    return p;
}

// The six walls of a hollow box of outer size `s` and wall thickness `t`,
// each cut in `split` planks along x.
std::vector<MeshPtr> box_walls(float s, float t, int split) {
    std::vector<MeshPtr> out;
    const float h = s / 2;
    const float w = s / float(split);
    for (int i = 0; i < split; ++i) {
        const float x = -h + w * (float(i) + 0.5f);
        out.push_back(box_at({w, t, s}, {x, t / 2, 0}));               // bottom
        out.push_back(box_at({w, t, s}, {x, s - t / 2, 0}));           // lid
        out.push_back(box_at({w, s - 2 * t, t}, {x, h, h - t / 2}));   // front
        out.push_back(box_at({w, s - 2 * t, t}, {x, h, -h + t / 2}));  // back
    }
    out.push_back(box_at({t, s - 2 * t, s - 2 * t}, {h - t / 2, h, 0}));  // sides
    out.push_back(box_at({t, s - 2 * t, s - 2 * t}, {-h + t / 2, h, 0}));
    return out;
}

Model plant() {
    const std::vector<Vec2> pot{{0, 0}, {0.15f, 0}, {0.19f, 0.3f}, {0, 0.3f}};
    const Vec4 clay{0.78f, 0.42f, 0.25f, 1}, leaf{0.25f, 0.62f, 0.27f, 1};
    Model m{merged({eng::lathe_mesh(pot), placed(eng::sphere_mesh(0.24f), {0, 0.5f, 0})}), leaf,
            wedges(pot, 4, clay)};
    for (Vec3 at : {Vec3(0.1f, 0.46f, 0.05f), Vec3(-0.1f, 0.48f, 0.06f), Vec3(0, 0.56f, -0.1f)})
        m.pieces.push_back({placed(eng::sphere_mesh(0.12f, 4, 6), at), leaf});
    // A clay pot with a rim and soil under a crown of leaf clusters in two greens.
    const Vec4 rim{0.66f, 0.34f, 0.2f, 1}, soil{0.3f, 0.2f, 0.12f, 1}, dark{0.16f, 0.45f, 0.2f, 1};
    Dress d;
    d.add(eng::lathe_mesh(pot), clay)
        .add(eng::cylinder_mesh(0.2f, 0.05f), rim, eng::Surface::Plain, {0, 0.28f, 0})
        .add(eng::cylinder_mesh(0.17f, 0.02f), soil, eng::Surface::Plain, {0, 0.3f, 0})
        .add(eng::sphere_mesh(0.2f), leaf, eng::Surface::Plain, {0, 0.52f, 0});
    for (int i = 0; i < 6; ++i) {
        const float a = 2 * float(M_PI) * float(i) / 6;
        d.add(eng::sphere_mesh(0.11f, 5, 8), i % 2 ? dark : leaf, eng::Surface::Plain,
              {0.15f * std::cos(a), 0.46f + 0.05f * float(i % 3), 0.15f * std::sin(a)});
    }
    d.add(eng::sphere_mesh(0.12f, 5, 8), dark, eng::Surface::Plain, {0, 0.7f, 0});
    m.look = d.over(m.intact, leaf);
    return m;
}

Model rubik_cube() {
    const float s = 0.42f, c = s / 3;
    const Vec4 faces[6] = {{0.85f, 0.1f, 0.1f, 1}, {0.1f, 0.3f, 0.85f, 1},
                           {0.1f, 0.7f, 0.2f, 1},  {0.95f, 0.85f, 0.1f, 1},
                           {0.95f, 0.5f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}};
    Model m{box_at(Vec3(s), {0, s / 2, 0}), faces[0], {}};
    int n = 0;
    for (int x = -1; x <= 1; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = -1; z <= 1; ++z) {
                const Vec3 at{float(x) * c, (float(y) + 0.5f) * c, float(z) * c};
                // Each cubie is black with the stickers of the faces it shows.
                Dress cubie;
                cubie.box(Vec3(c), at, kCubeBody);
                stickers(cubie, at, c, s, 1);
                m.pieces.push_back(
                    {box_at(Vec3(c), at), faces[n++ % 6], eng::merge_meshes(cubie.parts)});
            }
    Dress d;
    d.box(Vec3(s), {0, s / 2, 0}, kCubeBody);
    stickers(d, {0, s / 2, 0}, s, s, 3);
    m.look = d.over(m.intact, faces[0]);
    return m;
}

Model gift_box() {
    const float s = 0.45f;
    const Vec4 paper{0.85f, 0.15f, 0.25f, 1}, ribbon{0.95f, 0.8f, 0.2f, 1};
    Model m{box_at(Vec3(s), {0, s / 2, 0}), paper, {}};
    for (const MeshPtr& wall : box_walls(s, 0.03f, 1)) m.pieces.push_back({wall, paper});
    m.pieces.push_back({box_at({s + 0.01f, 0.02f, 0.08f}, {0, s + 0.02f, 0}), ribbon});
    m.pieces.push_back({box_at({0.08f, 0.02f, s + 0.01f}, {0, s + 0.05f, 0}), ribbon});
    // Paper crossed by a ribbon on every side, tied in a bow on the lid.
    const float r = s + 0.012f;
    Dress d;
    d.box(Vec3(s), {0, s / 2, 0}, paper)
        .box({r, r, 0.08f}, {0, s / 2, 0}, ribbon)
        .box({0.08f, r, r}, {0, s / 2, 0}, ribbon)
        .box({0.07f, 0.05f, 0.07f}, {0, s + 0.03f, 0}, ribbon);
    for (float side : {-1.0f, 1.0f})
        d.add(eng::sphere_mesh(0.06f, 5, 8), ribbon, eng::Surface::Plain,
              {side * 0.07f, s + 0.05f, 0}, glm::angleAxis(side * 0.5f, Vec3(0, 0, 1)),
              {1.3f, 0.6f, 0.7f});
    m.look = d.over(m.intact, paper);
    return m;
}

Model vase() {
    const std::vector<Vec2> p{{0, 0},         {0.11f, 0},     {0.19f, 0.18f}, {0.15f, 0.4f},
                              {0.09f, 0.52f}, {0.13f, 0.62f}, {0, 0.62f}};
    const Vec4 glaze{0.3f, 0.5f, 0.9f, 1}, band{0.95f, 0.93f, 0.85f, 1},
        dark{0.15f, 0.25f, 0.6f, 1};
    Model m{eng::lathe_mesh(p), glaze, wedges(p, 6, glaze)};
    // Glazed china: a pale band round the belly, a dark neck and lip.
    Dress d;
    d.add(m.intact, glaze)
        .add(eng::cylinder_mesh(0.19f, 0.05f, 16), band, eng::Surface::Plain, {0, 0.2f, 0})
        .add(eng::cylinder_mesh(0.165f, 0.03f, 16), dark, eng::Surface::Plain, {0, 0.35f, 0})
        .add(eng::cylinder_mesh(0.135f, 0.03f, 16), dark, eng::Surface::Plain, {0, 0.61f, 0});
    m.look = d.over(m.intact, glaze);
    return m;
}

Model wooden_box() {
    const float s = 0.55f;
    const Vec4 wood{0.62f, 0.42f, 0.22f, 1};
    Model m{box_at(Vec3(s), {0, s / 2, 0}), wood, {}};
    for (const MeshPtr& plank : box_walls(s, 0.05f, 2)) m.pieces.push_back({plank, wood});
    // A crate: planks framed by darker battens along every edge and across the sides.
    const Vec4 batten{0.42f, 0.27f, 0.13f, 1};
    const float e = 0.05f, h = s / 2 + 0.004f - e / 2;
    Dress d;
    d.add(m.intact, wood, eng::Surface::Wood);
    for (float a : {-h, h})
        for (float b : {-h, h}) {
            d.box({s + 0.008f, e, e}, {0, s / 2 + a, b}, batten);
            d.box({e, s + 0.008f, e}, {a, s / 2, b}, batten);
            d.box({e, e, s + 0.008f}, {a, s / 2 + b, 0}, batten);
        }
    for (float z : {-1.0f, 1.0f})
        d.box({s * 1.3f, e, 0.01f}, {0, s / 2, z * (s / 2 + 0.006f)}, batten,
              glm::angleAxis(0.785f, Vec3(0, 0, 1)));
    m.look = d.over(m.intact, wood);
    return m;
}

Model watermelon() {
    const std::vector<Vec2> p = ellipse_profile(0.3f, 0.23f, 8);
    const Vec4 rind{0.3f, 0.62f, 0.25f, 1}, stripe{0.08f, 0.3f, 0.1f, 1};
    Model m{eng::lathe_mesh(p), {0.15f, 0.45f, 0.15f, 1}, wedges(p, 8, {0.92f, 0.3f, 0.35f, 1})};
    // Light rind with dark stripes from end to end.
    Dress d;
    d.add(m.intact, rind);
    for (int i = 0; i < 10; ++i)
        d.add(eng::lathe_mesh(p, 36.0f * float(i), 36.0f * float(i) + 13, 2), stripe,
              eng::Surface::Plain, {0, -0.0046f, 0}, eng::kIdentity, Vec3(1.02f));
    m.look = d.over(m.intact, rind);
    return m;
}

Model pumpkin() {
    const std::vector<Vec2> p = ellipse_profile(0.3f, 0.18f, 8);
    const Vec4 orange{0.95f, 0.5f, 0.08f, 1};
    const MeshPtr stem = placed(eng::cylinder_mesh(0.03f, 0.1f, 6), {0, 0.4f, 0});
    Model m{merged({eng::lathe_mesh(p), stem}), orange, wedges(p, 8, orange)};
    m.pieces.push_back({stem, {0.3f, 0.5f, 0.15f, 1}});
    // Ribbed: eight lobes round a darker body, a green stem and a leaf.
    const Vec4 deep{0.8f, 0.36f, 0.05f, 1}, green{0.3f, 0.5f, 0.15f, 1};
    Dress d;
    d.add(eng::lathe_mesh(p), deep).add(stem, green);
    for (int i = 0; i < 8; ++i) {
        const float a = 2 * float(M_PI) * (float(i) + 0.5f) / 8;
        d.add(eng::sphere_mesh(0.5f, 6, 8), orange, eng::Surface::Plain,
              {0.17f * std::cos(a), 0.18f, 0.17f * std::sin(a)}, glm::angleAxis(-a, Vec3(0, 1, 0)),
              {0.27f, 0.35f, 0.16f});
    }
    d.add(eng::sphere_mesh(0.5f, 4, 6), green, eng::Surface::Plain, {0.06f, 0.37f, 0},
          eng::kIdentity, {0.12f, 0.02f, 0.07f});
    m.look = d.over(m.intact, orange);
    return m;
}

Model deer_toy() {
    const Vec4 tan{0.72f, 0.52f, 0.32f, 1};
    std::vector<MeshPtr> parts{box_at({0.5f, 0.22f, 0.2f}, {0, 0.38f, 0}),
                               box_at({0.12f, 0.24f, 0.12f}, {0.24f, 0.55f, 0}),
                               box_at({0.2f, 0.12f, 0.12f}, {0.32f, 0.66f, 0}),
                               box_at({0.03f, 0.16f, 0.03f}, {0.28f, 0.8f, 0.05f}),
                               box_at({0.03f, 0.16f, 0.03f}, {0.28f, 0.8f, -0.05f})};
    for (float x : {-0.19f, 0.19f})
        for (float z : {-0.07f, 0.07f})
            parts.push_back(box_at({0.06f, 0.27f, 0.06f}, {x, 0.135f, z}));
    // Body, neck and head tan, antlers dark, legs a shade darker; a white
    // tail and muzzle, black eyes and nose.
    const Vec4 antler{0.35f, 0.22f, 0.12f, 1}, leg{0.6f, 0.42f, 0.25f, 1};
    const Vec4 colours[] = {tan, tan, tan, antler, antler, leg, leg, leg, leg};
    Model m{merged(parts), tan, {}};
    Dress d;
    for (size_t i = 0; i < parts.size(); ++i) {
        m.pieces.push_back({parts[i], colours[i]});
        d.add(parts[i], colours[i]);
    }
    const Vec4 white{0.95f, 0.92f, 0.85f, 1}, black{0.08f, 0.06f, 0.05f, 1};
    d.box({0.05f, 0.06f, 0.1f}, {0.41f, 0.64f, 0}, white)
        .box({0.03f, 0.03f, 0.04f}, {0.44f, 0.66f, 0}, black)
        .box({0.04f, 0.08f, 0.06f}, {-0.26f, 0.45f, 0}, white);
    for (float z : {-0.062f, 0.062f}) d.box({0.03f, 0.03f, 0.01f}, {0.35f, 0.69f, z}, black);
    for (float x : {-0.12f, 0.02f, 0.14f})
        for (float z : {-0.101f, 0.101f}) d.box({0.04f, 0.04f, 0.004f}, {x, 0.42f, z}, white);
    m.look = d.over(m.intact, tan);
    return m;
}

Model helicopter_toy() {
    const Vec4 yellow{0.95f, 0.8f, 0.15f, 1}, dark{0.2f, 0.2f, 0.25f, 1};
    std::vector<MeshPtr> parts{box_at({0.42f, 0.2f, 0.22f}, {0, 0.24f, 0}),
                               box_at({0.4f, 0.06f, 0.06f}, {-0.38f, 0.28f, 0}),
                               box_at({0.04f, 0.14f, 0.02f}, {-0.56f, 0.34f, 0}),
                               box_at({0.04f, 0.06f, 0.04f}, {0, 0.37f, 0}),
                               box_at({0.9f, 0.02f, 0.06f}, {0, 0.41f, 0}),
                               box_at({0.46f, 0.03f, 0.03f}, {0, 0.04f, 0.1f}),
                               box_at({0.46f, 0.03f, 0.03f}, {0, 0.04f, -0.1f})};
    Model m{merged(parts), yellow, {}};
    Dress d;
    for (size_t i = 0; i < parts.size(); ++i) {
        m.pieces.push_back({parts[i], i < 3 ? yellow : dark});
        d.add(parts[i], i < 3 ? yellow : dark);
    }
    // A glass cockpit at the nose and round windows down the side.
    const Vec4 glass{0.35f, 0.6f, 0.85f, 1};
    d.box({0.1f, 0.12f, 0.224f}, {0.17f, 0.27f, 0}, glass);
    for (float x : {-0.08f, 0.04f}) d.box({0.07f, 0.07f, 0.224f}, {x, 0.27f, 0}, glass);
    m.look = d.over(m.intact, yellow);
    return m;
}

Model barrel() {
    const std::vector<Vec2> p{{0, 0}, {0.24f, 0}, {0.29f, 0.35f}, {0.24f, 0.7f}, {0, 0.7f}};
    const Vec4 oak{0.5f, 0.3f, 0.15f, 1}, hoop{0.35f, 0.35f, 0.38f, 1};
    Model m{eng::lathe_mesh(p), oak, {}};
    // Staves with dark seams, bound by three iron hoops.
    Dress d;
    d.add(m.intact, oak, eng::Surface::Wood);
    for (float y : {0.1f, 0.6f})
        d.add(eng::cylinder_mesh(0.272f, 0.05f, 16), hoop, eng::Surface::Metal, {0, y, 0});
    d.add(eng::cylinder_mesh(0.295f, 0.05f, 16), hoop, eng::Surface::Metal, {0, 0.35f, 0});
    d.add(eng::cylinder_mesh(0.23f, 0.01f, 16), {0.4f, 0.24f, 0.12f, 1}, eng::Surface::Wood,
          {0, 0.7f, 0});
    m.look = d.over(m.intact, oak);
    const int staves = 10;
    for (int i = 0; i < staves; ++i) {
        const float a = 2 * float(M_PI) * float(i) / float(staves);
        const eng::Quat turn = glm::angleAxis(-a, Vec3(0, 1, 0));
        m.pieces.push_back({placed(eng::box_mesh({0.04f, 0.66f, 0.15f}),
                                   {0.25f * std::cos(a), 0.35f, 0.25f * std::sin(a)}, turn),
                            oak});
    }
    m.pieces.push_back({placed(eng::cylinder_mesh(0.22f, 0.03f), {0, 0.02f, 0}), hoop});
    m.pieces.push_back({placed(eng::cylinder_mesh(0.22f, 0.03f), {0, 0.68f, 0}), hoop});
    return m;
}

Model crystal() {
    const std::vector<Vec2> p{{0, 0}, {0.2f, 0.28f}, {0, 0.75f}};
    const Vec4 ice{0.45f, 0.9f, 1.0f, 0.85f}, deep{0.3f, 0.55f, 0.95f, 0.85f};
    Model m{eng::lathe_mesh(p, 0, 360, 6), ice, wedges(p, 6, ice, 1)};
    // A cluster: the big point with smaller ones leaning out round its foot.
    Dress d;
    d.add(m.intact, ice);
    for (int i = 0; i < 3; ++i) {
        const float a = 2 * float(M_PI) * float(i) / 3;
        d.add(eng::lathe_mesh(p, 0, 360, 6), deep, eng::Surface::Plain,
              {0.12f * std::cos(a), 0, 0.12f * std::sin(a)},
              glm::angleAxis(0.5f, Vec3(std::sin(a), 0, -std::cos(a))), Vec3(0.45f));
    }
    m.look = d.over(m.intact, ice);
    return m;
}

const std::map<std::string, std::function<Model()>>& models() {
    static const std::map<std::string, std::function<Model()>> m = {
        {"plant", plant},   {"Rubik Cube", rubik_cube}, {"Gift_Box", gift_box},
        {"Vassel", vase},   {"Box", wooden_box},        {"WaterMelon", watermelon},
        {"Deer", deer_toy}, {"Pumpkin", pumpkin},       {"Helicopter", helicopter_toy},
        {"Barrel", barrel}, {"Crystal", crystal},
    };
    return m;
}

// Draws `look` if there is one (its parts bring their own colours), with the
// collision shape still to be made from `plain`; else `plain` in `color`.
void show(eng::Object& o, const MeshPtr& plain, const MeshPtr& look, Vec4 color) {
    auto* r = o.add<eng::MeshRenderer>();
    r->mesh = look ? look : plain;
    r->color = look ? Vec4(1, 1, 1, color.a) : color;
    if (look) o.add<ShapeMesh>()->mesh = plain;
}

// What every breakable of a kind is built from, made once and shared by all
// of them: a level of thousands of breakables would otherwise put the same
// looks together thousands of times. Meshes are never changed once made, so
// the objects may all draw and shape from the same ones.
struct Kit {
    struct Part {
        Vec3 centre;   // where the piece sits in the breakable's own space
        MeshPtr mesh;  // centred on the piece's origin, a hair smaller
        MeshPtr look;  // likewise, or null
        Vec4 color;
    };
    MeshPtr intact, look;
    Vec4 color;
    std::vector<Part> pieces;
};

Kit make_kit(const Model& model) {
    Kit kit{model.intact, model.look, model.color, {}};
    for (const Piece& p : model.pieces) {
        Vec3 centre;
        MeshPtr mesh = eng::centred(p.mesh, centre);
        // A hair smaller, so neighbouring pieces start apart, not pressed together.
        mesh = eng::merge_meshes({{mesh, Vec3(0), eng::kIdentity, Vec3(0.96f)}});
        MeshPtr look = p.look;
        if (look) look = eng::merge_meshes({{look, -0.96f * centre, eng::kIdentity, Vec3(0.96f)}});
        kit.pieces.push_back({centre, mesh, look, p.color});
    }
    return kit;
}

const Kit& kit_of(const std::string& kind) {
    static std::mutex guard;
    static std::map<std::string, Kit> kits;
    const std::lock_guard<std::mutex> hold(guard);
    auto it = kits.find(kind);
    if (it == kits.end()) it = kits.emplace(kind, make_kit(models().at(kind)())).first;
    return it->second;
}

}  // namespace

const std::vector<std::string>& breakable_model_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (auto& [k, v] : models()) n.push_back(k);
        return n;
    }();
    return names;
}

bool has_breakable_model(const std::string& kind) { return models().count(kind) > 0; }

eng::Object* build_breakable(eng::Scene& s, eng::Object* parent, const std::string& kind,
                             Vec3 position, float yaw, int score) {
    const Kit& kit = kit_of(kind);
    eng::Object* o = s.create(kind, parent);
    o->tag = "breakable";
    o->set_local_position(position);
    o->set_local_rotation(eng::euler({0, yaw, 0}));
    show(*o, kit.intact, kit.look, kit.color);
    auto* scoring = o->add<ScoreOfBreakingObject>();
    scoring->name = kind;
    scoring->score = score;

    eng::Object* holder = s.create("Pieces", o);
    for (size_t i = 0; i < kit.pieces.size(); ++i) {
        const Kit::Part& p = kit.pieces[i];
        eng::Object* piece = s.create("Piece" + std::to_string(i + 1), holder);
        piece->set_local_position(p.centre);
        show(*piece, p.mesh, p.look, p.color);
    }
    o->add<ObjectBreakingDetection>()->Parent_BreakableObjects = holder;
    return o;
}
