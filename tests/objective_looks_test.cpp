/*
 * Checks how objective labels are turned into what the player sees. One test takes the prefixes of
 * each level's row and looks each of them up; the other sends whole labels through objective_view
 * and compares the text, the met flag and the look that come back.
 */
#include "scenes/objective_looks.h"

#include <gtest/gtest.h>

#include "level/objectives.h"

namespace {

TEST(ObjectiveLooks, EveryKindTheLevelsAskForHasALook) {
    for (int chapter = 0; chapter < 2; ++chapter)
        for (int level = 1; level <= 5; ++level) {
            const ObjectiveKind* row = objectives_of(chapter, level);
            // The loop below indexes the row, so a null one has to end the test here.
            ASSERT_TRUE(row);
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(objective_look(row[i].prefix)) << "'" << row[i].prefix << "'";
        }
}

TEST(ObjectiveLooks, ALabelReadsWithItsDisplayNameAndCount) {
    struct Case {
        const char* label;
        const char* shown;
        bool met;
    };
    // A count past its target still counts as met, as 5 of 4 does. Both "Crsytal" and "Crystal"
    // occur as prefixes and lead to the same shown name.
    const Case cases[] = {
        {"GiftBox 2/5", "Gift Box 2/5", false},
        {"RubikCube 4/4", "Rubik's Cube 4/4", true},
        {"WaterMelon 0/3", "Watermelon 0/3", false},
        {"Crsytal 3/3", "Crystal 3/3", true},
        {"Crystal 1/3", "Crystal 1/3", false},
        {"Vassel 5/4", "Vessel 5/4", true},
        {"WoodenBox 10/12", "Wooden Box 10/12", false},
        {"DeerToy 1/1", "Deer Toy 1/1", true},
        // A target of 0 is never met; a count that is no number shows as it is.
        {"Plant 0/0", "Plant 0/0", false},
        {"Plant x/2", "Plant x/2", false},
        // What names no kind is shown as written, with no icon.
        {"Teapot 1/2", "Teapot 1/2", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        const ObjectiveView v = objective_view(c.label);
        EXPECT_EQ(v.text, c.shown) << c.label;
        EXPECT_EQ(v.met, c.met) << c.label;
    }
    // An unknown kind gives a null look, so code using a view has to test it before reading the
    // name.
    EXPECT_FALSE(objective_view("Teapot 1/2").look);
    EXPECT_STREQ(objective_view("GiftBox 2/5").look->name, "Gift Box");
}

}  // namespace
