// The objective step of the level's routine: the three labels of each
// chapter and level, and completion when all three targets are met.
#include "level/objectives.h"

#include <gmock/gmock.h>

#include "level/score_of_breaking_object.h"
#include "support/mini_level.h"

namespace {

using B = BrokenCounters;

// One expected table entry: the chapter and level to start in, and the label prefixes in slot
// order. A prefix keeps its trailing space because the test appends the count straight to it, so
// "Plant " becomes "Plant 2/5".
struct Row {
    int chapter, level;
    const char* labels[3];  // with targets 5, 6 and 7
};

class ObjectivesTest : public MiniLevel {
  protected:
    // Choices like this one go in constructors, which GoogleTest runs before SetUp() and before
    // the test body.
    ObjectivesTest() { with_dog = false; }
    std::vector<std::string> labels() {
        return {gh->obj1text->text, gh->obj2text->text, gh->obj3text->text};
    }
    bool complete_shown() { return gh->Levelcomplete->active_self(); }
};

class RowTest : public ObjectivesTest, public testing::WithParamInterface<Row> {
  protected:
    // The parameter can already be read in a constructor. The base constructors have finished by
    // then, so only what runs after construction sees this chapter and level.
    RowTest() {
        stored_chapter = GetParam().chapter;
        stored_level = GetParam().level;
    }
};

TEST_P(RowTest, LabelsShowTheRowsKindsWithCountAndTarget) {
    const Row& r = GetParam();
    const ObjectiveKind* row = objectives_of(r.chapter, r.level);
    // Must be an ASSERT: the row is indexed below, and a null one would crash the whole run.
    ASSERT_TRUE(row);
    // The row names its target as a pointer to member, so this fills whichever level fields the
    // row uses. Three different targets and one non-zero counter make a swapped slot show up: 2/5,
    // 0/6, 0/7.
    for (int i = 0; i < 3; ++i) lm->*row[i].target = 5 + i;
    *row[0].counter = 2;
    seconds(0.15);
    EXPECT_THAT(labels(), testing::ElementsAre(std::string(r.labels[0]) + "2/5",
                                               std::string(r.labels[1]) + "0/6",
                                               std::string(r.labels[2]) + "0/7"));
    EXPECT_FALSE(gh->completed());
}

INSTANTIATE_TEST_SUITE_P(Table, RowTest,
                         testing::Values(Row{0, 1, {"Plant ", "Pumpkin ", "GiftBox "}},
                                         Row{0, 2, {"Plant ", "WaterMelon ", "GiftBox "}},
                                         Row{0, 3, {"Barrel ", "WaterMelon ", "Pumpkin "}},
                                         Row{0, 4, {"Vassel ", "WoodenBox ", "RubikCube "}},
                                         Row{0, 5, {"Plant ", "WoodenBox ", "Pumpkin "}},
                                         Row{1, 1, {"Plant ", "Pumpkin ", "Helicopter "}},
                                         Row{1, 2, {"Plant ", "DeerToy ", "Barrel "}},
                                         Row{1, 3, {"Pumpkin ", "Crsytal ", "WoodenBox "}},
                                         Row{1, 4, {"Barrel ", "Pumpkin ", "Crystal "}},
                                         Row{1, 5, {"Plant ", "WoodenBox ", "Barrel "}}),
                         [](const auto& tp) {
                             // Chapter 0 is named house and any other joyland. GoogleTest needs
                             // these names to be unique within the suite.
                             return (tp.param.chapter == 0 ? "house_" : "joyland_") +
                                    test_name(tp.param.level);
                         });

TEST_F(ObjectivesTest, TargetsOfZeroCompleteOnTheFirstPass) {
    // The two checks bracket the first pass: nothing at 0.05 s, complete by 0.12 s. Other tests
    // here wait 0.15 s for the same reason.
    seconds(0.05);
    EXPECT_FALSE(gh->completed());
    seconds(0.07);
    EXPECT_TRUE(gh->completed());
    seconds(1.0);
    EXPECT_TRUE(complete_shown());
    EXPECT_THAT(logged_events(*engine), testing::Contains("chapter_house_levelcomplete1"));
}

TEST_F(ObjectivesTest, OnePumpkinShortIsNotComplete) {
    lm->plantcount = lm->pumpkincount = lm->giftcount = 3;
    B::plant = B::gift = 3;
    // Two of three are met and one is short by one, so this fails if completion needs only some of
    // the targets.
    B::pumpkin = 2;
    // Long enough for many passes, so a late completion would be caught too.
    seconds(2);
    EXPECT_FALSE(gh->completed());
    EXPECT_THAT(labels(), testing::ElementsAre("Plant 3/3", "Pumpkin 2/3", "GiftBox 3/3"));
}

TEST_F(ObjectivesTest, CompletingPassShowsFullCountsAndTheNextShowsThemCleared) {
    lm->plantcount = lm->pumpkincount = lm->giftcount = 3;
    B::plant = B::gift = 3;
    B::pumpkin = 2;
    lm->boxcount = 4;
    B::box = 2;  // not one of this level's kinds
    // The first pass sees 2 of 3 pumpkins. The third is added between passes, so the next one,
    // before 0.25 s, is the completing pass.
    seconds(0.15);
    B::pumpkin = 3;
    seconds(0.1);
    EXPECT_TRUE(gh->completed());
    EXPECT_THAT(labels(), testing::ElementsAre("Plant 3/3", "Pumpkin 3/3", "GiftBox 3/3"));
    // The labels still read 3/3 while the counters are already 0: the pass writes the text before
    // it clears.
    EXPECT_EQ(B::plant + B::pumpkin + B::gift, 0);
    EXPECT_EQ(B::box, 2) << "other kinds keep their counts";
    seconds(0.1);
    EXPECT_THAT(labels(), testing::ElementsAre("Plant 0/3", "Pumpkin 0/3", "GiftBox 0/3"));
    seconds(2);
    const auto events = logged_events(*engine);
    // With the counts back at 0 of 3, two more seconds of passes must not log the event again.
    EXPECT_EQ(std::count(events.begin(), events.end(), "chapter_house_levelcomplete1"), 1)
        << "no second completion";
}

TEST_F(ObjectivesTest, OtherKindsNeitherShowNorCount) {
    lm->plantcount = lm->pumpkincount = lm->giftcount = 1;
    lm->barrelcount = 2;
    // Three barrels are scored against a target of 2, so the third must leave the counter alone.
    for (int i = 0; i < 3; ++i) {
        eng::Object* o = scene().create("Barrel");
        auto* s = o->add<ScoreOfBreakingObject>();
        s->name = "Barrel";
        s->ShowBreakingObjectScore();
    }
    EXPECT_EQ(B::barrel, 2) << "only up to its target";
    seconds(1.5);
    EXPECT_FALSE(gh->completed());
    for (const std::string& l : labels()) EXPECT_EQ(l.find("Barrel"), std::string::npos);
}

TEST_F(ObjectivesTest, HealthRunningOutInTheCompletingPassStartsBoth) {
    lm->plantcount = lm->pumpkincount = lm->giftcount = 1;
    gh->playerHealth = 0.01f;
    gh->decreasePerMinute = 60;
    // All three counts already meet their targets while health is almost gone, so neither ending
    // may suppress the other.
    B::plant = B::pumpkin = B::gift = 1;
    seconds(1.3);
    EXPECT_TRUE(gh->completed());
    EXPECT_TRUE(gh->has_failed());
    EXPECT_TRUE(complete_shown());
    EXPECT_TRUE(gh->Levelfailed->active_self());
    // A superset match ignores the order of the two events and whatever else was logged.
    EXPECT_THAT(logged_events(*engine), testing::IsSupersetOf({"chapter_house_levelcomplete1",
                                                               "chapter_house_levelfailed1"}));
}

class JoylandThree : public ObjectivesTest {
  protected:
    JoylandThree() {
        stored_chapter = 1;
        stored_level = 3;
    }
};

TEST_F(JoylandThree, CompletionClearsTheDeerToo) {
    lm->pumpkincount = lm->crystalcount = lm->boxcount = 1;
    // Deer is not in this level's row. Its 2 of 3 must not hold completion back, yet the count is
    // cleared, unlike the box count in the house level above.
    lm->deercount = 3;
    B::pumpkin = B::crystal = B::box = 1;
    B::deer = 2;
    seconds(0.15);
    EXPECT_TRUE(gh->completed());
    EXPECT_EQ(B::deer, 0);
}

class NoRow : public ObjectivesTest {
  protected:
    // The table has rows for chapters 0 and 1 only, so the lookup for 7 finds none.
    NoRow() { stored_chapter = 7; }
};

TEST_F(NoRow, AChapterWithoutARowWritesNoLabelAndNeverCompletes) {
    // A marker text: any write to the label, even of an empty string, would replace it.
    gh->obj1text->text = "untouched";
    seconds(2);
    EXPECT_EQ(gh->obj1text->text, "untouched");
    EXPECT_FALSE(gh->completed());
}

}  // namespace
