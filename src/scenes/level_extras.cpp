/*
 * Turns the extras section of a level file into objects, in two separate steps. First
 * parse_level_extras reads the JSON into a LevelExtras through Section, where a bad entry is
 * reported and then mended with a default or left out, so the rest still loads. Then
 * build_level_extras takes those values as already checked and creates pickups, dragables,
 * walkable ground, creatures and actors under the level. Small shared helpers add the triggers,
 * halos and scores, and make_coin_pickup serves both the placed coins and the template of the coin
 * that broken objects throw out.
 */
#include "scenes/level_extras.h"

#include <cctype>
#include <cmath>
#include <map>
#include <optional>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/nav/ai_controller.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_area.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "level/bone_trigger.h"
#include "level/booster.h"
#include "level/coin_trigger.h"
#include "level/eat_trigger.h"
#include "level/front_door.h"
#include "level/poses.h"
#include "level/rag_doll.h"
#include "level/rotate.h"
#include "level/score_of_breaking_object.h"
#include "scenes/assets.h"
#include "scenes/level_keys.h"
#include "scenes/models.h"

using eng::Vec3;
using eng::Vec4;

namespace {

// --- reading -------------------------------------------------------------------

struct Section {
    // Reports problems for the section as a whole; at() narrows it to one item, such as food[2].
    DataReader r;
    // A reference into the level's JSON, not a copy, so a Section must not outlive that JSON.
    const nlohmann::json& j;

    // Gives an array in every case, so callers can loop without checking: a missing field reads as
    // empty in silence, and one of another type is reported first. The empty array is static
    // because a reference to it is returned.
    const nlohmann::json& list(const char* field) const {
        static const nlohmann::json empty = nlohmann::json::array();
        if (!j.contains(field)) return empty;
        if (!j[field].is_array()) return r.reject(field, "must be a list", "it is left out"), empty;
        return j[field];
    }
    DataReader at(const char* field, size_t i) const {
        return r.at(std::string(field) + "[" + std::to_string(i) + "]");
    }
    // A list of bare [x, y, z] positions.
    std::vector<Vec3> points(const char* field) const {
        // Bad points are skipped, not replaced, so later ones move up: with food[1] malformed,
        // food[2] becomes the second entry and is built as Food2.
        std::vector<Vec3> out;
        const nlohmann::json& l = list(field);
        for (size_t i = 0; i < l.size(); ++i)
            if (at(field, i).numbers(l[i], 3, "", "three numbers [x, y, z]"))
                out.push_back({l[i][0].get<float>(), l[i][1].get<float>(), l[i][2].get<float>()});
        return out;
    }
    // Each element an object; `read` fills one entry from it, or leaves it
    // out when it cannot be built.
    template <class T, class F>
    std::vector<T> objects(const char* field, F read) const {
        std::vector<T> out;
        const nlohmann::json& l = list(field);
        // The keys an entry may have are looked up once for the whole list, under a path such as
        // extras.bones[] that its items share.
        const auto& known = keys_at(level_file_keys(), std::string("extras.") + field + "[]");
        for (size_t i = 0; i < l.size(); ++i) {
            const DataReader e = at(field, i);
            if (!l[i].is_object()) {
                e.reject("", "must be an object", "it is left out");
                continue;
            }
            e.unknown_keys(l[i], "", known);
            if (std::optional<T> entry = read(e, l[i])) out.push_back(*entry);
        }
        return out;
    }
};

// Holds the tag for each kind and doubles as the list of valid kinds: parsing drops a creature
// whose kind is not a key here. The table in look_of needs the same keys, so a new kind goes into
// both.
const std::map<std::string, std::string>& creature_tags() {
    static const std::map<std::string, std::string> tags = {
        {"rat", "Rat"},   {"chicken", "chicken"}, {"cat", "cat"},          {"dog", "dog"},
        {"swan", "swan"}, {"people", "people"},   {"roamer", "NpcRoamer"},
    };
    return tags;
}

}  // namespace

// An absent or malformed section gives an empty LevelExtras, which can still be built: the level
// then has no pickups or creatures, and its walkable area comes from the room's size.
LevelExtras parse_level_extras(const DataReader& r, const nlohmann::json& level) {
    LevelExtras x;
    if (!level.contains("extras")) return x;
    if (!level["extras"].is_object()) return r.reject("extras", "must be an object"), x;
    r.unknown_keys(level["extras"], "extras", keys_at(level_file_keys(), "extras"));
    const Section sec{r.at("extras"), level["extras"]};
    x.food = sec.points("food");
    x.boosters = sec.points("boosters");
    x.ragdolls = sec.points("ragdolls");
    // Makes a reader with its own default score, so bones and coins share the checks but fall back
    // to 20 and 5.
    auto spot = [](int def) {
        return [def](const DataReader& e, const nlohmann::json& o) -> std::optional<ScoredSpot> {
            ScoredSpot s{e.get_vec3(o, "position", Vec3(0)), e.get_int(o, "score", def)};
            // A negative score becomes the default before the range check: a coin given -3 is
            // worth 5.
            if (s.score < 0) {
                e.reject("score", "must not be negative");
                s.score = def;
            }
            s.score = int(e.within(s.score, "score", limits::score, def));
            return s;
        };
    };
    x.bones = sec.objects<ScoredSpot>("bones", spot(20));
    x.coins = sec.objects<ScoredSpot>("coins", spot(5));
    x.gates = sec.objects<GateData>(
        "gates", [](const DataReader& e, const nlohmann::json& o) -> std::optional<GateData> {
            return GateData{e.get_vec3(o, "position", Vec3(0)), e.get_float(o, "yaw", 0)};
        });
    x.dragables = sec.objects<DragableData>(
        "dragables",
        [](const DataReader& e, const nlohmann::json& o) -> std::optional<DragableData> {
            DragableData d;
            d.name = e.get_text(o, "name", "Dragable");
            d.shape = e.get_text(o, "shape", d.shape);
            if (d.shape != "box" && d.shape != "ball") {
                e.reject("shape", "must be \"box\" or \"ball\"");
                d.shape = DragableData{}.shape;
            }
            d.size = e.get_vec3(o, "size", d.size);
            // One side at or below 0 discards the whole size: [1, 0, 1] is replaced by the default
            // on all three axes.
            if (glm::any(glm::lessThanEqual(d.size, Vec3(0)))) {
                e.reject("size", "must be above 0");
                d.size = DragableData{}.size;
            }
            d.position = e.get_vec3(o, "position", d.position);
            // The file gives three channels and alpha is fixed at 1. Each channel is clamped
            // without a report, so 1.5 becomes 1.
            const Vec3 c = e.get_vec3(o, "color", Vec3(d.color));
            d.color = {glm::clamp(c, Vec3(0), Vec3(1)), 1};
            return d;
        });
    x.creatures = sec.objects<CreatureData>(
        "creatures",
        [](const DataReader& e, const nlohmann::json& o) -> std::optional<CreatureData> {
            CreatureData c{e.get_text(o, "kind", ""), e.get_vec3(o, "position", Vec3(0))};
            // There is no sensible default for a kind, so the creature is dropped instead of
            // mended. A missing kind reads as empty text and ends here too.
            if (!creature_tags().count(c.kind)) {
                e.reject("kind",
                         "\"" + c.kind +
                             "\" is not a creature (rat, chicken, cat, dog, swan, people, roamer)",
                         "that creature is left out");
                return std::nullopt;
            }
            return c;
        });
    x.turntables = sec.objects<TurntableData>(
        "turntables",
        [](const DataReader& e, const nlohmann::json& o) -> std::optional<TurntableData> {
            TurntableData t{e.get_vec3(o, "position", Vec3(0)), e.get_float(o, "diameter", 3)};
            // Both the deck's radius and the horses' distance from its centre are worked out from
            // the diameter, so it has to be above 0.
            if (t.diameter <= 0) {
                e.reject("diameter", "must be above 0");
                t.diameter = 3;
            }
            return t;
        });
    // Each area is kept flat as min x, min z, max x, max z; build_level_extras splits it into two
    // corners, and falls back on the room's size if no entry is left.
    const nlohmann::json& walk = sec.list("walkable");
    for (size_t i = 0; i < walk.size(); ++i) {
        const auto& v = walk[i];
        if (sec.at("walkable", i).numbers(v, 4, "", "four numbers [min x, min z, max x, max z]"))
            x.walkable.push_back(
                {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()});
    }
    return x;
}

// --- building ------------------------------------------------------------------

namespace {

// The position is relative to the parent, and yaw is in degrees about the vertical axis.
eng::Object* placed(eng::Scene& s, eng::Object* parent, const std::string& name, Vec3 at,
                    float yaw = 0) {
    eng::Object* o = s.create(name, parent);
    o->set_local_position(at);
    o->set_local_rotation(eng::euler({0, yaw, 0}));
    return o;
}

// Stands the box on the object's origin: a height of 0.5 is centred at 0.25. The collider is
// returned so that a caller can move it, as the gates do.
eng::BoxCollider* trigger_box(eng::Object& o, Vec3 size) {
    auto* box = o.add<eng::BoxCollider>();
    box->size = size;
    box->set_center({0, size.y / 2, 0});
    box->set_trigger(true);
    return box;
}

// A flat glowing disc under a pickup: the mesh that a touch hides.
void halo(eng::Object& o, float radius, Vec4 color) {
    auto* r = o.add<eng::MeshRenderer>();
    r->mesh = eng::cylinder_mesh(radius, 0.02f, 16);
    r->color = color;
}

ScoreOfBreakingObject* scoring(eng::Object& o, const char* name, int score) {
    auto* sc = o.get<ScoreOfBreakingObject>();
    // Reuses a component the object already has, as the coin template does, so that it does not
    // end up with two scores.
    if (!sc) sc = o.add<ScoreOfBreakingObject>();
    sc->name = name;
    sc->score = score;
    return sc;
}

// What differs from kind to kind; what creatures share is set in build_creature.
struct CreatureLook {
    const char* model;  // add_creature_model's kind; "" for the dog and people models
    Vec3 size;          // collider, bottom centred
    float speed;
    float wander_radius;
};

// The lookup throws for a kind that is not in the table, so callers must pass one that
// parse_level_extras has let through.
const CreatureLook& look_of(const std::string& kind) {
    static const std::map<std::string, CreatureLook> looks = {
        {"rat", {"rat", {0.2f, 0.18f, 0.45f}, 1.6f, 4}},
        {"chicken", {"hen", {0.3f, 0.45f, 0.36f}, 1.0f, 3}},
        {"cat", {"cat", {0.26f, 0.45f, 0.62f}, 1.3f, 5}},
        {"swan", {"swan", {0.36f, 0.7f, 0.6f}, 0.7f, 3}},
        {"dog", {"", {0.36f, 0.75f, 0.8f}, 1.5f, 6}},
        {"people", {"", {0.5f, 1.7f, 0.4f}, 0.9f, 4}},
        {"roamer", {"", {0.5f, 1.7f, 0.4f}, 1.3f, 0}},
    };
    return looks.at(kind);
}

// A roaming creature: tagged for the pick-up volume, on the layer that
// opens gates, a kinematic body that its agent walks over the level's ground.
// `n` counts the level's creatures, `k` those of this kind ("Rat2").
void build_creature(eng::Scene& s, eng::Object* parent, const CreatureData& c, int n, int k) {
    const CreatureLook& look = look_of(c.kind);
    std::string name = c.kind + std::to_string(k);
    // The cast is needed because toupper is undefined for a negative char. For "rat" and k = 2 the
    // name becomes Rat2.
    name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    // Each creature is turned 67 degrees further than the one before, so neighbours in the list do
    // not face the same way: 0, 67, 134 and so on.
    eng::Object* o = placed(s, parent, name, c.position, float(n) * 67);
    o->tag = creature_tags().at(c.kind);
    o->layer = front_door::kOpenerLayer;
    // For dogs, people and roamers look.model is empty, so their branches below set the rig
    // themselves.
    std::string rig = creature_rig(look.model);
    if (c.kind == "dog") {
        // Cycles through 1, 2 and 3, so n = 3 gives 1 again. As n counts creatures of every kind,
        // a dog's model depends on its place in the whole list.
        add_dog_model(s, o, 1 + n % 3);
        rig = "dog";
    } else if (c.kind == "people" || c.kind == "roamer") {
        add_owner_model(s, o, n);
        rig = "person";
    } else {
        add_creature_model(s, o, look.model);
    }
    auto* body = o->add<eng::RigidBody>();
    // A kinematic body is moved by code and not by forces, so bumps do not push it off its agent's
    // path.
    body->set_kinematic(true);
    body->set_freeze_rotation(true);
    body->set_mass(c.kind == "people" || c.kind == "roamer" ? 60 : 4);
    auto* box = o->add<eng::BoxCollider>();
    box->size = look.size;
    // The object's origin is at its feet, so the box is raised by half its height. Unlike a
    // trigger_box it stays solid.
    box->set_center({0, look.size.y / 2, 0});
    // Its agent walks it; the animator reads the pace off its steps.
    auto* anim = o->add<eng::Animator>();
    anim->use_clips(rig_clips(rig));
    anim->measure_speed = true;
    o->add<eng::ClipPlayer>()->set_enabled(false);  // kicks while carried
    if (c.kind == "people") o->add<poses>();
    auto* agent = o->add<eng::NavAgent>();
    agent->speed = look.speed;
    auto* ai = o->add<eng::AiController>();
    ai->wander_radius = look.wander_radius;
}

}  // namespace

// The trigger is a cube of 0.6 standing on the coin's origin. Call this once per coin: the score
// component is reused, but each call adds another trigger and another coin_trigger.
void make_coin_pickup(eng::Object& coin, int score) {
    scoring(coin, "Coin", score);
    trigger_box(coin, Vec3(0.6f));
    coin.add<coin_trigger>();
}

// The room's size in x and z matters only when no walkable area was read. Numbered names start at
// 1 and follow the parsed lists, not the file's own indices.
void build_level_extras(eng::Scene& s, eng::Object* level, const LevelExtras& x, eng::Vec2 room) {
    eng::Object* pickups = s.create("Pickups", level);
    for (size_t i = 0; i < x.food.size(); ++i) {
        eng::Object* o = placed(s, pickups, "Food" + std::to_string(i + 1), x.food[i]);
        add_food_model(s, o);
        trigger_box(*o, {0.7f, 0.5f, 0.7f});
        o->add<Eat_Trigger>();
    }
    for (size_t i = 0; i < x.bones.size(); ++i) {
        eng::Object* o = placed(s, pickups, "Bone" + std::to_string(i + 1), x.bones[i].position);
        add_bone_model(s, o);
        halo(*o, 0.3f, {1, 0.95f, 0.7f, 0.5f});
        trigger_box(*o, {0.7f, 0.5f, 0.7f});
        scoring(*o, "Bone", x.bones[i].score);
        o->add<Bone_trigger>();
    }
    for (size_t i = 0; i < x.coins.size(); ++i) {
        eng::Object* o = placed(s, pickups, "Coin" + std::to_string(i + 1), x.coins[i].position);
        add_coin_model(s, o);
        add_effect(s, o, "Sparkle", coin_sparkle());
        make_coin_pickup(*o, x.coins[i].score);
        o->add<Rotate>();  // coins spin where they wait
    }
    for (size_t i = 0; i < x.boosters.size(); ++i) {
        eng::Object* o = placed(s, pickups, "Booster" + std::to_string(i + 1), x.boosters[i]);
        add_booster_model(s, o);
        halo(*o, 0.45f, {0.4f, 0.9f, 1, 0.5f});
        trigger_box(*o, {0.9f, 1.1f, 0.9f});
        o->add<booster>();  // its effect is the HUD's boost glow, wired with the HUD
    }
    for (size_t i = 0; i < x.gates.size(); ++i) {
        const GateData& g = x.gates[i];
        eng::Object* o = placed(s, pickups, "Gate" + std::to_string(i + 1), g.position, g.yaw);
        // The doorway's trigger reaches out on both sides of the gate.
        auto* way = trigger_box(*o, {2.4f, 1.4f, 1.8f});
        // Moves the box from the origin to the middle of the opening, which runs along x from the
        // gate's origin. It then covers x from -0.2 to 2.2 and z from -0.9 to 0.9.
        way->set_center({1, 0.7f, 0});
        // The leaf is a child with its own solid box, so it can move while the doorway's trigger
        // stays put. That box spans x from 0.05 to 1.95, so a turn about the leaf's origin swings
        // it from one end, like a hinge.
        eng::Object* leaf = s.create("Leaf", o);
        add_gate_model(s, leaf);
        auto* solid = leaf->add<eng::BoxCollider>();
        solid->size = {1.9f, 1.2f, 0.1f};
        solid->set_center({1, 0.6f, 0});
        o->add<front_door>()->gate = leaf;
    }

    eng::Object* drag = s.create("Dragables", level);
    for (const DragableData& d : x.dragables) {
        // The file gives the point a dragable rests on, so it is raised by half its height: at y =
        // 0 a box 0.6 high is centred at 0.3.
        eng::Object* o = placed(s, drag, d.name, d.position + Vec3(0, d.size.y / 2, 0));
        o->tag = "dragable";
        auto* r = o->add<eng::MeshRenderer>();
        r->color = d.color;
        auto* body = o->add<eng::RigidBody>();
        body->set_mass(2);
        if (d.shape == "ball") {
            // A ball takes its diameter from size.x alone. Its collider is the same mesh taken as
            // convex, so it matches the faceted ball that is drawn.
            r->mesh = eng::sphere_mesh(d.size.x / 2, 8, 12);
            auto* c = o->add<eng::MeshCollider>();
            c->mesh = r->mesh;
            c->convex = true;
        } else {
            r->mesh = eng::box_mesh(d.size);
            o->add<eng::BoxCollider>()->size = d.size;
        }
    }

    eng::Object* ground = s.create("Walkable", level);
    auto* area = ground->add<eng::NavArea>();
    for (const eng::Vec4& w : x.walkable) area->rects.push_back({{w.x, w.y}, {w.z, w.w}});
    if (area->rects.empty()) {
        // Keeps 0.7 clear of each edge of the room: one of 10 by 8 gives x from -4.3 to 4.3 and z
        // from -3.3 to 3.3.
        const eng::Vec2 half = room / 2.0f - eng::Vec2(0.7f);
        area->rects.push_back({-half, half});
    }
    eng::Object* creatures = s.create("Creatures", level);
    // Numbers the names within each kind, while i runs over all creatures: rat, cat, rat become
    // Rat1, Cat1 and Rat2 with n at 0, 1 and 2.
    std::map<std::string, int> of_kind;
    for (size_t i = 0; i < x.creatures.size(); ++i)
        build_creature(s, creatures, x.creatures[i], int(i), ++of_kind[x.creatures[i].kind]);

    eng::Object* actors = s.create("Actors", level);
    for (size_t i = 0; i < x.turntables.size(); ++i) {
        const TurntableData& t = x.turntables[i];
        eng::Object* o = placed(s, actors, "Turntable" + std::to_string(i + 1), t.position);
        // The deck and its horses get meshes but no colliders here.
        auto* r = o->add<eng::MeshRenderer>();
        r->mesh = eng::cylinder_mesh(t.diameter / 2, 0.12f, 20);
        r->color = {0.95f, 0.75f, 0.3f, 1};
        for (int k = 0; k < 4; ++k) {
            // Horses on poles round the edge, turning with the deck.
            const float a = 1.5708f * float(k);
            // As children of the deck the horses need no motion of their own. They stand a quarter
            // turn apart at 0.38 of the diameter, inside the deck's edge: 1.14 out of 1.5 for a
            // diameter of 3.
            eng::Object* horse = s.create("Horse", o);
            horse->set_local_position(
                {0.38f * t.diameter * std::cos(a), 0.5f, 0.38f * t.diameter * std::sin(a)});
            // The angle is negated because a positive yaw turns x towards negative z. Each horse's
            // x axis then points outward, and its long z side lies along the edge.
            horse->set_local_rotation(eng::euler({0, -glm::degrees(a), 0}));
            auto* hr = horse->add<eng::MeshRenderer>();
            hr->mesh = eng::box_mesh({0.2f, 0.4f, 0.6f});
            hr->color = k % 2 ? Vec4{1, 1, 1, 1} : Vec4{0.9f, 0.3f, 0.35f, 1};
        }
        o->add<Rotate>();
    }
    for (size_t i = 0; i < x.ragdolls.size(); ++i) {
        // A worn-out visitor: stands a moment, then goes limp and slumps,
        // on its feet unless knocked over.
        eng::Object* o = placed(s, actors, "Sleepy" + std::to_string(i + 1), x.ragdolls[i]);
        o->set_local_rotation(eng::euler({0, 30.0f * float(i), 0}));
        o->tag = "people";
        add_owner_model(s, o, int(i) + 2);
        // Not kinematic, unlike a creature's body, so physics can move it; it gets no agent to
        // walk it either.
        auto* body = o->add<eng::RigidBody>();
        body->set_mass(60);
        body->set_freeze_rotation(true);
        auto* capsule = o->add<eng::CapsuleCollider>();
        capsule->radius = 0.25f;
        capsule->height = 1.7f;
        capsule->set_center({0, 0.85f, 0});
        o->add<eng::Animator>()->use_clips(rig_clips("person"));
        o->add<eng::ClipPlayer>()->set_enabled(false);
        o->add<poses>();
        o->add<RagDoll>();
    }
}
