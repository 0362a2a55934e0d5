/*
 * Builds a level's physical surroundings from its data: the room's shell, then props, then
 * breakables, each group under its own child of the level. The basic piece comes from solid, a
 * mesh with a collider of the same shape; walls and props may then swap in a richer mesh, which
 * leaves the collider alone, so physics keeps to the plain shape. The two template builders stand
 * apart from this and make inactive objects.
 */
#include "scenes/level_content.h"

#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "level/collion_check.h"
#include "level/score_of_breaking_object.h"
#include "scenes/breakable_builder.h"
#include "scenes/furniture.h"
#include "scenes/level_extras.h"
#include "scenes/models.h"

using eng::Vec3;

namespace {

// A cylinder takes its diameter from size.x and its height from size.y and ignores size.z; any
// other shape name gives a box.
eng::Object* solid(eng::Scene& s, eng::Object* parent, const std::string& name,
                   const std::string& shape, Vec3 size, Vec3 centre, eng::Quat rot,
                   eng::Vec4 color) {
    eng::Object* o = s.create(name, parent);
    o->set_local_position(centre);
    o->set_local_rotation(rot);
    auto* r = o->add<eng::MeshRenderer>();
    r->color = color;
    if (shape == "cylinder") {
        r->mesh = eng::cylinder_mesh(size.x / 2, size.y, 16);
        auto* c = o->add<eng::MeshCollider>();
        c->mesh = r->mesh;
        c->convex = true;
    } else {
        r->mesh = eng::box_mesh(size);
        o->add<eng::BoxCollider>()->size = size;
    }
    return o;
}

}  // namespace

void build_level_content(eng::Scene& s, eng::Object* level, const LevelData& d) {
    const RoomData& room = d.room;
    // The room's size is its inner floor, and the walls stand outside it. At 10 by 8 the slab is
    // 10.6 by 8.6, to reach under walls 0.3 thick, and its centre at -0.1 puts its top at y = 0.
    const float w = room.size.x, l = room.size.y, h = room.wall_height, t = 0.3f;
    eng::Object* shell = s.create("Room", level);
    eng::Object* floor = solid(s, shell, "Floor", "box", {w + 2 * t, 0.2f, l + 2 * t},
                               {0, -0.1f, 0}, eng::kIdentity, room.floor_color);
    floor->get<eng::MeshRenderer>()->surface = room.floor_surface;
    floor->get<eng::MeshRenderer>()->on_ground = true;
    // The far wall, seen most, gets two windows; the near one the door.
    struct Wall {
        const char* name;
        Vec3 size, centre, inward;
        int windows;
        bool door;
    };
    // Each centre lies half a thickness beyond the room's edge: with l = 8 the north wall spans z
    // from 4 to 4.3. The north and south walls are 2 * t longer, which closes the corners.
    const Wall walls[] = {
        {"WallNorth", {w + 2 * t, h, t}, {0, h / 2, l / 2 + t / 2}, {0, 0, -1}, 2, false},
        {"WallSouth", {w + 2 * t, h, t}, {0, h / 2, -l / 2 - t / 2}, {0, 0, 1}, 1, true},
        {"WallEast", {t, h, l}, {w / 2 + t / 2, h / 2, 0}, {-1, 0, 0}, 1, false},
        {"WallWest", {t, h, l}, {-w / 2 - t / 2, h / 2, 0}, {1, 0, 0}, 1, false},
    };
    for (const Wall& wall : walls) {
        eng::Object* o =
            solid(s, shell, wall.name, "box", wall.size, wall.centre, eng::kIdentity, {1, 1, 1, 1});
        o->get<eng::MeshRenderer>()->mesh = wall_look(wall.size, wall.inward, room.wall_color,
                                                      room.wall_surface, wall.windows, wall.door);
    }

    eng::Object* props = s.create("Props", level);
    for (const PropData& p : d.props) {
        // The lift turns with the prop: a height of 1 gives an offset of (0, 0.5, 0) upright, but
        // one along z at a pitch of 90.
        const eng::Quat rot = eng::euler({p.pitch, p.yaw, 0});
        // Stand it on its bottom centre, whichever way it is turned.
        const Vec3 centre = p.position + rot * Vec3(0, p.size.y / 2, 0);
        eng::Object* o = solid(s, props, p.name, p.shape, p.size, centre, rot, p.color);
        if (p.obstacle) o->add<Collion_check>();
        // Its look replaces the plain shape in the picture only.
        auto* r = o->get<eng::MeshRenderer>();
        // The last argument is the parent's origin seen from the prop's centre, in the prop's own
        // axes. A null look keeps the plain shape.
        if (eng::MeshPtr look = prop_look(p.look, p.size, p.color, glm::inverse(rot) * -centre)) {
            r->mesh = look;
            // The colour was already passed to prop_look, so the tint turns white and only the
            // alpha is kept.
            r->color = {1, 1, 1, p.color.a};
        } else {
            r->surface = p.surface;
        }
    }

    eng::Object* breakables = s.create("Breakables", level);
    for (const BreakableData& b : d.breakables)
        build_breakable(s, breakables, b.kind, b.position, b.yaw, b.score);
}

eng::Object* build_coin_template(eng::Scene& s, eng::Object* parent) {
    eng::Object* coin = s.create("Coin", parent);
    coin->set_active(false);
    auto* r = coin->add<eng::MeshRenderer>();
    r->mesh = eng::cylinder_mesh(0.14f, 0.04f, 12);
    r->color = {1.0f, 0.8f, 0.15f, 1};
    auto* body = coin->add<eng::RigidBody>();
    body->set_mass(0.2f);
    body->set_collision_detection(eng::CollisionDetection::Continuous);
    coin->add<eng::BoxCollider>()->size = {0.28f, 0.04f, 0.28f};
    auto* score = coin->add<ScoreOfBreakingObject>();
    score->name = "Coin";
    score->score = 5;
    // Adds a second box, a trigger, beside the solid one above, and reuses the score component.
    make_coin_pickup(*coin, score->score);  // the dog collects it by running into it
    add_effect(s, coin, "Sparkle", coin_sparkle());

    return coin;
}

eng::Object* build_coinfx_template(eng::Scene& s, eng::Object* parent) {
    eng::Object* fx = s.create("CoinFx", parent);
    fx->set_active(false);
    for (int i = 0; i < 5; ++i) {
        eng::Object* spark = s.create("Spark", fx);
        // 1.2566 is a fifth of a turn in radians: the sparks stand 72 degrees apart, climbing from
        // 0.4 to 0.6.
        const float a = 1.2566f * float(i);
        spark->set_local_position(
            {0.25f * std::cos(a), 0.4f + 0.05f * float(i), 0.25f * std::sin(a)});
        auto* r = spark->add<eng::MeshRenderer>();
        r->mesh = eng::sphere_mesh(0.05f, 3, 5);
        r->color = {1.0f, 0.9f, 0.3f, 1};
    }
    return fx;
}
