// Scene objects and the component lifecycle.
#include "engine/scene.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "support/test_support.h"

namespace {

// Records every lifecycle call it gets, with its object's name.
std::vector<std::string>* journal = nullptr;

// Turns each lifecycle call into a "tag:event" entry, so a test can compare the exact order of
// calls across several objects. Entries are dropped while journal is null.
struct Probe : eng::ComponentOf<Probe> {
    explicit Probe(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void note(const char* what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void on_start() override { note("start"); }
    void on_update() override { note("update"); }
    void on_destroy() override { note("destroy"); }
};

class SceneTest : public EngineTest {
  protected:
    std::vector<std::string> calls;
    void SetUp() override { journal = &calls; }
    // calls is destroyed before the EngineTest base, and probes may still be torn down after that.
    // Clearing the pointer keeps them from writing into a dead vector.
    void TearDown() override { journal = nullptr; }
    Probe* probe(eng::Object* o, const std::string& tag) { return o->add<Probe>(tag); }
};

using ::testing::ElementsAre;

TEST_F(SceneTest, BuiltSceneCreatesAndEnablesThenStartsBeforeFirstUpdate) {
    // Between begin_build() and end_build() components are attached but not created, so the whole
    // tree stands before the first on_create runs.
    scene().begin_build();
    eng::Object* a = scene().create("a");
    probe(a, "a");
    probe(scene().create("b", a), "b");
    scene().end_build();
    // Each object is created and enabled before the next is created, parent first.
    EXPECT_THAT(calls, ElementsAre("a:create", "a:enable", "b:create", "b:enable"));
    calls.clear();
    frames(2);
    // Both starts come before either update, and the second frame brings updates but no second
    // start.
    EXPECT_THAT(calls,
                ElementsAre("a:start", "b:start", "a:update", "b:update", "a:update", "b:update"));
}

// A list kept from find_all() is good while the version holds: it must move
// with every component that find_all() would now see differently.
TEST_F(SceneTest, ComponentVersionMovesWhenFindAllWouldChange) {
    eng::Object* off = scene().create("off");
    // Switched off and run for a frame before the version is first read, so this setup is not
    // counted as a change.
    off->set_active(false);
    frames(1);
    unsigned seen = scene().component_version();
    // Also takes the new version as the next reference, so each check covers just the steps since
    // the previous call.
    const auto moved = [&] {
        const bool m = scene().component_version() != seen;
        seen = scene().component_version();
        return m;
    };
    frames(3);
    EXPECT_FALSE(moved()) << "plain frames";
    Probe* waiting = probe(off, "waiting");
    EXPECT_TRUE(moved()) << "attached to an object that is off";
    off->set_active(true);
    EXPECT_TRUE(moved()) << "created";
    off->set_active(false);
    scene().destroy(waiting);
    // destroy() is carried out at the end of a frame, so the version is asked after one has run.
    frames(1);
    EXPECT_TRUE(moved()) << "destroyed";
}

// A class's own version moves only when a component of that class comes or
// goes, so a list of them can be kept while the rest of the scene churns.
TEST_F(SceneTest, ClassVersionMovesOnlyForItsOwnClass) {
    struct Stick final : eng::ComponentOf<Stick> {};
    eng::Object* hud = scene().create("hud");
    eng::Object* off = scene().create("off");
    off->set_active(false);
    unsigned seen = scene().class_version<Stick>();
    const auto moved = [&] {
        const bool m = scene().class_version<Stick>() != seen;
        seen = scene().class_version<Stick>();
        return m;
    };
    for (int i = 0; i < 5; ++i) probe(scene().create("piece"), "piece");
    // Destroys one of the five, so the check below covers both arrivals and a departure of another
    // class.
    eng::destroy(scene().find("piece"));
    frames(1);
    EXPECT_FALSE(moved()) << "other classes came and went";
    off->add<Stick>();
    EXPECT_TRUE(moved()) << "attached to an object that is off";
    off->set_active(true);
    // The component was counted when it was attached, so creating it later changes nothing here,
    // unlike component_version(), which does move on creation.
    EXPECT_FALSE(moved()) << "created: find_all(true) listed it already";
    hud->add<Stick>();
    EXPECT_TRUE(moved()) << "a second one";
    eng::destroy(off);
    frames(1);
    EXPECT_TRUE(moved()) << "went with its object";
}

// The kept list is find_all(true) itself, however the class comes and goes,
// and only the class's own comings and goings gather it again.
TEST_F(SceneTest, KeptListIsWhatFindAllFinds) {
    struct Mark final : eng::ComponentOf<Mark> {};
    eng::Object* off = scene().create("off");
    off->set_active(false);
    // The steps build on each other and must run in this order; later ones destroy what earlier
    // ones made.
    std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"none yet", [] {}},
        {"on an object that is off", [&] { off->add<Mark>(); }},
        {"two more", [&] { scene().create("a")->add<Mark>(), scene().create("b")->add<Mark>(); }},
        {"turned on", [&] { off->set_active(true); }},
        {"others came and went",
         [&] {
             probe(scene().create("c"), "c");
             eng::destroy(scene().find("c"));
             frames(1);
         }},
        {"one destroyed",
         [&] {
             scene().destroy(scene().find("a")->get<Mark>());
             frames(1);
         }},
        {"its object destroyed",
         [&] {
             eng::destroy(scene().find("b"));
             frames(1);
         }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // The vectors are compared element by element, so the kept list must also have the order
        // of find_all(true).
        EXPECT_EQ(scene().find_all_kept<Mark>(), scene().find_all<Mark>(true)) << what;
    }
}

// Only components with an update of their own are called each frame, but
// those still run in the order they were made, across destroys, a component
// that waited switched off before its start, and one made during a start.
struct Spawner : eng::ComponentOf<Spawner> {
    // Attaches a new component while starts are being run, so the scene's list grows during the
    // pass. It writes to journal with no null check, so it belongs in SceneTest tests alone.
    void on_start() override {
        journal->push_back("spawner:start");
        object()->add<Probe>("made");
    }
};

TEST_F(SceneTest, UpdatesKeepCreationOrderAcrossDestroysAndLateStarts) {
    Probe* a = probe(scene().create("a"), "a");
    Probe* b = probe(scene().create("b"), "b");
    // Disabled before its first frame, so b is created but not started. Its start comes later,
    // after that of c.
    b->set_enabled(false);
    probe(scene().create("c"), "c");
    frames(1);
    // Removes the oldest component, leaving a gap at the front of the update order.
    scene().destroy(a);
    frames(1);
    calls.clear();
    b->set_enabled(true);
    scene().create("s")->add<Spawner>();
    frames(2);
    // Although b starts last of the first three, it updates before c, because the order follows
    // creation. The probe made during the spawner's start is created, enabled, started and updated
    // within that same frame.
    EXPECT_THAT(calls, ElementsAre("b:enable", "b:start", "spawner:start", "made:create",
                                   "made:enable", "made:start", "b:update", "c:update",
                                   "made:update", "b:update", "c:update", "made:update"));
}

// The level controller activates the level object inside its own creation
// step; the holder on that object must register at that moment.
struct Activator : eng::ComponentOf<Activator> {
    eng::Ref<eng::Object> target;
    void on_create() override {
        journal->push_back("activator:create");
        // Runs the target's create and enable before returning, which the two entries around it
        // make visible.
        target->set_active(true);
        journal->push_back("activator:create-done");
    }
};

TEST_F(SceneTest, ActivatingAnObjectInsideCreationCreatesItsComponentsAtOnce) {
    scene().begin_build();
    eng::Object* level = scene().create("level");
    level->set_active(false);
    probe(level, "holder");
    // The build holds back on_create until end_build(), which gives time to set target. On a live
    // object add() would run on_create at once, with target still null.
    scene().create("controller")->add<Activator>()->target = level;
    scene().end_build();
    EXPECT_THAT(calls, ElementsAre("activator:create", "holder:create", "holder:enable",
                                   "activator:create-done"));
}

TEST_F(SceneTest, InactiveObjectIsNotCreatedUntilActivated) {
    eng::Object* o = scene().create("o");
    o->set_active(false);
    probe(o, "o");
    frames(3);
    EXPECT_TRUE(calls.empty());
    o->set_active(true);
    frames(1);
    EXPECT_THAT(calls, ElementsAre("o:create", "o:enable", "o:start", "o:update"));
}

TEST_F(SceneTest, ParentDeactivationDisablesChildrenAndStopsTheirUpdates) {
    eng::Object* p = scene().create("p");
    eng::Object* c = scene().create("c", p);
    probe(c, "c");
    frames(1);
    calls.clear();
    p->set_active(false);
    // active_in_hierarchy() takes the parents into account, while active_self() is the object's
    // own flag and is not touched by switching off the parent.
    EXPECT_FALSE(c->active_in_hierarchy());
    EXPECT_TRUE(c->active_self());
    frames(2);
    // The disable comes once, and neither of the two frames brings an update.
    EXPECT_THAT(calls, ElementsAre("c:disable"));
    calls.clear();
    p->set_active(true);
    frames(1);
    EXPECT_THAT(calls, ElementsAre("c:enable", "c:update"));  // created and started once only
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndNullsReferences) {
    eng::Object* o = scene().create("o");
    Probe* p = probe(o, "o");
    // A Ref turns null when its object is destroyed. The raw pointers o and p do not, so they must
    // not be used after the frame that destroys them.
    eng::Ref<eng::Object> ref = o;
    eng::Ref<Probe> pref = p;
    frames(1);
    calls.clear();
    eng::destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame's safe point
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    // The object still gets its update in the frame where it is destroyed; the disable and destroy
    // follow at the end.
    EXPECT_THAT(calls, ElementsAre("o:update", "o:disable", "o:destroy"));
}

TEST_F(SceneTest, DelayedDestroyFollowsScaledTime) {
    eng::Ref<eng::Object> o = scene().create("o");
    eng::destroy(o.get(), 1.0f);
    seconds(0.9);
    EXPECT_TRUE(o);
    eng::set_time_scale(0);
    // Five real seconds at scale 0 add nothing to the one second of delay. The scaled total goes
    // from 0.9 to 1.1 in the last stretch, and that is when the object goes.
    seconds(5);
    EXPECT_TRUE(o);
    eng::set_time_scale(1);
    seconds(0.2);
    EXPECT_FALSE(o);
}

TEST_F(SceneTest, DestroyingAParentDestroysItsChildren) {
    eng::Object* p = scene().create("p");
    eng::Ref<eng::Object> c = scene().create("c", p);
    probe(c.get(), "c");
    frames(1);
    eng::destroy(p);
    frames(1);
    EXPECT_FALSE(c);
    EXPECT_THAT(calls, testing::Contains("c:destroy"));
}

// The per-class list behind each_created: what it holds after creations,
// deactivation, a removed component and a destroyed object.
TEST_F(SceneTest, EachCreatedListsLiveComponentsOfExactlyThatClass) {
    struct Other : eng::ComponentOf<Other> {};
    const auto listed = [&] {
        std::vector<std::string> tags;
        scene().each_created<Probe>([&](Probe* p) { tags.push_back(p->tag); });
        // Sorted because removals move entries to fill gaps, so each_created() gives no order to
        // rely on.
        std::sort(tags.begin(), tags.end());
        return tags;
    };
    eng::Object* a = scene().create("a");
    eng::Object* b = scene().create("b");
    eng::Object* c = scene().create("c");
    eng::Object* later = scene().create("later");
    later->set_active(false);
    probe(a, "a");
    Probe* pb = probe(b, "b");
    probe(c, "c");
    probe(later, "later");
    a->add<Other>();
    EXPECT_THAT(listed(), ElementsAre("a", "b", "c")) << "never active, never created";
    c->set_active(false);
    EXPECT_THAT(listed(), ElementsAre("a", "b", "c")) << "switched off, still created";
    // Two removals fall into the same frame, one of a component alone and one through its object,
    // so the list has two gaps to close at once.
    scene().destroy(pb);
    eng::destroy(a);
    frames(1);
    EXPECT_THAT(listed(), ElementsAre("c"));
    later->set_active(true);
    EXPECT_THAT(listed(), ElementsAre("c", "later"));
    eng::destroy(c);  // moved twice to fill the gaps; it must still find its place
    frames(1);
    EXPECT_THAT(listed(), ElementsAre("later"));
    int others = 0;
    scene().each_created<Other>([&](Other*) { ++others; });
    EXPECT_EQ(others, 0) << "went with its object";
}

// The quick way must find what the walk finds, in the walk's order, however
// the order things were made in differs from the tree's.
TEST_F(SceneTest, FindAllFinalFindsWhatFindAllFindsInTreeOrder) {
    // As a final class it cannot be derived from, so a search by exact class cannot miss a derived
    // component.
    struct Mark final : eng::ComponentOf<Mark> {
        explicit Mark(std::string t) : tag(std::move(t)) {}
        std::string tag;
    };
    const auto tags = [](const std::vector<Mark*>& marks) {
        std::vector<std::string> out;
        for (const Mark* m : marks) out.push_back(m->tag);
        return out;
    };
    eng::Object* r1 = scene().create("r1");
    eng::Object* r2 = scene().create("r2");
    eng::Object* r3 = scene().create("r3");
    r2->add<Mark>("r2");  // made first, walked later
    eng::Object* x = scene().create("x", r1);
    eng::Object* y = scene().create("y", x);
    y->add<Mark>("y");
    r1->add<Mark>("r1");  // the parent's, made after its grandchild's
    x->add<Mark>("x1");
    x->add<Mark>("x2");  // two on one object keep their order
    eng::Object* moved = scene().create("moved", r3);
    moved->add<Mark>("moved");
    eng::Object* off = scene().create("off", r2);
    off->add<Mark>("off");
    off->set_active(false);
    r3->add<Mark>("r3");
    // Checks both searches against an order written out by hand, so a mistake they share would
    // show as well.
    const auto check = [&](const std::vector<std::string>& want, const char* when) {
        EXPECT_EQ(tags(scene().find_all_final<Mark>()), want) << when;
        EXPECT_EQ(tags(scene().find_all<Mark>()), want) << when << ": the walk";
    };
    // The walk goes depth first: a parent before its children, and siblings in order. So "r1"
    // comes before "y", which was made earlier, and "off" is left out because its object is
    // inactive.
    check({"r1", "x1", "x2", "y", "r2", "r3", "moved"}, "built");
    // The object becomes the last child of x, so its mark moves from the end of the list to just
    // after "y".
    moved->set_parent(x);
    check({"r1", "x1", "x2", "y", "moved", "r2", "r3"}, "moved under x, after y");
    off->set_active(true);
    // Hides five marks at once: "r1", "x1", "x2", "y" and "moved".
    r1->set_active(false);
    check({"r2", "off", "r3"}, "one subtree off, another on");
    r1->set_active(true);
    // Takes y and moved along, since both are below x, so just "r1" is left of that subtree.
    eng::destroy(x);
    frames(1);
    check({"r1", "r2", "off", "r3"}, "x and all below it destroyed");
}

TEST_F(SceneTest, ReparentKeepsWorldPlacement) {
    eng::Object* a = scene().create("a");
    a->set_position({10, 0, 0});
    a->set_euler_angles({0, 90, 0});
    eng::Object* b = scene().create("b");
    b->set_position({1, 2, 3});
    // By default the world placement is kept and the local one recomputed. Relative to a, b stands
    // at (-9, 2, 3), and undoing the 90 degree turn makes its local position (-3, 2, -9).
    b->set_parent(a);
    EXPECT_NEAR(b->position().x, 1, 1e-4);
    EXPECT_NEAR(b->position().y, 2, 1e-4);
    EXPECT_NEAR(b->position().z, 3, 1e-4);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(a->child(0), b);
    b->set_parent(nullptr);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_NEAR(b->position().z, 3, 1e-4);
}

// World placement is kept between asks; every move, turn, scale and reparent
// up the tree must still reach the grandchild's answer.
TEST_F(SceneTest, WorldMatrixFollowsEveryChangeAboveIt) {
    eng::Object* a = scene().create("a");
    eng::Object* b = scene().create("b", a);
    eng::Object* c = scene().create("c", b);
    eng::Object* other = scene().create("other");
    c->set_local_position({0, 0, 1});
    // Sends the origin of c through its world matrix, which gives its world position. Asking after
    // every change matters: each answer fills the kept matrix, so a later change that failed to
    // refresh it would return the old place.
    const auto where = [&] { return eng::Vec3(c->world_matrix() * eng::Vec4(0, 0, 0, 1)); };
    const auto near = [](eng::Vec3 got, eng::Vec3 want) { return glm::length(got - want) < 1e-5f; };
    EXPECT_TRUE(near(where(), {0, 0, 1}));
    a->set_local_position({5, 0, 0});
    EXPECT_TRUE(near(where(), {5, 0, 1})) << "the root moved";
    // The turn takes (0, 0, 1) to (1, 0, 0), and with the root at x = 5 that makes 6.
    b->set_local_rotation(eng::euler({0, 90, 0}));
    EXPECT_TRUE(near(where(), {6, 0, 0})) << "the middle turned";
    // Scale acts on what is below the root, not on its own position: 5 + 2 * 1 = 7.
    a->set_local_scale(eng::Vec3(2));
    EXPECT_TRUE(near(where(), {7, 0, 0})) << "the root grew";
    other->set_local_position({0, 3, 0});
    // With false, b keeps its local turn and drops the scale and offset of a, so c ends at (0, 3,
    // 0) + (1, 0, 0).
    b->set_parent(other, false);
    EXPECT_TRUE(near(where(), {1, 3, 0})) << "moved under another parent";
    EXPECT_TRUE(near(c->position(), where()));
}

TEST_F(SceneTest, ReparentRefusesCycles) {
    eng::Object* a = scene().create("a");
    eng::Object* b = scene().create("b", a);
    // Carrying this out would make a and b each other's parent, and a walk up to the root would
    // never end. The call leaves both links as they were.
    a->set_parent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
}

TEST_F(SceneTest, FindByNameAndPath) {
    eng::Object* root = scene().create("Root");
    eng::Object* mid = scene().create("Mid", root);
    eng::Object* leaf = scene().create("Leaf", mid);
    // A bare name is found at any depth, here two levels down; a path is followed from the object
    // asked.
    EXPECT_EQ(root->find("Leaf"), leaf);
    EXPECT_EQ(root->find("Mid/Leaf"), leaf);
    EXPECT_EQ(scene().find("Leaf"), leaf);
    EXPECT_EQ(scene().find("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(leaf->root(), root);
    mid->set_active(false);
    EXPECT_EQ(scene().find("Leaf"), nullptr);  // only active objects are found in the scene
    // A search from an object also sees inactive ones, so it can reach what the scene's search
    // skips.
    EXPECT_EQ(root->find("Leaf"), leaf);
}

TEST_F(SceneTest, SpawnCopiesTheTreeAndBringsItToLife) {
    eng::Object* tmpl = scene().create("Coin");
    // Switched off before the probe is attached, so the template's own probe is not created and
    // adds nothing to the journal.
    tmpl->set_active(false);  // templates sit inactive in the scene
    tmpl->tag = "coin";
    tmpl->layer = 5;
    probe(tmpl, "tmpl");
    scene().create("Sparkle", tmpl)->set_active(false);
    eng::Object* copy = scene().spawn(*tmpl, {1, 2, 3}, eng::euler({0, 45, 0}));
    EXPECT_NE(copy, tmpl);
    EXPECT_EQ(copy->tag, "coin");
    EXPECT_EQ(copy->layer, 5);
    EXPECT_EQ(copy->child_count(), 1u);
    EXPECT_FALSE(copy->child(0)->active_self());
    EXPECT_NEAR(copy->position().y, 2, 1e-5);
    EXPECT_FALSE(copy->active_self());  // inactive like its template
    copy->set_active(true);
    // The one pair of calls comes from the copy, whose probe took over the template's tag. No
    // frame has run, so there is no start yet.
    EXPECT_THAT(calls, ElementsAre("tmpl:create", "tmpl:enable"));
}

TEST_F(SceneTest, ComponentAddedToALiveObjectIsCreatedAtOnce) {
    eng::Object* o = scene().create("o");
    frames(1);
    probe(o, "late");
    // Outside a build, create and enable run inside add(), while start waits for the next frame.
    EXPECT_THAT(calls, ElementsAre("late:create", "late:enable"));
}

TEST_F(SceneTest, DisablingAComponentStopsItsUpdatesOnly) {
    eng::Object* o = scene().create("o");
    Probe* p = probe(o, "p");
    frames(1);
    calls.clear();
    p->set_enabled(false);
    frames(1);
    p->set_enabled(true);
    frames(1);
    // Disabling and enabling are noted at once. The frame between them brings no update, and
    // switching back on does not start the component a second time.
    EXPECT_THAT(calls, ElementsAre("p:disable", "p:enable", "p:update"));
}

TEST_F(SceneTest, KeptObjectsSurviveAClear) {
    eng::Ref<eng::Object> kept = scene().create("kept");
    eng::Ref<eng::Object> gone = scene().create("gone");
    scene().keep_on_load(kept.get());
    // Works without a frame being run, unlike destroy(), so the reference to the other object is
    // already null on the next lines.
    scene().clear(false);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
}

}  // namespace
