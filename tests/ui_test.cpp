// UI elements: buttons, sliders, element boxes and the event system.
#include <gmock/gmock.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "support/test_support.h"

namespace {

using ::testing::ElementsAre;

// Gives each test one canvas of 1000 by 500 and helpers that put boxes and buttons on it. Tap
// positions in the tests are in the same units as the boxes.
class UiTest : public EngineTest {
  protected:
    // Names of the actions run, in order, over the whole test; a control that refused to react
    // leaves no entry.
    std::vector<std::string> ran;
    eng::Object* canvas = nullptr;

    void SetUp() override {
        canvas = scene().create("Canvas");
        canvas->add<eng::Canvas>()->reference_size = {1000, 500};
    }
    // Leaves anchor and pivot at their defaults, under which pos is the offset of the box's top
    // left corner from its parent's.
    eng::Object* element(const char* name, eng::Object* parent, eng::Vec2 pos, eng::Vec2 size) {
        eng::Object* o = scene().create(name, parent);
        auto* r = o->add<eng::UiRect>();
        r->position = pos;
        r->size = size;
        return o;
    }
    eng::Button* button(const char* name, eng::Object* parent, eng::Vec2 pos = {0, 0},
                        eng::Vec2 size = {100, 50}) {
        auto* b = element(name, parent, pos, size)->add<eng::Button>();
        // The action keeps the pointer, not a copy of the text, so name must outlive the button;
        // the string literals passed by the tests do.
        b->add_action(name, [this, name] { ran.push_back(name); });
        return b;
    }
};

TEST_F(UiTest, ClickRunsEveryActionInOrderOnlyWhileUsable) {
    eng::Button* b = button("a", canvas);
    b->add_action("second", [this] { ran.push_back("second"); });
    EXPECT_TRUE(b->click());
    b->interactable = false;
    EXPECT_FALSE(b->click());
    b->interactable = true;
    // The button's own flags are untouched here; it is an inactive parent that makes the click
    // fail.
    canvas->set_active(false);
    EXPECT_FALSE(b->click());
    EXPECT_THAT(ran, ElementsAre("a", "second"));
}

TEST_F(UiTest, ButtonsSharingAListRunTheSameActions) {
    eng::Button* a = button("a", canvas);
    eng::Button* b = element("b", canvas, {0, 100}, {100, 50})->add<eng::Button>();
    // The list itself is shared, not copied: the action added to a after this line also shows up
    // in b.
    b->on_click = a->on_click;
    a->add_action("added later", [this] { ran.push_back("added later"); });
    b->click();
    EXPECT_THAT(b->action_names(), ElementsAre("a", "added later"));
    EXPECT_THAT(ran, ElementsAre("a", "added later"));
}

TEST_F(UiTest, ActivateAndDeactivateActionsAreNamedAfterTheirTarget) {
    eng::Object* panel = scene().create("Panel");
    const eng::Action on = eng::activate_action(panel);
    const eng::Action off = eng::deactivate_action(panel);
    EXPECT_EQ(on.name, "activate(Panel)");
    EXPECT_EQ(off.name, "deactivate(Panel)");
    off.run();
    EXPECT_FALSE(panel->active_self());
    on.run();
    EXPECT_TRUE(panel->active_self());
    scene().destroy(panel);
    // Lets a frame pass after destroy, so that the action is run against a target that has really
    // been removed.
    frames(1);
    on.run();  // the target is gone: nothing happens
}

// While every event system of the scene is off, no control reacts; a scene
// without one reacts as if it had one.
TEST_F(UiTest, NoControlReactsWhileTheEventSystemIsInactive) {
    eng::Button* b = button("b", canvas);
    auto* slider = element("s", canvas, {0, 200}, {200, 20})->add<eng::Slider>();
    EXPECT_TRUE(b->click());  // no event system at all

    eng::Object* events = scene().create("EventSystem");
    events->add<eng::EventSystem>();
    EXPECT_TRUE(b->click());
    events->set_active(false);
    EXPECT_FALSE(b->click());
    EXPECT_FALSE(slider->drag(0.5f));
    // (50, 25) is the middle of the button's 100 by 50 box, so with a live event system this tap
    // would have landed.
    EXPECT_FALSE(eng::EventSystem::tap(scene(), {50, 25}));
    EXPECT_EQ(slider->value(), 0);

    scene().create("Second")->add<eng::EventSystem>();  // one live system is enough
    EXPECT_TRUE(b->click());
    // Three entries for the three clicks that worked: with no event system, with a live one, and
    // with a second one beside the inactive first.
    EXPECT_THAT(ran, ElementsAre("b", "b", "b"));
}

TEST_F(UiTest, ATapOnASlidersTrackPutsTheKnobThere) {
    auto* s = element("s", canvas, {100, 300}, {200, 20})->add<eng::Slider>();
    s->min_value = 0;
    s->max_value = 2;
    std::vector<float> seen;
    s->add_action("x", [&](float v) { seen.push_back(v); });
    // The track runs from x = 100 to 300, so x = 250 is (250 - 100) / 200 = 0.75 of the way, which
    // is 1.5 on a range of 0 to 2. The y only has to lie within the track.
    EXPECT_TRUE(eng::EventSystem::tap(scene(), {250, 310}));
    EXPECT_FLOAT_EQ(s->value(), 1.5f);
    EXPECT_TRUE(eng::EventSystem::tap(scene(), {100, 305}));
    EXPECT_FLOAT_EQ(s->value(), 0);
    // Dragged past its ends the knob stays at them.
    EXPECT_TRUE(s->drag_to(900));
    EXPECT_FLOAT_EQ(s->value(), 2);
    EXPECT_THAT(seen, ElementsAre(1.5f, 0.0f, 2.0f));
    s->interactable = false;
    EXPECT_FALSE(eng::EventSystem::tap(scene(), {150, 310}));
    EXPECT_FLOAT_EQ(s->value(), 2);
}

TEST_F(UiTest, SliderClampsAndRunsItsBindingOnlyWhenTheValueChanges) {
    auto* s = element("s", canvas, {0, 0}, {200, 20})->add<eng::Slider>();
    std::vector<float> seen;
    s->add_action("Probe.Change", [&](float v) { seen.push_back(v); });
    s->set_value(0.25f);
    s->set_value(0.25f);
    s->set_value(7);
    s->set_value(-1);
    // Four calls give three entries, because the repeated 0.25 changes nothing. 7 and -1 are
    // clamped to the default range of 0 to 1 first, and the binding sees the clamped value.
    EXPECT_THAT(seen, ElementsAre(0.25f, 1.0f, 0.0f));
    EXPECT_THAT(s->action_names(), ElementsAre("Probe.Change"));
    s->interactable = false;
    EXPECT_FALSE(s->drag(0.5f));
    EXPECT_EQ(s->value(), 0);
}

TEST_F(UiTest, BoxesFollowAnchorPivotAndParents) {
    eng::Object* panel = element("Panel", canvas, {100, 50}, {400, 200});
    eng::Object* centred = element("Centred", panel, {0, 0}, {100, 40});
    auto* r = centred->get<eng::UiRect>();
    r->anchor = {0.5f, 0.5f};
    r->pivot = {0.5f, 0.5f};
    // The panel's middle is (100 + 200, 50 + 100) = (300, 150); the pivot takes off half of 100 by
    // 40, giving (250, 130).
    const eng::Box box = eng::ui_box(*centred);
    EXPECT_EQ(box.min, eng::Vec2(250, 130));
    EXPECT_EQ(box.max, eng::Vec2(350, 170));
    // A plain object in between passes its parent's box through.
    eng::Object* group = scene().create("Group", panel);
    eng::Object* corner = element("Corner", group, {10, 10}, {20, 20});
    corner->get<eng::UiRect>()->anchor = {1, 1};
    // The anchor of (1, 1) is the panel's far corner, (500, 250), and the offset of (10, 10) is
    // added to it. The box may therefore lie outside its parent.
    EXPECT_EQ(eng::ui_box(*corner).min, eng::Vec2(510, 260));
    EXPECT_EQ(eng::ui_box(*canvas).max, eng::Vec2(1000, 500));
}

// A lock drawn over a level button takes the tap: the level beneath cannot be
// reached until the lock is taken away.
TEST_F(UiTest, AnOverlayChildCoversItsButtonUntilItIsHidden) {
    eng::Button* level = button("Level4", canvas, {0, 0}, {200, 200});
    eng::Object* lock = element("Lock", level->object(), {0, 0}, {200, 200});
    lock->add<eng::Image>();
    eng::Object* cover = nullptr;
    // When something is in the way, cover is set to the object that catches the tap.
    EXPECT_FALSE(eng::EventSystem::reachable(*level->object(), &cover));
    EXPECT_EQ(cover, lock);
    // The tap stops at the topmost object that catches it and is not handed up, even though the
    // lock is a child of the button.
    EXPECT_FALSE(eng::EventSystem::tap(scene(), {100, 100}));  // the lock has no button

    lock->set_active(false);
    EXPECT_TRUE(eng::EventSystem::reachable(*level->object()));
    EXPECT_TRUE(eng::EventSystem::tap(scene(), {100, 100}));
    EXPECT_THAT(ran, ElementsAre("Level4"));
}

TEST_F(UiTest, OnlyWhatCatchesTapsStandsBetweenATapAndItsButton) {
    eng::Button* play = button("Play", canvas, {0, 0}, {200, 100});
    eng::Object* icon = element("Icon", play->object(), {10, 10}, {50, 50});
    icon->add<eng::Image>();
    eng::Object* caption = element("Caption", play->object(), {0, 0}, {200, 100});
    caption->add<eng::Text>();  // labels let taps through
    EXPECT_EQ(eng::EventSystem::hit(scene(), {30, 30}), icon);
    // The icon catches the tap but is no control, so the answer is null and not the button around
    // it.
    EXPECT_EQ(eng::EventSystem::control_at(scene(), {30, 30}), nullptr);
    // (150, 80) lies outside the icon's box, which ends at (60, 60), so only the caption is above
    // the button here.
    EXPECT_EQ(eng::EventSystem::control_at(scene(), {150, 80}), play->object());
    EXPECT_TRUE(eng::EventSystem::reachable(*play->object()));
    EXPECT_EQ(eng::EventSystem::control_at(scene(), {500, 400}), nullptr);
    // An image with raycast_target off is still drawn there, but taps go through it as they do
    // through a label.
    icon->get<eng::Image>()->raycast_target = false;
    EXPECT_EQ(eng::EventSystem::control_at(scene(), {30, 30}), play->object());
}

TEST_F(UiTest, AHigherCanvasCoversALowerOneWhateverTheirOrder) {
    eng::Object* dialog = scene().create("Dialog");
    // The other canvas keeps its default sort order, which is below 5. That number decides before
    // creation order does.
    dialog->add<eng::Canvas>()->sort_order = 5;
    element("Dim", dialog, {0, 0}, {1000, 500})->add<eng::Image>();
    // Made after the dialog's canvas, but drawn beneath it.
    eng::Object* low = scene().create("Low");
    low->add<eng::Canvas>();
    eng::Button* b = button("Below", low, {0, 0}, {100, 100});
    eng::Object* cover = nullptr;
    EXPECT_FALSE(eng::EventSystem::reachable(*b->object(), &cover));
    EXPECT_EQ(cover->name, "Dim");
    // A control without a box cannot be covered.
    auto* loose = scene().create("Loose")->add<eng::Button>();
    EXPECT_TRUE(eng::EventSystem::reachable(*loose->object()));
}

}  // namespace
