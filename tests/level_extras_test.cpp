// What the levels offer besides room and breakables: reading the "extras"
// section, the ten levels' data, and the built level scenes with their
// pickups, props, creatures, tether and HUD buttons.
#include "scenes/level_extras.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/nav/ai_controller.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_area.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/button.h"
#include "level/front_door.h"
#include "level/gameplay_handler.h"
#include "level/pickup_handler.h"
#include "level/pickup_trigger.h"
#include "level/rag_doll.h"
#include "scenes/assets.h"
#include "scenes/level_scene.h"
#include "support/test_support.h"

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

namespace {

// Parses under the fixed file name "levels/test.json", which the bad-data cases below look for in
// the error message.
LevelExtras parse(const char* text) {
    return parse_level_extras(DataReader{"levels/test.json"}, nlohmann::json::parse(text));
}

TEST(ExtrasParseTest, ReadsEverySortOfExtra) {
    const LevelExtras x = parse(R"({"extras": {
        "food": [[1, 0, 2]], "boosters": [[3, 0, 4], [5, 0, 6]],
        "bones": [{"position": [0, 0, 1], "score": 30}], "coins": [{"position": [2, 0, 2]}],
        "gates": [{"position": [4, 0, -5], "yaw": 90}],
        "dragables": [{"name": "Ball", "shape": "ball", "size": [0.4, 0.4, 0.4]}],
        "creatures": [{"kind": "swan", "position": [1, 0, 1]}],
        "turntables": [{"position": [0, 0.5, 3], "diameter": 3.6}],
        "ragdolls": [[2, 0, 2]], "walkable": [[-5, -4, 5, 4]]}})");
    EXPECT_EQ(x.food, std::vector<eng::Vec3>{eng::Vec3(1, 0, 2)});
    EXPECT_EQ(x.boosters.size(), 2u);
    ASSERT_EQ(x.bones.size(), 1u);
    EXPECT_EQ(x.bones[0].score, 30);
    ASSERT_EQ(x.coins.size(), 1u);
    EXPECT_EQ(x.coins[0].score, 5) << "a coin scores 5 unless told";
    ASSERT_EQ(x.gates.size(), 1u);
    EXPECT_FLOAT_EQ(x.gates[0].yaw, 90);
    ASSERT_EQ(x.dragables.size(), 1u);
    EXPECT_EQ(x.dragables[0].shape, "ball");
    ASSERT_EQ(x.creatures.size(), 1u);
    EXPECT_EQ(x.creatures[0].kind, "swan");
    // `at` throws on an empty list, so a missing turntable fails the test instead of reading past
    // the end. The lists read with [0] are guarded by a size assertion for the same reason.
    EXPECT_FLOAT_EQ(x.turntables.at(0).diameter, 3.6f);
    EXPECT_EQ(x.ragdolls.size(), 1u);
    EXPECT_EQ(x.walkable.at(0), eng::Vec4(-5, -4, 5, 4));
}

TEST(ExtrasParseTest, ALevelWithoutExtrasHasNone) {
    const LevelExtras x = parse(R"({"name": "Bare"})");
    EXPECT_TRUE(x.food.empty() && x.coins.empty() && x.creatures.empty());
}

// A piece of level data the parser must refuse. `names` serves twice: as the text the message must
// contain and as the source of the test's name, so it has to differ from row to row.
struct BadCase {
    const char* json;
    const char* names;  // what the message must point at
};

class ExtrasBadDataTest : public ::testing::TestWithParam<BadCase> {};

// Passes only if parsing throws a DataError. Accepted data reaches FAIL, and an exception of
// another type is not caught here, so googletest reports it as a failure too.
TEST_P(ExtrasBadDataTest, NamesTheFileAndTheField) {
    try {
        parse(GetParam().json);
        FAIL() << "accepted " << GetParam().json;
    } catch (const DataError& e) {
        EXPECT_THAT(e.what(), HasSubstr("levels/test.json"));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().names));
    }
}

// The cases go from the whole section down to one entry: a section that isn't an object, a list
// that isn't a list, then entries with too few numbers, a bad value or a missing field. An index
// such as "food[0]" must appear in the message when a single entry is at fault.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtrasBadDataTest,
    ::testing::Values(BadCase{R"({"extras": [1]})", "extras"},
                      BadCase{R"({"extras": {"food": 3}})", "food"},
                      BadCase{R"({"extras": {"food": [[1, 2]]}})", "food[0]"},
                      BadCase{R"({"extras": {"bones": [{"score": -1}]}})", "bones[0]"},
                      BadCase{R"({"extras": {"creatures": [{"kind": "dragon"}]}})", "dragon"},
                      BadCase{R"({"extras": {"creatures": [{"position": [0, 0, 0]}]}})",
                              "creatures[0]"},
                      BadCase{R"({"extras": {"dragables": [{"shape": "cone"}]}})", "shape"},
                      BadCase{R"({"extras": {"dragables": [{"size": [0, 1, 1]}]}})", "size"},
                      BadCase{R"({"extras": {"turntables": [{"diameter": 0}]}})", "diameter"},
                      BadCase{R"({"extras": {"walkable": [[0, 0, 1]]}})", "walkable[0]"}),
    [](const auto& tp) { return test_name(tp.param.names); });

// Checks the shipped levels themselves, so an edit to a level file can break it without any code
// changing. A new kind of creature in a chapter has to be added to that chapter's set here as
// well.
TEST(ExtrasDataTest, EveryLevelHasPickupsABoosterPropsAndCreaturesOfItsChapter) {
    const std::set<std::string> house = {"rat", "cat", "dog", "people", "chicken"};
    const std::set<std::string> park = {"chicken", "swan", "people", "roamer", "dog", "cat"};
    int gates = 0;
    for (int chapter = 0; chapter < 2; ++chapter) {
        auto data = load_level_scene_data(chapter);
        ASSERT_EQ(data->levels.size(), 5u);
        for (const LevelData& l : data->levels) {
            const LevelExtras& x = l.extras;
            EXPECT_FALSE(x.food.empty()) << l.file;
            EXPECT_FALSE(x.bones.empty()) << l.file;
            EXPECT_FALSE(x.coins.empty()) << l.file;
            EXPECT_FALSE(x.boosters.empty()) << l.file;
            EXPECT_FALSE(x.dragables.empty()) << l.file;
            EXPECT_GE(x.creatures.size(), 3u) << l.file;
            for (const CreatureData& c : x.creatures)
                EXPECT_TRUE((chapter == 0 ? house : park).count(c.kind)) << l.file << " " << c.kind;
            for (const CreatureData& c : x.creatures) {
                // The room is centred on the origin, so half its size is the limit on either side:
                // in a room 10 wide, x must lie strictly between -5 and 5. The y of `room.size` is
                // the depth along z.
                EXPECT_LT(std::abs(c.position.x), l.room.size.x / 2) << l.file;
                EXPECT_LT(std::abs(c.position.z), l.room.size.y / 2) << l.file;
            }
            gates += int(x.gates.size());
        }
    }
    EXPECT_GE(gates, 2) << "the levels with a doorway have a gate";
}

// --- the built level scene ---------------------------------------------------

class LevelSceneTest : public ::testing::Test {
  protected:
    // The stored choice is in the settings before the scene loads: chapter 0 with level 1 leads to
    // Levels/Level1, which `level()` looks up. Changing one without the other leaves `level()`
    // pointing at the wrong object.
    std::unique_ptr<eng::Engine> e = make_game_test_engine(
        {{"chapter", int_value(0)}, {"Levelselected", int_value(1)}, {"dog", int_value(0)}});
    void SetUp() override {
        ASSERT_TRUE(e->scenes.load_now(e->scene, 2));
        run_frames(*e, 1);
    }
    eng::Object* level() { return e->scene.find("Levels/Level1"); }
    // Gives null both when no object has this name and when the object has no Button, so callers
    // assert on the result before clicking.
    eng::Button* button(const char* name) {
        eng::Object* o = e->scene.find(name);
        return o ? o->get<eng::Button>() : nullptr;
    }
};

TEST_F(LevelSceneTest, CreaturesRoamTheLevelsGroundAndStayOnIt) {
    eng::NavArea* ground = eng::find_nav_area(e->scene);
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->object()->is_descendant_of(level())) << "the chosen level's ground";
    auto agents = level()->get_all_in_children<eng::NavAgent>();
    ASSERT_GE(agents.size(), 3u);
    std::vector<eng::Vec3> start;
    // Positions are copied before the run, to be compared by index with the same agents eight
    // seconds later.
    for (auto* a : agents) start.push_back(a->object()->position());
    run_seconds(*e, 8);
    int moved = 0;
    for (size_t i = 0; i < agents.size(); ++i) {
        const eng::Vec3 p = agents[i]->object()->position();
        EXPECT_TRUE(ground->contains(p)) << agents[i]->object()->path();
        // The comparison adds 0 or 1, so `moved` counts the agents that ended more than half a
        // unit from their start. Two are enough although there are at least three, as a creature
        // may be resting or may have come back.
        moved += glm::distance(p, start[i]) > 0.5f;
    }
    EXPECT_GE(moved, 2);
}

TEST_F(LevelSceneTest, TheGrabButtonTogglesGrabModeAndTheVideoButtonAsksForAVideo) {
    eng::Button* grab = button("GrabButton");
    ASSERT_NE(grab, nullptr);
    grab->click();
    EXPECT_TRUE(pickup_handler::tongue);
    // The flag is static and outlives this scene, so the second click also puts it back to false.
    grab->click();
    EXPECT_FALSE(pickup_handler::tongue);
    eng::Button* video = button("BoostVideoButton");
    ASSERT_NE(video, nullptr);
    video->click();
    std::vector<std::string> calls;
    // One click is expected to make both calls, the request and the attempt to show. IsSupersetOf
    // looks at neither order nor extra calls, so other ad traffic from the level does no harm.
    for (auto& c : local_ads(*e).calls()) calls.push_back(c["call"]);
    EXPECT_THAT(calls, IsSupersetOf({"request_rewarded", "show_rewarded"}));
}

TEST_F(LevelSceneTest, TheActiveDogsTetherIsThePickUpVolume) {
    Pickup_trigger* pt = Pickup_trigger::instance.get();
    ASSERT_NE(pt, nullptr);
    EXPECT_TRUE(pt->object()->active_in_hierarchy());
    EXPECT_EQ(pt->object()->name, "PickupTrigger");
    ASSERT_TRUE(pt->parent);
    // The volume and its tether must share a root. A tether found on another dog would pass a
    // plain null check but fail this one.
    EXPECT_TRUE(pt->parent->is_descendant_of(pt->object()->root())) << "its own dog's tether";
    EXPECT_TRUE(pt->joint);
    EXPECT_TRUE(pt->coinfx);
}

// The four levels with a gate, built as they ship: the dog walks into the
// doorway and the leaf swings about its hinge into the room, still standing,
// and leaves the doorway clear.
struct GateLevel {
    // `level` counts from 1, as in the scene's "Level1" names. `file` must be the data of that
    // same level, because the room size is read from it again at the end.
    int chapter, level;
    const char* file;
};

class BuiltGateTest : public ::testing::TestWithParam<GateLevel> {};

TEST_P(BuiltGateTest, SwingsOpenAboutItsHingeStandingUpIntoTheRoom) {
    const GateLevel& c = GetParam();
    // Each chapter keeps its chosen level under a key of its own, so the key has to follow the
    // chapter. The scene number follows it too: 2 + 0 is the house and 2 + 1 is joyland.
    auto e = make_game_test_engine(
        {{"chapter", int_value(c.chapter)},
         {c.chapter == 0 ? "Levelselected" : "Levelselectedjoy", int_value(c.level)}});
    ASSERT_TRUE(e->scenes.load_now(e->scene, 2 + c.chapter));
    run_frames(*e, 1);
    eng::Object* lv = e->scene.find("Levels/Level" + std::to_string(c.level));
    ASSERT_TRUE(lv);
    auto doors = lv->get_all_in_children<front_door>();
    ASSERT_EQ(doors.size(), 1u);
    eng::Object* doorway = doors[0]->object();
    eng::Object* leaf = doors[0]->gate.get();
    ASSERT_TRUE(leaf);
    // The handler holds several dogs and the test needs the one that is switched on, since that is
    // the one in play.
    eng::Object* dog = nullptr;
    for (auto& d : Gameplay_Handler::_instance->Dog)
        if (d->active_self()) dog = d.get();
    ASSERT_TRUE(dog);

    // A line from the room's side through the doorway at knee height, halfway
    // along the leaf; the wall behind a gate may stand close.
    const eng::Vec3 across = eng::forward(doorway->rotation());
    const eng::Vec3 mid = doorway->position() + doorway->rotation() * eng::Vec3(1, 0.5f, 0);
    // True only when the first thing the ray meets is the leaf itself. The ray starts one unit
    // inside the room and ends 0.2 beyond the doorway, so it crosses the shut leaf but stops short
    // of what lies further behind.
    auto blocked = [&] {
        auto hit = eng::physics().raycast(mid + across, mid - across * 0.2f, ~0u, dog);
        return hit && hit->collider->object() == leaf;
    };
    EXPECT_TRUE(blocked()) << "shut";
    // The leaf's own origin lies on its hinge. Its position should therefore be the same before
    // and after the swing, while its rotation changes.
    const eng::Vec3 hinge = leaf->position();

    // In through the room's side of the doorway.
    dog->set_position(mid + across * 0.7f - eng::Vec3(0, 0.5f, 0));
    // The swing takes one second, and the extra half leaves time for the dog's touch to be noticed
    // first.
    run_seconds(*e, 1.5);

    EXPECT_NEAR(glm::distance(leaf->position(), hinge), 0, 1e-4) << "turned on its hinge";
    EXPECT_NEAR(eng::up(leaf->rotation()).y, 1, 1e-4) << "standing, not lying on the floor";
    // The clamp matters because rounding can push the dot product of two unit vectors just past 1,
    // where acos gives NaN. The angle has no sign: a swing of 120 degrees to the wrong side would
    // read the same, and it is the checks on the free end that tell the sides apart.
    const float turned = glm::degrees(std::acos(std::clamp(
        glm::dot(eng::right(leaf->rotation()), eng::right(doorway->rotation())), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, 120, 0.1f);
    const eng::Vec2 room = parse_level(c.file).room.size;  // x by z
    // Follows the leaf from its hinge along its own right-hand direction for 1.9 units, close to
    // its far end. In the shut position the same direction runs along the doorway.
    const eng::Vec3 end = hinge + eng::right(leaf->rotation()) * 1.9f;
    EXPECT_LT(std::abs(end.x), room.x / 2) << "its free end stays in the room";
    EXPECT_LT(std::abs(end.z), room.y / 2) << "its free end stays in the room";
    EXPECT_FALSE(blocked()) << "the doorway is clear";
}

INSTANTIATE_TEST_SUITE_P(Levels, BuiltGateTest,
                         ::testing::Values(GateLevel{0, 1, "levels/house_1.json"},
                                           GateLevel{0, 5, "levels/house_5.json"},
                                           GateLevel{1, 3, "levels/joyland_3.json"},
                                           GateLevel{1, 5, "levels/joyland_5.json"}),
                         [](const auto& tp) {
                             // Gives names such as "house1" and "joyland3", so a failure says at
                             // once which level's gate is wrong.
                             return std::string(tp.param.chapter == 0 ? "house" : "joyland") +
                                    std::to_string(tp.param.level);
                         });

// The sleepy visitor of the second park level, as built: on its feet while
// it stands and when nudged; knocked over by something running into it, it
// lies a moment and gets back up.
class SleepyTest : public ::testing::Test {
  protected:
    // Chapter 1 with its level 2 matches scene 3 and the Levels/Level2 path in SetUp; the three
    // have to be changed together.
    std::unique_ptr<eng::Engine> e = make_game_test_engine(
        {{"chapter", int_value(1)}, {"Levelselectedjoy", int_value(2)}, {"dog", int_value(0)}});
    eng::Object* sleepy = nullptr;
    void SetUp() override {
        ASSERT_TRUE(e->scenes.load_now(e->scene, 3));
        run_frames(*e, 1);
        sleepy = e->scene.find("Levels/Level2/Actors/Sleepy1");
        ASSERT_TRUE(sleepy && sleepy->get<RagDoll>() && sleepy->get<eng::RigidBody>());
    }
    // Degrees between its upright and the world's.
    float lean() const {
        // The y of the body's up direction is the cosine of its lean: 1 is upright (0 degrees), 0
        // is flat (90 degrees), so a lean above 60 means y is below 0.5. The clamp keeps a rounded
        // 1.0000001 from turning into NaN.
        return glm::degrees(std::acos(std::clamp(eng::up(sleepy->rotation()).y, -1.0f, 1.0f)));
    }
    // A heavy box thrown at its middle from the side at `speed`.
    void throw_box(float speed) {
        // The box starts 1.2 units to the side and 0.9 up, and without gravity it flies level, so
        // the height of the hit does not depend on the speed. With a mass of 30 it carries a
        // momentum of 75 at speed 2.5 and of 210 at speed 7, and the two tests below stand on
        // either side of what knocks the sleeper over.
        eng::Object* box = e->scene.create("Thrown");
        box->set_position(sleepy->position() + eng::Vec3(-1.2f, 0.9f, 0));
        box->add<eng::BoxCollider>()->size = eng::Vec3(0.4f);
        auto* body = box->add<eng::RigidBody>();
        body->set_mass(30);
        body->set_use_gravity(false);
        body->set_velocity({speed, 0, 0});
    }
};

TEST_F(SleepyTest, StandsUprightWhileItStandsAndWhenNudged) {
    run_seconds(*e, 5);  // gone limp by now
    EXPECT_LT(lean(), 0.5f) << "standing";
    // An impulse is mass times speed, written out here as 60 at 1.5, which makes 90. This push
    // comes without any contact, and the slow box then adds a real collision.
    sleepy->get<eng::RigidBody>()->add_impulse({60 * 1.5f, 0, 0});
    throw_box(2.5f);  // a walking pace
    run_seconds(*e, 2);
    EXPECT_LT(lean(), 0.5f) << "nudged";
    EXPECT_FALSE(sleepy->get<RagDoll>()->knocked());
}

TEST_F(SleepyTest, KnockedOverItLiesAMomentAndGetsBackUpWhereItFell) {
    run_seconds(*e, 1);
    throw_box(7);  // a running dog's pace
    run_seconds(*e, 1);
    EXPECT_GT(lean(), 60) << "knocked over";
    EXPECT_TRUE(sleepy->get<RagDoll>()->knocked());
    // Copied while it lies on the floor, to be compared with where it stands later.
    const eng::Vec3 lay = sleepy->position();
    // The knock happened within the second already run, so waiting the full lying and rising time
    // from here is sure to pass the end of both.
    run_seconds(*e, RagDoll::kDownFor + RagDoll::kGetUp);
    EXPECT_LT(lean(), 0.5f) << "back on its feet";
    EXPECT_FALSE(sleepy->get<RagDoll>()->knocked());
    // Only x and z are compared, because the height may well change between lying and standing.
    EXPECT_LT(glm::length(eng::Vec2(sleepy->position().x - lay.x, sleepy->position().z - lay.z)),
              0.1f)
        << "where it fell";
    // Two more seconds catch a sleeper that gets up and then topples again, which a single look at
    // the end of the rise would miss.
    run_seconds(*e, 2);
    EXPECT_LT(lean(), 0.5f) << "and it stays up";
}

// `pawmont scene 2` with a stored level: the dump shows what the level offers.
TEST(LevelDumpTest, ShowsPickupsPropsAndCreaturesWithTheirTagsAndComponents) {
    // The process id keeps test processes that run at the same time out of each other's saved
    // settings.
    const auto dir =
        std::filesystem::temp_directory_path() / ("pawmont-extras-" + std::to_string(::getpid()));
    // Removed before use as well as after, since a run that died early may have left settings
    // under the same process id.
    std::filesystem::remove_all(dir);
    // Both calls use the same folder, which is how the level stored by the first reaches the
    // second. `status` starts at -1 so that a run which never sets it counts as failed.
    auto run = [&](const std::string& args) {
        int status = -1;
        std::string text = run_pawmont(args, dir.string(), &status);
        EXPECT_EQ(status, 0) << args;
        return text;
    };
    run("settings set Levelselected int 1");
    std::istringstream lines(run("scene 2"));
    // The whole dump is already in memory, so the folder can go before the parsing and is not left
    // behind if a line fails to parse.
    std::filesystem::remove_all(dir);
    std::map<std::string, nlohmann::json> by_path;
    std::string line;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line);
        by_path[j["path"]] = j;
    }
    // A missing path is first reported by name. The lookup after it then yields null, which cannot
    // be turned into a list of strings, so the exception ends the test there.
    auto components = [&](const std::string& path) {
        EXPECT_TRUE(by_path.count(path)) << path;
        return by_path[path]["components"].get<std::vector<std::string>>();
    };
    const std::string lv = "Levels/Level1/";
    EXPECT_THAT(components(lv + "Pickups/Food1"), Contains("Eat_Trigger"));
    EXPECT_THAT(components(lv + "Pickups/Bone1"),
                IsSupersetOf({"Bone_trigger", "ScoreOfBreakingObject", "BoxCollider"}));
    EXPECT_THAT(components(lv + "Pickups/Coin1"), IsSupersetOf({"coin_trigger", "Rotate"}));
    EXPECT_THAT(components(lv + "Pickups/Booster1"), IsSupersetOf({"booster", "MeshRenderer"}));
    EXPECT_THAT(components(lv + "Pickups/Gate1"), Contains("front_door"));
    EXPECT_THAT(components("Templates/Coin"), IsSupersetOf({"coin_trigger", "RigidBody"}));
    EXPECT_THAT(components("HUD/Controls/GrabButton"), Contains("pickup_handler"));
    EXPECT_THAT(by_path["HUD/Controls/GrabButton"]["actions"],
                Contains("pickup_handler.button_attach"));
    EXPECT_THAT(by_path["HUD/BoostVideoButton"]["actions"], Contains("booster.showreward"));
    EXPECT_THAT(components("HUD/Timer"), Contains("Timer"));
    std::set<std::string> creature_tags;
    int dragables = 0;
    for (auto& [path, j] : by_path) {
        // Searching backwards from position 0 can match only at the very start, so this keeps just
        // the objects below Level1.
        if (path.rfind(lv, 0) != 0) continue;
        if (j["tag"] == "dragable") {
            ++dragables;
            EXPECT_THAT(j["components"], Contains("RigidBody")) << path;
        }
        // Three slashes single out the creature itself: "Levels/Level1/Creatures/X" has three,
        // while its body parts lie deeper and have more. Without the count, the parts would be
        // held to the creature's layer and components.
        if (path.find("/Creatures/") != std::string::npos &&
            std::count(path.begin(), path.end(), '/') == 3) {
            creature_tags.insert(j["tag"]);
            // Layer 20 is what lets a creature open a gate, as the gate tests in
            // level_pickups_test.cpp show.
            EXPECT_EQ(j["layer"], 20) << path;
            EXPECT_THAT(j["components"], IsSupersetOf({"RigidBody", "Animator", "NavAgent",
                                                       "AiController", "BoxCollider"}))
                << path;
        }
    }
    EXPECT_GE(dragables, 2);
    // The tags are not spelt like the kinds in the level data: the kind is "rat" but the tag is
    // "Rat".
    EXPECT_THAT(creature_tags, IsSupersetOf({"Rat", "cat", "people"}));
}

}  // namespace
