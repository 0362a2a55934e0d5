// The chapter scenes: their data files (shipped and malformed), what the
// builders put in the scene for the level's components, and how long an
// idle dog lasts.
#include "scenes/level_scene.h"

#include <gmock/gmock.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/anim/animator.h"
#include "engine/animal/animal_controller.h"
#include "engine/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "level/attack_trigger.h"
#include "level/collion_check.h"
#include "level/gameplay_handler.h"
#include "level/level_manger.h"
#include "level/object_breaking_detection.h"
#include "level/objectives.h"
#include "level/score_of_breaking_object.h"
#include "scenes/assets.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The tests read a copy of the assets, with broken files added to it.
class AssetsCopy : public testing::Environment {
  public:
    // Runs once, before the first test of the process. The process id in the folder name keeps
    // test processes that run side by side out of each other's copy, and the folder is removed
    // first because a leftover under a reused id would mix old files into the new copy. The last
    // argument of setenv makes the copy win over a value already set in the environment.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pawmont-assets-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(PAWMONT_ASSETS_DIR, dir, fs::copy_options::recursive);
        setenv("PAWMONT_ASSETS", dir.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};
// Registered while statics are initialised, before the tests start. The framework takes ownership
// of the object and deletes it, so this pointer is only for reaching dir; the cast is needed
// because the registration returns the base type.
AssetsCopy* const assets =
    static_cast<AssetsCopy*>(testing::AddGlobalTestEnvironment(new AssetsCopy));

// Replaces the file if it exists; its folder must be there already. The temporary stream is closed
// at the end of the statement, so a parse on the next line reads the whole text.
void write_asset(const std::string& relative, const std::string& text) {
    std::ofstream(assets->dir / relative) << text;
}

// Entry k is the target field of row k in the table from breakable_kinds, since the tests index
// both with the same k. A kind added or moved there must be added or moved here too, or breakables
// get counted under the wrong field.
const char* const kTargetFields[] = {"plantcount",  "rubiakcount",  "giftcount",
                                     "vasselcount", "boxcount",     "watermeloncount",
                                     "deercount",   "pumpkincount", "helicoptercount",
                                     "barrelcount", "crystalcount"};

// --- the shipped levels ---------------------------------------------------------

struct Shipped {
    // Chapter 0 is the house and 1 the joyland, as the file names built from it show; level counts
    // from 1.
    int chapter, level;
};
class ShippedLevel : public testing::TestWithParam<Shipped> {};

// Joins three sources for one level: the breakables and targets in its file, the kind table, and
// the objective rows. The table links them, as it holds for each kind its name in the file, its
// target member and its counter.
TEST_P(ShippedLevel, AsksForEnoughOfItsKindsAndHasMoreBesides) {
    const auto [chapter, n] = GetParam();
    const std::string file = std::string("levels/") + (chapter == 0 ? "house_" : "joyland_") +
                             std::to_string(n) + ".json";
    const LevelData d = parse_level(file);
    // Count the breakables per target field through the kind table.
    std::map<std::string, int> have;
    // Filled in by the call below with the number of rows in the table.
    size_t kinds = 0;
    const BreakableKind* table = breakable_kinds(kinds);
    std::set<std::string> other;
    for (const BreakableData& b : d.breakables)
        for (size_t k = 0; k < kinds; ++k)
            if (b.kind == table[k].name) have[kTargetFields[k]]++;
    // Serves only as a place to put the file's targets, so that the member pointers in the
    // objective rows can read them back from the same object.
    Level_Manger probe;
    for (auto& [field, count] : d.targets)
        for (size_t k = 0; k < kinds; ++k)
            if (field == kTargetFields[k]) probe.*table[k].target = count;
    // The level must have rows before the loop below reads three of them, hence an assertion that
    // ends the test.
    const ObjectiveKind* row = objectives_of(chapter, n);
    ASSERT_TRUE(row);
    // A counter's address identifies a kind: an objective row and a table row that point at the
    // same counter speak of the same breakable.
    std::set<int*> asked;
    for (int i = 0; i < 3; ++i) {
        const int target = probe.*row[i].target;
        asked.insert(row[i].counter);
        EXPECT_GE(target, 3) << row[i].prefix;
        for (size_t k = 0; k < kinds; ++k) {
            if (table[k].counter != row[i].counter) continue;
            // Strictly more than the target: a row that asks for 3 plants needs at least 4 in the
            // file, so one lost plant can't make the level impossible.
            EXPECT_GT(have[kTargetFields[k]], target) << row[i].prefix << "needs spares";
        }
    }
    // Collects the kinds in the file whose counter no objective row uses.
    for (const BreakableData& b : d.breakables)
        for (size_t k = 0; k < kinds; ++k)
            if (b.kind == table[k].name && !asked.count(table[k].counter)) other.insert(b.kind);
    EXPECT_FALSE(other.empty()) << "breakables of other kinds too";
    EXPECT_TRUE(std::any_of(d.props.begin(), d.props.end(), [](const PropData& p) {
        return p.obstacle;
    })) << "an obstacle that stuns";
    // Level 1 has nothing before it to compare with.
    if (n > 1) {
        const LevelData before =
            parse_level(std::string("levels/") + (chapter == 0 ? "house_" : "joyland_") +
                        std::to_string(n - 1) + ".json");
        int sum = 0, sum_before = 0;
        // The totals are compared, not each field, so a level may ask for fewer of one kind if it
        // asks for more of another: 3, 3, 3 followed by 4, 4, 2 passes with 9 against 10.
        for (auto& [f, c] : d.targets) sum += c;
        for (auto& [f, c] : before.targets) sum_before += c;
        EXPECT_GE(sum, sum_before) << "later levels ask for no less";
    }
}

INSTANTIATE_TEST_SUITE_P(All, ShippedLevel,
                         testing::Values(Shipped{0, 1}, Shipped{0, 2}, Shipped{0, 3}, Shipped{0, 4},
                                         Shipped{0, 5}, Shipped{1, 1}, Shipped{1, 2}, Shipped{1, 3},
                                         Shipped{1, 4}, Shipped{1, 5}),
                         [](const auto& tp) {
                             // The prefix is needed because level numbers repeat between the
                             // chapters, and the names within a suite must be unique.
                             return (tp.param.chapter == 0 ? "house_" : "joyland_") +
                                    test_name(tp.param.level);
                         });

// --- malformed files ------------------------------------------------------------

struct Broken {
    const char* json;
    // Each part must occur somewhere in the message; their order is not checked.
    std::vector<std::string> says;  // parts of the error message
};
class MalformedLevel : public testing::TestWithParam<Broken> {};

// Every case overwrites the same file. An exception of another type is not caught here and so
// fails the test as well.
TEST_P(MalformedLevel, ErrorNamesTheFileAndTheField) {
    write_asset("levels/broken.json", GetParam().json);
    try {
        parse_level("levels/broken.json");
        // Reached only when the parse accepts the file; it records the failure and returns from
        // the test.
        FAIL() << "no error";
    } catch (const DataError& e) {
        const std::string what = e.what();
        EXPECT_THAT(what, testing::HasSubstr("levels/broken.json"));
        for (const std::string& part : GetParam().says) EXPECT_THAT(what, testing::HasSubstr(part));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedLevel,
    testing::Values(
        Broken{"{\"breakables\": [{\"kind\": \"Sofa\"}]}", {"breakables[0]", "\"kind\"", "Sofa"}},
        Broken{"{\"breakables\": [{\"kind\": \"plant\"}, {\"yaw\": 3}]}",
               {"breakables[1]", "\"kind\" is missing"}},
        Broken{"{\"breakables\": [{\"kind\": \"plant\", \"position\": [1, 2]}]}",
               {"breakables[0]", "\"position\""}},
        Broken{"{\"breakables\": [{\"kind\": \"plant\", \"score\": -4}]}", {"\"score\""}},
        Broken{"{\"breakables\": {\"kind\": \"plant\"}}", {"\"breakables\"", "list"}},
        Broken{"{\"props\": [{\"size\": [0, 1, 1]}]}", {"props[0]", "\"size\""}},
        Broken{"{\"props\": [{\"shape\": \"cone\"}]}", {"props[0]", "\"shape\""}},
        Broken{"{\"props\": [{\"color\": [2, 0, 0]}]}", {"props[0]", "\"color\""}},
        Broken{"{\"props\": [{\"obstacle\": \"yes\"}]}", {"\"obstacle\""}},
        Broken{"{\"room\": {\"size\": [2, 2, 2]}}", {"room", "\"size\""}},
        Broken{"{\"targets\": {\"sofacount\": 3}}", {"targets.sofacount"}},
        Broken{"{\"targets\": {\"plantcount\": -1}}", {"targets.plantcount"}},
        Broken{"{\"spawn\": {\"position\": \"here\"}}", {"\"position\""}},
        Broken{"{\"breakables\": [", {"not valid JSON"}}),
    [](const auto& tp) { return test_name(tp.param.json); });

// One bad file must not take its neighbours with it: level 1 still loads in full, while level 2
// falls back to a room without breakables but with targets.
TEST(LevelSceneData, BrokenLevelIsLoggedAndPlaysAsAnEmptyRoom) {
    write_asset("levels/broken_room.json", "{\"props\": [{\"size\": [-1, 1, 1]}]}");
    // Lists only two levels, which leaves slots 2 to 4 without a file; slot 4 is checked below.
    write_asset("scenes/house.json",
                "{\"levels\": [\"levels/house_1.json\", \"levels/broken_room.json\"]}");
    // Drops lines logged by earlier tests, so the match at the end can only come from this load.
    eng::clear_log_lines();
    auto data = load_level_scene_data(0);
    // There are five slots however few the list names. The assertion also guards the indexing up
    // to 4 that follows.
    ASSERT_EQ(data->levels.size(), 5u);
    EXPECT_FALSE(data->levels[0].breakables.empty());
    EXPECT_TRUE(data->levels[1].breakables.empty());
    EXPECT_FALSE(data->levels[1].targets.empty()) << "with no targets it would win at once";
    EXPECT_FALSE(data->levels[4].targets.empty()) << "nor may a level with no file";
    // A single log line has to carry all three parts, so that it names the file, the entry and the
    // field together.
    EXPECT_THAT(eng::log_lines(), testing::Contains(testing::AllOf(
                                      testing::HasSubstr("broken_room.json"),
                                      testing::HasSubstr("props[0]"), testing::HasSubstr("size"))));
    // The copy is shared by all tests in the process, so the shipped list is put back for those
    // that load the house afterwards.
    fs::copy_file(fs::path(PAWMONT_ASSETS_DIR) / "scenes/house.json",
                  assets->dir / "scenes/house.json", fs::copy_options::overwrite_existing);
}

// --- the built scene ------------------------------------------------------------

class JoylandScene : public testing::Test {
  protected:
    // The saved choices that the scene is built from: the second chapter, its level 2 and dog 1.
    // The level setting counts from 1 and the dog from 0, so the tests look at level[1] and
    // Dog[1].
    std::unique_ptr<eng::Engine> engine = make_game_test_engine(
        {{"chapter", int_value(1)}, {"Levelselectedjoy", int_value(2)}, {"dog", int_value(1)}});
    Gameplay_Handler* gh = nullptr;
    // Scene 3 is the joyland; the house is scene 2. One frame is run before the handler is looked
    // up, so each test starts from a scene that has already been updated once.
    void SetUp() override {
        ASSERT_TRUE(engine->scenes.load_now(engine->scene, 3));
        run_frames(*engine, 1);
        gh = Gameplay_Handler::_instance.get();
        ASSERT_TRUE(gh);
    }
    eng::Object* dog() { return gh->Dog[1].get(); }
    // Gathers the action names of the scene's buttons, repeats included, so a test can check what
    // is wired without knowing which button carries it.
    std::vector<std::string> actions() {
        std::vector<std::string> out;
        for (eng::Button* b : engine->scene.find_all<eng::Button>(true))
            for (const std::string& a : b->action_names()) out.push_back(a);
        return out;
    }
};

TEST_F(JoylandScene, ChosenDogStandsOnItsSpawnWithTheCollidersTheLevelNeeds) {
    eng::Object* d = dog();
    EXPECT_TRUE(d->active_self());
    EXPECT_FALSE(gh->Dog[0]->active_self());
    EXPECT_EQ(d->parent(), nullptr) << "its animator is on the root of its hierarchy";
    EXPECT_EQ(d->tag, "Animal");
    EXPECT_TRUE(d->get<eng::RigidBody>()->freeze_rotation());
    EXPECT_TRUE(d->get<eng::CapsuleCollider>());
    EXPECT_TRUE(d->get<eng::Animator>());
    EXPECT_EQ(d->get<eng::AnimalController>()->joystick.get(), gh->joystick->get<eng::Joystick>());
    const LevelData level = parse_level("levels/joyland_2.json");
    // The tolerance leaves room for the small movement of the frame that SetUp has already run.
    EXPECT_NEAR(glm::length(d->position() - level.spawn_position), 0.0f, 0.05f);

    eng::Object* player = d->find("PlayerCollider");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->tag, "Player");
    // The body collider must be solid, while the attack and pickup colliders below must be
    // triggers.
    EXPECT_FALSE(player->get<eng::Collider>()->is_trigger());
    // The effects are checked by index, so their order under the collider is fixed: the hit effect
    // first, then the eat effect.
    EXPECT_EQ(player->child(0)->name, "HitEffect");
    EXPECT_EQ(player->child(1)->name, "EatEffect");
    EXPECT_FALSE(player->child(0)->active_self());
    EXPECT_FALSE(player->child(1)->active_self());
    auto* attack = d->find("AttackTrigger");
    EXPECT_TRUE(attack->get<eng::Collider>()->is_trigger());
    EXPECT_NE(attack->tag, "Animal") << "or a touch would break things twice";
    EXPECT_TRUE(attack->get<Attack_Trigger>()->coinfx);
    EXPECT_TRUE(d->find("PickupTrigger")->get<eng::Collider>()->is_trigger());
}

TEST_F(JoylandScene, LevelHoldsItsTargetsBreakablesAndObstacles) {
    Level_Manger* lm = Level_Manger::instance.get();
    ASSERT_TRUE(lm);
    // These three numbers repeat the targets of joyland_2.json and must be changed with it. The
    // breakable count below is read from the file instead and follows it by itself.
    EXPECT_EQ(lm->plantcount, 3);
    EXPECT_EQ(lm->deercount, 3);
    EXPECT_EQ(lm->barrelcount, 3);
    EXPECT_TRUE(gh->level[1]->active_self());
    const auto breakables = engine->scene.find_all<ObjectBreakingDetection>();
    EXPECT_EQ(breakables.size(), parse_level("levels/joyland_2.json").breakables.size());
    for (ObjectBreakingDetection* b : breakables) {
        EXPECT_EQ(b->object()->tag, "breakable");
        EXPECT_TRUE(b->object()->get<ScoreOfBreakingObject>());
        EXPECT_TRUE(b->object()->get<eng::MeshRenderer>()->mesh);
        EXPECT_GT(b->breakableObjects.size(), 3u);
        // Starts at 1, so entry 0 is exempt from the tag rule. The size check above asks for at
        // least four entries, which leaves three or more for this loop.
        for (size_t i = 1; i < b->breakableObjects.size(); ++i) {
            EXPECT_NE(b->breakableObjects[i]->tag, "breakable");
            EXPECT_TRUE(b->breakableObjects[i]->get<eng::MeshRenderer>()->mesh);
        }
    }
    EXPECT_FALSE(engine->scene.find_all<Collion_check>().empty());
    EXPECT_TRUE(gh->coin);
    EXPECT_FALSE(gh->coin->active_self()) << "a template";
}

TEST_F(JoylandScene, HudHasTheControlsPanelsAndPopupAnimations) {
    // Only a lower bound: further buttons may exist, but a missing or renamed action fails.
    EXPECT_THAT(
        actions(),
        testing::IsSupersetOf({"Gameplay_Handler.pause", "Gameplay_Handler.resume",
                               "Gameplay_Handler.HomeJump", "Gameplay_Handler.RestartJump",
                               "Gameplay_Handler.attack_barking", "Gameplay_Handler.action_barking",
                               "Gameplay_Handler.skip_btn_event", "AnimalController.toggle_run",
                               "AnimalController.jump"}));
    // The three popups have an animator each, and all must know the state under this one name.
    for (eng::Text* t : {gh->ComboScore.get(), gh->prase_text.get(), gh->remain_text.get()})
        EXPECT_TRUE(t->object()->get<eng::Animator>()->has_state("ComboScoreAnim"));
    EXPECT_TRUE(gh->joystick->get<eng::Joystick>());
    EXPECT_TRUE(gh->joystick->is_descendant_of(gh->Controls.get()));
}

// Clicks the buttons themselves, so the wiring from button to action is tested along with the
// action.
TEST_F(JoylandScene, RunButtonRunsAndHomeLeadsToTheMenu) {
    engine->scene.find("RunButton")->get<eng::Button>()->click();
    EXPECT_TRUE(dog()->get<eng::AnimalController>()->running());
    gh->pause();
    gh->Levelpause->find("HomeButton")->get<eng::Button>()->click();
    // The scene change is checked after a further frame, not straight after the click.
    run_frames(*engine, 1);
    EXPECT_EQ(engine->scenes.current(), 1);
    // The time scale belongs to the engine and outlives the level, so leaving from the pause panel
    // must bring it back to 1 or the menu would inherit it.
    EXPECT_FLOAT_EQ(engine->time.scale, 1.0f);
}

TEST(IdleDog, FailsTheLevelWithinTwoToFiveMinutes) {
    // The house keeps its chosen level under its own key, apart from the joyland's. No input is
    // given afterwards, so the dog stays idle throughout.
    auto engine =
        make_game_test_engine({{"chapter", int_value(0)}, {"Levelselected", int_value(4)}});
    ASSERT_TRUE(engine->scenes.load_now(engine->scene, 2));
    Gameplay_Handler* gh = nullptr;
    // The cap lies beyond the 300 seconds allowed, so a level that never fails ends the loop and
    // is reported below instead of hanging the run.
    while (engine->time.real_time < 330) {
        // The panel is looked at once every 60 frames, so the time measured may be up to that much
        // late.
        run_frames(*engine, 60);
        gh = Gameplay_Handler::_instance.get();
        if (gh->Levelfailed->active_self()) break;
    }
    // The loop can also end at the cap, so the failure itself has to be checked before the times
    // mean anything.
    EXPECT_TRUE(gh->Levelfailed->active_self());
    EXPECT_GE(engine->time.real_time, 120);
    EXPECT_LE(engine->time.real_time, 300);
    // The event name ends in the level chosen above, 4.
    EXPECT_THAT(logged_events(*engine), testing::Contains("chapter_house_levelfailed4"));
}

}  // namespace
