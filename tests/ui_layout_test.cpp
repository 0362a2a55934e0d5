// Screens laid out as data: elements, their controls and the binding of
// their actions by name.
#include "scenes/ui_layout.h"

#include <gmock/gmock.h>

#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "support/test_support.h"

namespace {

using nlohmann::json;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds layouts from json texts in the test and records what their bound actions do. Log lines
// are cleared before each test, so a message found by a test was written during it.
class UiLayoutTest : public EngineTest {
  protected:
    // One entry per operation run, in order: "element:argument" for a button's action and
    // "value:n" for a slider's.
    std::vector<std::string> calls;
    void SetUp() override { eng::clear_log_lines(); }
    // Creates and binds the layout inside one begin_build/end_build pair. The text must be valid
    // JSON, since json::parse throws otherwise; what the tests vary is the structure inside it.
    // The name "test.json" serves to mark the log messages. Binding is attempted even when the
    // layout was refused, so bind has to cope with an empty one.
    UiLayout build(const char* text) {
        scene().begin_build();
        UiLayout ui = UiLayout::build(scene(), json::parse(text), "test.json");
        ui.bind(
            [this](const std::string& op, const std::string& arg,
                   eng::Object* at) -> std::function<void()> {
                // An empty function means the operation is unknown here; the layout then leaves
                // the action out and logs it. activate and deactivate are not offered by this
                // resolver, so the layout must supply them itself.
                if (op != "Probe.run") return {};
                return [this, arg, at] { calls.push_back(at->name + ":" + arg); };
            },
            [this](const std::string& op, const std::string&,
                   eng::Object*) -> std::function<void(float)> {
                if (op != "Probe.value") return {};
                // The value is cut to a whole number, so setting 9 is recorded as "value:9"
                // without decimals.
                return [this](float v) { calls.push_back("value:" + std::to_string(int(v))); };
            });
        scene().end_build();
        return ui;
    }
    const std::vector<std::string>& log() { return eng::log_lines(); }
};

TEST_F(UiLayoutTest, BuildsACanvasAndItsElementsWithTheirParts) {
    UiLayout ui = build(R"j({
      "canvas": {"name": "Menu", "size": [800, 600], "sort_order": 2},
      "elements": [
        {"name": "Panel", "rect": [10, 20, 300, 200], "image": "panel", "children": [
          {"name": "Title", "rect": [0, 0, 300, 40], "anchor": [0.5, 0], "pivot": [0.5, 0],
           "text": "Hello", "font_size": 30},
          {"name": "Go", "rect": [0, 100, 100, 50], "image": {"sprite": "b", "fill": 0.5,
           "raycast": false, "color": [1, 0, 0, 1]}, "actions": ["Probe.run(7)"],
           "interactable": false},
          {"name": "Volume", "rect": [0, 160, 200, 20],
           "slider": {"min": 0, "max": 10, "value": 4, "actions": ["Probe.value"]}}
        ]
},
        {"name": "Hidden", "active": false}
      ]
})j");
    ASSERT_TRUE(ui.ok());
    EXPECT_EQ(ui.canvas()->name, "Menu");
    EXPECT_EQ(ui.canvas()->get<eng::Canvas>()->reference_size, eng::Vec2(800, 600));
    EXPECT_EQ(ui.canvas()->get<eng::Canvas>()->sort_order, 2);
    EXPECT_EQ(ui.find("Title")->path(), "Menu/Panel/Title");
    EXPECT_EQ(ui.get<eng::Text>("Title")->text, "Hello");
    // The anchor puts the title at the middle of the panel's top edge, x = 10 + 0.5 * 300 = 160,
    // and the pivot takes back half its own width, 150, which leaves x = 10. In y both are 0, so
    // it stays at the panel's 20.
    EXPECT_EQ(eng::ui_box(*ui.find("Title")).min, eng::Vec2(10, 20));
    auto* go = ui.get<eng::Image>("Go");
    EXPECT_FLOAT_EQ(go->fill_amount(), 0.5f);
    EXPECT_FALSE(go->raycast_target);
    EXPECT_EQ(go->color, eng::Vec4(1, 0, 0, 1));
    EXPECT_FALSE(ui.get<eng::Button>("Go")->interactable);
    EXPECT_EQ(ui.get<eng::Slider>("Volume")->value(), 4);
    EXPECT_FALSE(ui.find("Hidden")->active_self());
    EXPECT_TRUE(calls.empty());  // the starting value runs no binding
    // From here the binding must fire, because the value really changes from 4 to 9 within the
    // range of 0 to 10.
    ui.get<eng::Slider>("Volume")->set_value(9);
    EXPECT_THAT(calls, ElementsAre("value:9"));
}

TEST_F(UiLayoutTest, ActionsAreBoundInOrderWithTheirNames) {
    UiLayout ui = build(R"j({"elements": [
        {"name": "Panel", "active": false},
        {"name": "Open", "actions": ["Probe.run(1)", "activate(Panel)", "deactivate(Open)"]}]
})j");
    // Having "actions" is enough to make an element a button; neither a rect nor an image is given
    // here.
    auto* b = ui.get<eng::Button>("Open");
    EXPECT_THAT(b->action_names(),
                ElementsAre("Probe.run(1)", "activate(Panel)", "deactivate(Open)"));
    // One click runs the three actions in the order written. The button switches itself off in the
    // last one, after the others have had their turn.
    b->click();
    EXPECT_THAT(calls, ElementsAre("Open:1"));
    EXPECT_TRUE(ui.find("Panel")->active_self());
    EXPECT_FALSE(ui.find("Open")->active_self());
}

TEST_F(UiLayoutTest, AnActionThatCannotBeBoundIsLeftOutAndLogged) {
    UiLayout ui = build(R"j({"elements": [
        {"name": "Twin"}, {"name": "Twin"},
        {"name": "B", "actions": ["Nobody.knows", "Probe.run", "activate(Twin)",
                                  "activate(Absent)"]}]
})j");
    // The button survives with the one action that could be bound. "Probe.run" has no parentheses,
    // which is a valid name with an empty argument.
    EXPECT_THAT(ui.get<eng::Button>("B")->action_names(), ElementsAre("Probe.run"));
    EXPECT_THAT(log(), Contains(HasSubstr("\"Nobody.knows\" is not an operation of this scene")));
    EXPECT_THAT(log(), Contains(HasSubstr("\"activate(Twin)\" names no single element")));
    EXPECT_THAT(log(), Contains(HasSubstr("\"activate(Absent)\" names no single element")));
    // A name used by two elements gives null, the same as an absent one, so a lookup cannot
    // quietly pick one of the twins.
    EXPECT_EQ(ui.find("Twin"), nullptr);
}

// A field of the wrong shape drops that element and everything below it, while its siblings and
// parent stay. Here "Bad" has three rect numbers instead of four and takes "Child" with it; "Deep"
// has a number as text and goes alone, so "Also" keeps "Fine". The log gives the place by index
// because a name may be missing or repeated.
TEST_F(UiLayoutTest, AMalformedElementIsLeftOutWithItsChildrenAndNamed) {
    UiLayout ui = build(R"j({"elements": [
        {"name": "Good"},
        {"name": "Bad", "rect": [1, 2, 3], "children": [{"name": "Child"}]},
        {"name": "Also", "children": [{"name": "Deep", "text": 5}, {"name": "Fine"}]}]})j");
    EXPECT_NE(ui.find("Good"), nullptr);
    EXPECT_EQ(ui.find("Bad"), nullptr);
    EXPECT_EQ(ui.find("Child"), nullptr);
    EXPECT_EQ(ui.find("Deep"), nullptr);
    EXPECT_NE(ui.find("Fine"), nullptr);
    EXPECT_THAT(log(), Contains(HasSubstr("test.json, elements[1]: field \"rect\"")));
    EXPECT_THAT(log(), Contains(HasSubstr("test.json, elements[2].children[0]: field \"text\"")));
}

TEST_F(UiLayoutTest, ARepeatBuildsItsElementsOncePerRowWithTheRowsFields) {
    scene().begin_build();
    // The last argument maps the name used in "repeat" to its rows, and each row maps field names
    // to the texts put in place of {id} and {label}.
    UiLayout ui = UiLayout::build(
        scene(), json::parse(R"j({"elements": [
        {"name": "Box", "children": [
          {"name": "Head", "rect": [0, 0, 10, 10]},
          {"repeat": "rows", "step": [5, 60], "elements": [
            {"name": "{id}Label", "rect": [40, 150, 300, 52], "text": "{label} ({id})"},
            {"name": "{id}Go", "actions": ["Probe.run({id})"]}]},
          {"name": "Foot"}]}]})j"),
        "test.json",
        {{"rows", {{{"id", "Jump"}, {"label", "Leap"}}, {{"id", "Run"}, {"label", "Dash"}}}}});
    ui.bind([this](const std::string& op, const std::string& arg,
                   eng::Object*) -> std::function<void()> {
        if (op != "Probe.run") return {};
        return [this, arg] { calls.push_back(arg); };
    });
    scene().end_build();
    std::vector<std::string> order;
    eng::Object* box = ui.find("Box");
    for (size_t i = 0; i < box->child_count(); ++i) order.push_back(box->child(i)->name);
    // The copies stand where the repeat was written, between "Head" and "Foot", with the whole of
    // one row before the next.
    EXPECT_THAT(order, ElementsAre("Head", "JumpLabel", "JumpGo", "RunLabel", "RunGo", "Foot"));
    EXPECT_EQ(ui.get<eng::Text>("RunLabel")->text, "Dash (Run)");
    EXPECT_EQ(ui.find("JumpLabel")->get<eng::UiRect>()->position, eng::Vec2(40, 150));
    // The step is added once per row index: row 0 keeps (40, 150), and row 1 gets (40 + 5, 150 +
    // 60) = (45, 210).
    EXPECT_EQ(ui.find("RunLabel")->get<eng::UiRect>()->position, eng::Vec2(45, 210));
    // Clicked in the reverse of the row order, to show that each copy carries its own row's
    // argument.
    ui.get<eng::Button>("RunGo")->click();
    ui.get<eng::Button>("JumpGo")->click();
    EXPECT_THAT(calls, ElementsAre("Run", "Jump"));
}

TEST_F(UiLayoutTest, ARepeatOfRowsTheScreenDoesNotHaveIsLeftOutAndLogged) {
    UiLayout ui = build(R"j({"elements": [
        {"repeat": "nobody", "elements": [{"name": "{id}Row"}]},
        {"repeat": "nobody"}, {"name": "After"}]})j");
    EXPECT_NE(ui.find("After"), nullptr);
    // Neither repeat left an object behind, and the element after them was still built.
    EXPECT_EQ(ui.canvas()->child_count(), 1u);
    EXPECT_THAT(log(), Contains(HasSubstr("test.json, elements[0]: field \"repeat\"")));
}

TEST_F(UiLayoutTest, ColoursAreListsOrHexTexts) {
    UiLayout ui = build(R"j({"elements": [
        {"name": "Hex", "image": {"sprite": "a", "color": "#ff000080"}, "text": "t",
         "text_color": "#00ff00"},
        {"name": "List", "text": "t", "text_color": [0, 0, 1, 1]},
        {"name": "Bad", "text": "t", "text_color": "green"}]})j");
    // Eight hex digits include the alpha, here 0x80 = 128 of 255. Six digits, as in "#00ff00",
    // give an alpha of 1.
    EXPECT_EQ(ui.get<eng::Image>("Hex")->color, eng::Vec4(1, 0, 0, 128.0f / 255));
    EXPECT_EQ(ui.get<eng::Text>("Hex")->color, eng::Vec4(0, 1, 0, 1));
    EXPECT_EQ(ui.get<eng::Text>("List")->color, eng::Vec4(0, 0, 1, 1));
    // A colour that is neither a list nor a hex text costs the whole element, not just its colour.
    EXPECT_EQ(ui.find("Bad"), nullptr);
    EXPECT_THAT(log(), Contains(HasSubstr("test.json, elements[2]: field \"text_color\"")));
}

TEST_F(UiLayoutTest, AddedElementsGoUnderObjectsThatAreThereAndBindAcrossParts) {
    scene().begin_build();
    eng::Object* menu = scene().create("Menu");
    eng::Object* side = scene().create("Side");
    // This way of building adds no canvas; the elements go under objects the scene already has,
    // and separate add calls may use different parents.
    UiLayout ui = UiLayout::under(scene(), "test.json");
    EXPECT_TRUE(ui.add(side, json::parse(R"j({"elements": [
        {"name": "Open", "actions": ["activate(Page)"]}]})j")));
    EXPECT_TRUE(
        ui.add(menu, json::parse(R"j({"elements": [{"name": "Page", "active": false}]})j")));
    // A part that cannot be used reports failure by itself, and the parts added before it stay and
    // can still be bound.
    EXPECT_FALSE(ui.add(menu, json::parse(R"j({"elements": 3})j")));
    // Binding comes after the last add, because "Open" refers to "Page", which is added later and
    // under another parent. With no resolver passed, activate still works.
    ui.bind({});
    scene().end_build();
    EXPECT_EQ(ui.find("Open")->path(), "Side/Open");
    EXPECT_EQ(ui.find("Page")->path(), "Menu/Page");
    ui.get<eng::Button>("Open")->click();
    EXPECT_TRUE(ui.find("Page")->active_self());
    EXPECT_THAT(log(), Contains(HasSubstr("test.json: field \"elements\"")));
}

// A layout that parses as JSON but cannot be used as a whole; what becomes the test's name suffix,
// so it must hold only letters, digits or underscores.
struct BadLayout {
    const char* what;
    const char* text;
};
// WithParamInterface is used instead of TestWithParam because the fixture already derives from
// testing::Test, and a second such base would be ambiguous.
class UnusableLayouts : public UiLayoutTest, public ::testing::WithParamInterface<BadLayout> {};
TEST_P(UnusableLayouts, BuildNothingAndSaySo) {
    UiLayout ui = build(GetParam().text);
    EXPECT_FALSE(ui.ok());
    // The refusal must come before the first object is created, so not even a canvas is left in
    // the scene.
    EXPECT_TRUE(scene().roots().empty());
    EXPECT_THAT(log(), Contains(HasSubstr("test.json")));
}
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableLayouts,
    ::testing::Values(BadLayout{"NotAnObject", "[1, 2]"}, BadLayout{"NoElements", "{}"},
                      BadLayout{"ElementsNotAList", R"j({"elements": {}})j"},
                      BadLayout{"CanvasNotAnObject", R"j({"canvas": 3, "elements": []})j"}),
    [](const auto& i) { return std::string(i.param.what); });

TEST(UiLayoutFile, AMissingFileBuildsNothingAndNamesIt) {
    auto e = make_test_engine();
    // Cleared after the engine is made, so that lines logged while it starts are not searched.
    eng::clear_log_lines();
    UiLayout ui = UiLayout::build(e->scene, "menu/no_such_layout.json");
    EXPECT_FALSE(ui.ok());
    EXPECT_THAT(eng::log_lines(), Contains(HasSubstr("no_such_layout.json")));
}

// A name to split and the outcome expected; op and arg are compared only when ok is true.
struct Split {
    const char* what;
    const char* name;
    bool ok;
    const char* op;
    const char* arg;
};
class SplitAction : public ::testing::TestWithParam<Split> {};
TEST_P(SplitAction, SeparatesTheOperationFromItsArgument) {
    std::string op, arg;
    ASSERT_EQ(split_action(GetParam().name, op, arg), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_EQ(op, GetParam().op);
        EXPECT_EQ(arg, GetParam().arg);
    }
}
// The accepted forms are a bare operation, or an operation followed by one argument in parentheses
// that end the name. The refused ones each break that form: nothing before the parenthesis, one
// left open, one closed without being opened or closed twice, or text after the close.
INSTANTIATE_TEST_SUITE_P(
    Names, SplitAction,
    ::testing::Values(
        Split{"NoArgument", "main_menu_handler.play", true, "main_menu_handler.play", ""},
        Split{"NumberArgument", "MenuLevelSelectScript.SelectLevelowner(3)", true,
              "MenuLevelSelectScript.SelectLevelowner", "3"},
        Split{"NameArgument", "activate(Panel)", true, "activate", "Panel"},
        Split{"Empty", "", false, "", ""}, Split{"NoOperation", "(3)", false, "", ""},
        Split{"Unclosed", "a(b", false, "", ""}, Split{"ClosedTwice", "a(b))", false, "", ""},
        Split{"CloseOnly", "a)", false, "", ""}, Split{"TextAfterClose", "a(b)c", false, "", ""}),
    [](const auto& tp) { return std::string(tp.param.what); });

}  // namespace

namespace {

// A slip in a number: logged with the file, the element and the field, and
// the field's default used.
struct Slip {
    const char* what;
    const char* text;
    const char* logged;
    // Reads back the number the slip was made in, so one test body can serve fields of different
    // elements.
    float (*read)(const UiLayout&);
    float sane;
};
// Works only for layouts with an element named "Label" that has a text; the canvas case uses the
// other reader.
float label_size(const UiLayout& ui) { return ui.get<eng::Text>("Label")->font_size; }
float canvas_width(const UiLayout& ui) { return ui.canvas()->get<eng::Canvas>()->reference_size.x; }
class SlipsInLayouts : public UiLayoutTest, public ::testing::WithParamInterface<Slip> {};
// A number out of range is milder than a field of the wrong type: the layout stays usable and the
// element is kept, with the default in place of the number.
TEST_P(SlipsInLayouts, AreReportedAndGetTheDefault) {
    UiLayout ui = build(GetParam().text);
    ASSERT_TRUE(ui.ok());
    EXPECT_THAT(log(), Contains(HasSubstr(GetParam().logged)));
    EXPECT_EQ(GetParam().read(ui), GetParam().sane);
}
// Both ends of a range are tried for the font size: 0 is below 4 and 48000 is above 400, so both
// become 24 and are not clamped to the nearer limit. For the canvas, the width of 0 alone is out
// of range and becomes 1920.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SlipsInLayouts,
    ::testing::Values(
        Slip{"FontSizeZero", R"j({"elements": [{"name": "Label", "text": "a", "font_size": 0}]})j",
             "test.json, elements[0]: field \"font_size\" is 0, beyond 4 to 400; using 24",
             label_size, 24},
        Slip{"FontSizeHuge",
             R"j({"elements": [{"name": "Label", "text": "a", "font_size": 48000}]})j",
             "field \"font_size\" is 48000", label_size, 24},
        Slip{"CanvasWithNoWidth", R"j({"canvas": {"size": [0, 1080]}, "elements": []})j",
             "test.json, canvas: field \"size\" is 0, beyond 100 to 10000; using 1920",
             canvas_width, 1920}),
    [](const auto& i) { return std::string(i.param.what); });

}  // namespace
