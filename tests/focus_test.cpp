// The menu focus: the nearest control in the pressed direction, where the
// focus starts, what it cannot reach, and which keys it takes.
#include "engine/ui/focus.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "engine/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_group.h"
#include "support/test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the scene's own updates see of the keys.
struct Watch : eng::ComponentOf<Watch> {
    // Points at a vector owned by the test, which has to outlive the frames. It must be set before
    // a frame in which a key is down, because on_update uses it unchecked.
    std::vector<std::string>* seen = nullptr;
    void on_update() override {
        for (const std::string& k : eng::input().keys_down()) seen->push_back(k);
    }
};

// A menu of five buttons on a 1000 by 500 canvas:
//   A  B  C
//   D  E
class FocusTest : public EngineTest {
  public:
    // Names of the buttons pressed, oldest first. A control that merely has the focus leaves no
    // entry here.
    std::vector<std::string> ran;
    eng::Object* canvas = nullptr;

    void SetUp() override {
        canvas = scene().create("Canvas");
        canvas->add<eng::Canvas>()->reference_size = {1000, 500};
        // Only the first entry spells out its type and the others are converted to it, so that one
        // has to stay a full tuple. Each position is a button's top left corner with y growing
        // downward: B covers x 400 to 500 and y 100 to 150.
        for (const auto& [name, x, y] : {std::tuple{"A", 100, 100},
                                         {"B", 400, 100},
                                         {"C", 700, 100},
                                         {"D", 100, 300},
                                         {"E", 400, 300}})
            button(name, canvas, {float(x), float(y)});
    }
    eng::Object* element(const std::string& name, eng::Object* parent, eng::Vec2 pos,
                         eng::Vec2 size) {
        eng::Object* o = scene().create(name, parent);
        auto* r = o->add<eng::UiRect>();
        r->position = pos;
        r->size = size;
        return o;
    }
    // The action copies the name, since it runs long after this call has returned.
    eng::Button* button(const std::string& name, eng::Object* parent, eng::Vec2 pos,
                        eng::Vec2 size = {100, 50}) {
        auto* b = element(name, parent, pos, size)->add<eng::Button>();
        b->add_action(name, [this, name] { ran.push_back(name); });
        return b;
    }
    // The set_up functions of Start stand outside the class and reach the scene through this.
    eng::Scene& menu() { return scene(); }
    // Callers use the result without a check, so the name has to be one the test has created.
    eng::Object* obj(const std::string& name) { return scene().find(name); }
    // An empty string stands for no focus at all, which is what the tables below compare with.
    std::string focused() {
        eng::Object* o = engine->focus.current(scene());
        return o ? o->name : "";
    }
    // Runs the frame that handles the key before returning, so a test can check the outcome on the
    // next line.
    void tap(const std::string& key) {
        engine->input.tap(key);
        frames(1);
    }
};

struct Move {
    const char* from;
    eng::Vec2 dir;
    const char* to;  // empty: nothing lies that way
};

class NearestControl : public FocusTest, public ::testing::WithParamInterface<Move> {};

TEST_P(NearestControl, IsAheadAndLeastOffTheLine) {
    const Move& m = GetParam();
    const auto controls = eng::focusable_controls(scene());
    eng::Object* to = eng::nearest_control(controls, *obj(m.from), m.dir);
    EXPECT_EQ(to ? to->name : "", m.to);
}

// Moves do not wrap: right of C and below D there is nothing. From C downward, D and E are equally
// far below, but E is 300 to the side and D is 600, so E is chosen.
INSTANTIATE_TEST_SUITE_P(
    Grid, NearestControl,
    ::testing::Values(Move{"A", {1, 0}, "B"}, Move{"B", {1, 0}, "C"}, Move{"C", {1, 0}, ""},
                      Move{"A", {-1, 0}, ""}, Move{"A", {0, 1}, "D"}, Move{"B", {0, 1}, "E"},
                      // Nothing straight below C: the nearest one down, off to the side.
                      Move{"C", {0, 1}, "E"}, Move{"E", {0, -1}, "B"}, Move{"E", {-1, 0}, "D"},
                      Move{"D", {0, -1}, "A"}, Move{"D", {0, 1}, ""}),
    [](const ::testing::TestParamInfo<Move>& tp) {
        const Move& m = tp.param;
        const char* way = m.dir.x > 0   ? "Right"
                          : m.dir.x < 0 ? "Left"
                          : m.dir.y > 0 ? "Down"
                                        : "Up";
        // Test names must be unique and made of plain letters and digits, so an empty target is
        // written out, as in CRightToNothing.
        return std::string(m.from) + way + "To" + (*m.to ? m.to : "Nothing");
    });

TEST_F(FocusTest, StraightOnBeatsNearerOffToTheSide) {
    // F sits just below A but mostly to its right; G far below, straight on.
    button("F", canvas, {180, 170}, {100, 40});
    button("G", canvas, {100, 420}, {100, 40});
    // D lies straight below A and nearer than G, so it would win the second search if it stayed
    // on.
    obj("D")->set_active(false);
    const auto controls = eng::focusable_controls(scene());
    // F spans x 180 to 280 and A spans 100 to 200, so they share 20 units. That is enough to count
    // as straight on, and F is 20 below A against 270 for G.
    EXPECT_EQ(eng::nearest_control(controls, *obj("A"), {0, 1})->name, "F");  // overlaps A's column
    obj("F")->get<eng::UiRect>()->position = {450, 170};                      // now clear of it
    // F now starts at x 450, well clear of A's right edge at 200, so G wins although it is much
    // farther down.
    EXPECT_EQ(eng::nearest_control(eng::focusable_controls(scene()), *obj("A"), {0, 1})->name, "G");
}

// Where the focus lands on a screen as it is set up.
struct Start {
    // One starting screen: set_up changes the five-button menu, and focused names the control
    // expected afterwards, or is empty for none.
    const char* name;
    std::function<void(FocusTest&)> set_up;
    const char* focused;
};

class Starting : public FocusTest, public ::testing::WithParamInterface<Start> {};

TEST_P(Starting, OnTheMainControlSkippingWhatCannotBeReached) {
    // The change comes before the first frame, so the focus is chosen on the finished screen with
    // no earlier place to return to.
    GetParam().set_up(*this);
    frames(1);
    EXPECT_EQ(focused(), GetParam().focused);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Starting,
    ::testing::Values(
        Start{"NoMainMeansTopLeft", [](FocusTest&) {}, "A"},
        Start{"TheMainControl",
              [](FocusTest& f) { f.obj("E")->add<eng::FocusMark>()->main = true; }, "E"},
        Start{"HiddenSkipped", [](FocusTest& f) { f.obj("A")->set_active(false); }, "B"},
        Start{"NotInteractableSkipped",
              [](FocusTest& f) { f.obj("A")->get<eng::Button>()->interactable = false; }, "B"},
        Start{"SwitchedOffSkipped",
              [](FocusTest& f) { f.obj("A")->get<eng::Button>()->set_enabled(false); }, "B"},
        Start{"PutAwaySkipped",
              [](FocusTest& f) { f.obj("A")->add<eng::UiGroup>()->shown = false; }, "B"},
        Start{"CoveredSkipped",
              [](FocusTest& f) {
                  // The image spans 90 to 220 across and 90 to 160 down, which encloses A
                  // completely. It is no control itself, yet it is enough to put A out of reach.
                  f.element("Lock", f.canvas, {90, 90}, {130, 70})->add<eng::Image>();
              },
              "B"},
        Start{"MarkedSkipSkipped",
              [](FocusTest& f) {
                  auto* m = f.obj("A")->add<eng::FocusMark>();
                  // Both marks are set on purpose: skip has to win over main.
                  m->skip = true;
                  m->main = true;
              },
              "B"},
        Start{"ADialogOnTopKeepsItInside",
              [](FocusTest& f) {
                  eng::Object* top = f.menu().create("Top");
                  top->add<eng::Canvas>()->reference_size = {1000, 500};
                  eng::Object* dim = f.element("Dim", top, {0, 0}, {1000, 500});
                  // The image fills the canvas and so covers all five buttons. A is marked main
                  // too, which shows that a covered main control loses to the one inside the
                  // dialog, and No beats Yes although Yes is further left.
                  dim->add<eng::Image>();
                  f.button("Yes", dim, {300, 200});
                  f.button("No", dim, {600, 200});
                  f.obj("No")->add<eng::FocusMark>()->main = true;
                  f.obj("A")->add<eng::FocusMark>()->main = true;
              },
              "No"},
        Start{"PutAwayWithItsPanelSkipped",
              [](FocusTest& f) {
                  eng::Object* panel = f.element("Panel", f.canvas, {0, 400}, {1000, 100});
                  // The group sits on the parent, not on P. P is marked main, so it would take the
                  // focus from A if the hidden panel did not count for what is inside it.
                  panel->add<eng::UiGroup>()->shown = false;
                  f.button("P", panel, {10, 10})->object()->add<eng::FocusMark>()->main = true;
              },
              "A"},
        // Taps and keys stop while the scene's event systems are off, even
        // one switched off after the focus last looked.
        Start{"EventSystemOn",
              [](FocusTest& f) { f.menu().create("Events")->add<eng::EventSystem>(); }, "A"},
        Start{"EventSystemSwitchedOff",
              [](FocusTest& f) {
                  eng::Object* events = f.menu().create("Events");
                  events->add<eng::EventSystem>();
                  // This look happens while the event system is still on, so an answer remembered
                  // from here would be wrong after the next line.
                  EXPECT_FALSE(eng::focusable_controls(f.menu()).empty());
                  events->set_active(false);
              },
              ""},
        Start{"EventSystemNeverOn",
              [](FocusTest& f) {
                  eng::Object* events = f.menu().create("Events");
                  // The object is off before the component is added, so the event system is never
                  // switched on. It must still count as one that is off, unlike a scene with no
                  // event system, where the focus works.
                  events->set_active(false);
                  events->add<eng::EventSystem>();
              },
              ""},
        Start{"NothingToReach",
              [](FocusTest& f) {
                  for (const char* n : {"A", "B", "C", "D", "E"}) f.obj(n)->set_active(false);
              },
              ""}),
    [](const ::testing::TestParamInfo<Start>& tp) { return std::string(tp.param.name); });

TEST_F(FocusTest, ArrowsMoveEnterPressesAndNoOneElseSeesTheKeys) {
    std::vector<std::string> seen;
    scene().create("Watch")->add<Watch>()->seen = &seen;
    frames(1);
    // The focus starts on A and goes to B, then down to E, which Enter presses. The pad then goes
    // up to B and presses that, hence E before B in the list.
    tap("right");
    tap("down");
    EXPECT_EQ(focused(), "E");
    tap("return");
    tap("pad dpup");
    tap("pad a");
    EXPECT_THAT(ran, ElementsAre("E", "B"));
    // The focus takes the keys it uses before the scene's updates run, so the watcher finds none.
    EXPECT_THAT(seen, IsEmpty());
    EXPECT_TRUE(engine->focus.ring_shown());
}

TEST_F(FocusTest, WithNothingToReachEveryKeyIsLeftToTheGame) {
    // A skip mark on the canvas holds for everything under it, so none of the five buttons can be
    // reached.
    obj("Canvas")->add<eng::FocusMark>()->skip = true;  // a level's play controls
    std::vector<std::string> seen;
    scene().create("Watch")->add<Watch>()->seen = &seen;
    for (const char* k : {"space", "right", "pad a", "pad b", "escape"}) tap(k);
    // The pad's B arrives under its own name here. It becomes escape only while there is something
    // to reach, as the next test shows.
    EXPECT_THAT(seen, ElementsAre("space", "right", "pad a", "pad b", "escape"));
    EXPECT_THAT(ran, IsEmpty());
    EXPECT_FALSE(engine->focus.ring_shown());
}

TEST_F(FocusTest, BackPressesTheBackControlElseBIsTheBackKey) {
    std::vector<std::string> seen;
    scene().create("Watch")->add<Watch>()->seen = &seen;
    auto escapes = [&] { return std::count(seen.begin(), seen.end(), "escape"); };
    // The focus stays on A, so D is pressed by its mark and not because it is focused.
    obj("D")->add<eng::FocusMark>()->back = true;
    frames(1);
    tap("escape");
    tap("pad b");
    EXPECT_THAT(ran, ElementsAre("D", "D"));
    EXPECT_EQ(escapes(), 0);
    obj("D")->set_active(false);
    // With D off no back control is left. Both this key and backspace then reach the game as
    // escape, which makes two.
    tap("pad b");
    tap("backspace");
    EXPECT_THAT(ran, ElementsAre("D", "D"));
    EXPECT_EQ(escapes(), 2);
}

TEST_F(FocusTest, ACaptureHoldsItsKeys) {
    bool waiting = true;
    auto* all = scene().create("Page")->add<eng::KeyCapture>();
    // With no keys listed, this capture holds every key for as long as the function returns true.
    // The function reads the local flag by reference, so changing the flag below takes effect at
    // once.
    all->capturing = [&waiting] { return waiting; };
    // If escape got past a capture it would press A and show up in ran.
    obj("A")->add<eng::FocusMark>()->back = true;
    frames(1);
    tap("right");
    tap("return");
    EXPECT_EQ(focused(), "A");
    EXPECT_THAT(ran, IsEmpty());
    waiting = false;
    // This one lists its keys and has no condition, so it holds escape alone and lets the arrows
    // through.
    scene().create("Menu")->add<eng::KeyCapture>()->keys = {"escape"};
    tap("escape");  // the menu's own
    tap("right");
    EXPECT_EQ(focused(), "B");
    EXPECT_THAT(ran, IsEmpty());
    // A capture whose object is off holds nothing.
    waiting = true;
    all->object()->set_active(false);
    tap("right");
    EXPECT_EQ(focused(), "C");
}

TEST_F(FocusTest, AScreenThatOpensTakesTheFocusAndClosingGivesItBack) {
    eng::Object* dim = element("Dim", canvas, {0, 0}, {1000, 500});
    dim->add<eng::Image>();
    button("Ok", dim, {450, 200})->object()->add<eng::FocusMark>()->main = true;
    dim->set_active(false);
    frames(1);
    tap("right");
    ASSERT_EQ(focused(), "B");
    dim->set_active(true);
    // B is now covered by the image, so the focus cannot stay there and goes to the dialog's main
    // control.
    frames(1);
    EXPECT_EQ(focused(), "Ok");
    dim->set_active(false);
    frames(1);
    // Coming back to B and not to A, where a fresh screen would start, shows that the earlier
    // place was remembered.
    EXPECT_EQ(focused(), "B");
}

TEST_F(FocusTest, TabGoesInReadingOrderAndWraps) {
    frames(1);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        tap("tab");
        seen.push_back(focused());
    }
    EXPECT_THAT(seen, ElementsAre("B", "C", "D", "E", "A"));
    // Pressed and not tapped, so shift is still down in the frame that handles the tab. Going
    // backward from A wraps to E.
    engine->input.press("left shift");
    tap("tab");
    EXPECT_EQ(focused(), "E");
}

TEST_F(FocusTest, LeftAndRightStepASliderUpAndDownItsRange) {
    for (const char* n : {"A", "B", "C", "D", "E"}) obj(n)->set_active(false);
    auto* sl = element("Volume", canvas, {100, 100}, {400, 40})->add<eng::Slider>();
    button("Close", canvas, {100, 300});
    frames(1);
    ASSERT_EQ(focused(), "Volume");
    // Ten steps of 0.1 already cover 0 to 1, so the extra taps must leave the value at the top.
    // The comparisons are exact, so steps must not build up rounding errors.
    for (int i = 0; i < 12; ++i) tap("right");
    EXPECT_EQ(sl->value(), 1.0f);
    for (int i = 0; i < 3; ++i) tap("pad dpleft");
    EXPECT_EQ(sl->value(), 0.7f);
    sl->set_value(0.43f);  // a drag leaves it between steps: the next is on the grid
    // From 0.43 the step goes to the grid point 0.5, not to 0.53.
    tap("right");
    EXPECT_EQ(sl->value(), 0.5f);
    tap("down");
    EXPECT_EQ(focused(), "Close");
}

// A choice of values (a toggle on a settings page) takes left and right as
// steps of its own; up and down, Enter and the others still work as ever.
TEST_F(FocusTest, LeftAndRightStepAChoiceThatTakesThemAndMoveNoFocus) {
    std::vector<int> steps;
    obj("B")->add<eng::FocusMark>()->sideways = [&](int by) { steps.push_back(by); };
    // This press only brings the focus from A to B; arriving is not a step, so the list starts
    // with the next one.
    tap("right");
    ASSERT_EQ(focused(), "B");
    tap("right");
    tap("pad dpleft");
    tap("left");
    EXPECT_THAT(steps, ElementsAre(1, -1, -1));
    EXPECT_EQ(focused(), "B");
    tap("return");
    EXPECT_THAT(ran, ElementsAre("B"));
    tap("down");
    EXPECT_EQ(focused(), "E");
    tap("right");  // a plain button: the focus moves on
    EXPECT_EQ(steps.size(), 3u);
}

TEST_F(FocusTest, TheStickMovesOncePerPush) {
    frames(1);
    engine->input.set_axis("Horizontal", 0.9f);
    // Held for three frames, the stick still moves the focus just once, from A to B and not on to
    // C.
    frames(3);
    EXPECT_EQ(focused(), "B");
    // Falling back to 0.2 counts as letting go, without a full return to zero, so the push to 0.8
    // is a new one.
    engine->input.set_axis("Horizontal", 0.2f);
    frames(1);
    engine->input.set_axis("Horizontal", 0.8f);
    frames(1);
    EXPECT_EQ(focused(), "C");
    engine->input.set_axis("Horizontal", 0);
    engine->input.set_axis("Vertical", -1);  // down
    frames(1);
    EXPECT_EQ(focused(), "E");
}

TEST_F(FocusTest, ATapHidesTheRingUntilTheNextKey) {
    frames(1);
    tap("right");
    ASSERT_TRUE(engine->focus.ring_shown());
    EXPECT_EQ(engine->focus.ring(), obj("B"));
    // The middle of B. The tap hides the ring but the focus stays on B, so the left key below both
    // shows the ring again and moves it to A.
    eng::EventSystem::tap(scene(), {450, 125});
    frames(1);
    EXPECT_FALSE(engine->focus.ring_shown());
    EXPECT_EQ(engine->focus.ring(), nullptr);
    tap("left");
    EXPECT_EQ(engine->focus.ring(), obj("A"));
}

}  // namespace
