#include "scenes/breakable_builder.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/render/mesh_renderer.h"
#include "engine/render/solids.h"
#include "level/object_breaking_detection.h"
#include "level/score_of_breaking_object.h"

using eng::MeshPtr;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

namespace {

struct Piece {
    MeshPtr mesh;  // in the breakable's own space
    Vec4 color;
};
struct Model {
    MeshPtr intact;
    Vec4 color;
    std::vector<Piece> pieces;
};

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
            for (int z = -1; z <= 1; ++z)
                m.pieces.push_back(
                    {box_at(Vec3(c), {float(x) * c, (float(y) + 0.5f) * c, float(z) * c}),
                     faces[n++ % 6]});
    return m;
}

Model gift_box() {
    const float s = 0.45f;
    const Vec4 paper{0.85f, 0.15f, 0.25f, 1}, ribbon{0.95f, 0.8f, 0.2f, 1};
    Model m{box_at(Vec3(s), {0, s / 2, 0}), paper, {}};
    for (const MeshPtr& wall : box_walls(s, 0.03f, 1)) m.pieces.push_back({wall, paper});
    m.pieces.push_back({box_at({s + 0.01f, 0.02f, 0.08f}, {0, s + 0.02f, 0}), ribbon});
    m.pieces.push_back({box_at({0.08f, 0.02f, s + 0.01f}, {0, s + 0.05f, 0}), ribbon});
    return m;
}

Model vase() {
    const std::vector<Vec2> p{{0, 0},         {0.11f, 0},     {0.19f, 0.18f}, {0.15f, 0.4f},
                              {0.09f, 0.52f}, {0.13f, 0.62f}, {0, 0.62f}};
    const Vec4 glaze{0.3f, 0.5f, 0.9f, 1};
    return {eng::lathe_mesh(p), glaze, wedges(p, 6, glaze)};
}

Model wooden_box() {
    const float s = 0.55f;
    const Vec4 wood{0.62f, 0.42f, 0.22f, 1};
    Model m{box_at(Vec3(s), {0, s / 2, 0}), wood, {}};
    for (const MeshPtr& plank : box_walls(s, 0.05f, 2)) m.pieces.push_back({plank, wood});
    return m;
}

Model watermelon() {
    const std::vector<Vec2> p = ellipse_profile(0.3f, 0.23f, 8);
    return {eng::lathe_mesh(p), {0.15f, 0.45f, 0.15f, 1}, wedges(p, 8, {0.92f, 0.3f, 0.35f, 1})};
}

Model pumpkin() {
    const std::vector<Vec2> p = ellipse_profile(0.3f, 0.18f, 8);
    const Vec4 orange{0.95f, 0.5f, 0.08f, 1};
    const MeshPtr stem = placed(eng::cylinder_mesh(0.03f, 0.1f, 6), {0, 0.4f, 0});
    Model m{merged({eng::lathe_mesh(p), stem}), orange, wedges(p, 8, orange)};
    m.pieces.push_back({stem, {0.3f, 0.5f, 0.15f, 1}});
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
    Model m{merged(parts), tan, {}};
    for (const MeshPtr& part : parts) m.pieces.push_back({part, tan});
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
    for (size_t i = 0; i < parts.size(); ++i) m.pieces.push_back({parts[i], i < 3 ? yellow : dark});
    return m;
}

Model barrel() {
    const std::vector<Vec2> p{{0, 0}, {0.24f, 0}, {0.29f, 0.35f}, {0.24f, 0.7f}, {0, 0.7f}};
    const Vec4 oak{0.5f, 0.3f, 0.15f, 1}, hoop{0.35f, 0.35f, 0.38f, 1};
    Model m{eng::lathe_mesh(p), oak, {}};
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
    const Vec4 ice{0.45f, 0.9f, 1.0f, 0.85f};
    return {eng::lathe_mesh(p, 0, 360, 6), ice, wedges(p, 6, ice, 1)};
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
    const Model model = models().at(kind)();
    eng::Object* o = s.create(kind, parent);
    o->tag = "breakable";
    o->set_local_position(position);
    o->set_local_rotation(eng::euler({0, yaw, 0}));
    auto* r = o->add<eng::MeshRenderer>();
    r->mesh = model.intact;
    r->color = model.color;
    auto* scoring = o->add<ScoreOfBreakingObject>();
    scoring->name = kind;
    scoring->score = score;

    eng::Object* holder = s.create("Pieces", o);
    for (size_t i = 0; i < model.pieces.size(); ++i) {
        Vec3 centre;
        eng::MeshPtr mesh = eng::centred(model.pieces[i].mesh, centre);
        // A hair smaller, so neighbouring pieces start apart, not pressed together.
        mesh = eng::merge_meshes({{mesh, Vec3(0), eng::kIdentity, Vec3(0.96f)}});
        eng::Object* piece = s.create("Piece" + std::to_string(i + 1), holder);
        piece->set_local_position(centre);
        auto* pr = piece->add<eng::MeshRenderer>();
        pr->mesh = mesh;
        pr->color = model.pieces[i].color;
    }
    o->add<ObjectBreakingDetection>()->Parent_BreakableObjects = holder;
    return o;
}
