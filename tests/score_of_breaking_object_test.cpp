// Scoring a break or a pickup: the combo run, the kind counters and their
// remaining line, the praise word, the level score and the combo line.
#include "level/score_of_breaking_object.h"

#include <gmock/gmock.h>

#include "support/mini_level.h"

namespace {

using B = BrokenCounters;

// Tests set the targets on lm and any starting counters in B first, call break_one, then read the
// outcome from the labels and total on gh. The counters and the previous name are statics, so they
// belong to no single component.
class ScoreTest : public MiniLevel {
  protected:
    // These are assigned after MiniLevel's own constructor has run and before gtest calls SetUp,
    // so the base can act on them from SetUp onwards.
    ScoreTest() {
        with_dog = false;
        stored_chapter = 9;
    }

    // A scoring component on its own, as a breakable, coin or bone carries it.
    int break_one(const std::string& name, int score = 10) {
        // Each call makes a new object and component, so a run that grows over several calls
        // cannot be kept in the component itself.
        eng::Object* o = scene().create("Scored");
        auto* s = o->add<ScoreOfBreakingObject>();
        s->name = name;
        s->score = score;
        s->ShowBreakingObjectScore();
        // This is the total so far, not the points of this break: three calls at 7 end at 21.
        return gh->scoreCount;
    }
    // The play count tells a line that was shown again with the same text from one left untouched.
    // The label's object must carry an Animator with at least one layer, as neither is checked
    // here.
    int pops(eng::Text* label) { return label->object()->get<eng::Animator>()->layers[0].plays; }
};

TEST_F(ScoreTest, FirstScoredObjectStartsARunOfOne) {
    // "null" is the text that stands for no previous object. The name is a static, so this line
    // also fails if an earlier test's name is still there.
    EXPECT_EQ(B::PreviousNameofBreakingObject, "null");
    break_one("Box", 15);
    EXPECT_EQ(gh->ComboScore->text, "Box x1  +15");
    EXPECT_EQ(gh->scoreCount, 15);
    EXPECT_EQ(pops(gh->ComboScore.get()), 1);
}

TEST_F(ScoreTest, RunsCountOnlyUnbrokenSameNames) {
    std::vector<std::string> lines;
    // The last plant reads x1, not x3, because the Pumpkin between ended the run.
    for (const char* n : {"plant", "plant", "Pumpkin", "plant"}) {
        break_one(n);
        lines.push_back(gh->ComboScore->text);
    }
    EXPECT_THAT(lines, testing::ElementsAre("plant x1  +10", "plant x2  +10", "Pumpkin x1  +10",
                                            "plant x1  +10"));
}

TEST_F(ScoreTest, NameThatIsNotAKindStillScoresButMovesNothing) {
    // With targets of 5 in place, a counter that stays at 0 can be put down to the name: matching
    // is by exact case, and the kinds are "plant" and "WaterMelon".
    lm->plantcount = lm->watermeloncount = 5;
    gh->remain_text->text = "before";
    for (const char* n : {"Plant", "watermelon", "Lamp"}) break_one(n, 7);
    EXPECT_EQ(B::plant, 0);
    EXPECT_EQ(B::watermelon, 0);
    EXPECT_EQ(gh->scoreCount, 21);
    EXPECT_EQ(gh->ComboScore->text, "Lamp x1  +7");
    EXPECT_EQ(gh->remain_text->text, "before");
}

// Every kind: its counter, and its remaining line's exact wording.
struct KindCase {
    const char* name;
    int* counter;
    // A pointer to member, because the cases are built before there is a level to point into; the
    // counter is static, so a plain pointer does for it.
    int Level_Manger::*target;
    const char* remaining;
};
class KindTest : public ScoreTest, public testing::WithParamInterface<KindCase> {};

TEST_P(KindTest, BreakingOneRaisesItsCounterAndShowsWhatRemains) {
    const KindCase& k = GetParam();
    // One break against a target of 3 leaves 3 - 1 = 2, the number every case's line ends in.
    lm->*k.target = 3;
    break_one(k.name);
    EXPECT_EQ(*k.counter, 1);
    EXPECT_EQ(gh->remain_text->text, k.remaining);
    EXPECT_EQ(pops(gh->remain_text.get()), 1);
    // Comparing addresses leaves out the case's own counter, so a break that also raised another
    // kind gives a sum other than 0. A new kind has to be added to this list as well as to the
    // cases.
    int others = 0;
    for (int* c : {&B::plant, &B::cube, &B::vasel, &B::gift, &B::watermelon, &B::box, &B::barrel,
                   &B::crystal, &B::deer, &B::helicopter, &B::pumpkin})
        others += c != k.counter ? *c : 0;
    EXPECT_EQ(others, 0);
}

// The wording differs by kind and is matched exactly: the plant and cube lines have one space
// before "Remaining", the others two, and the object "Rubik Cube" is shown as "RubikCube".
INSTANTIATE_TEST_SUITE_P(
    AllKinds, KindTest,
    testing::Values(
        KindCase{"plant", &B::plant, &Level_Manger::plantcount, "Plant Remaining 2"},
        KindCase{"Rubik Cube", &B::cube, &Level_Manger::rubiakcount, "RubikCube Remaining 2"},
        KindCase{"Gift_Box", &B::gift, &Level_Manger::giftcount, "Gift_Box  Remaining 2"},
        KindCase{"Vassel", &B::vasel, &Level_Manger::vasselcount, "Vassel  Remaining 2"},
        KindCase{"Box", &B::box, &Level_Manger::boxcount, "Box  Remaining 2"},
        KindCase{"WaterMelon", &B::watermelon, &Level_Manger::watermeloncount,
                 "WaterMelon  Remaining 2"},
        KindCase{"Deer", &B::deer, &Level_Manger::deercount, "Deer  Remaining 2"},
        KindCase{"Pumpkin", &B::pumpkin, &Level_Manger::pumpkincount, "Pumpkin  Remaining 2"},
        KindCase{"Helicopter", &B::helicopter, &Level_Manger::helicoptercount,
                 "Helicopter  Remaining 2"},
        KindCase{"Barrel", &B::barrel, &Level_Manger::barrelcount, "Barrel  Remaining 2"},
        KindCase{"Crystal", &B::crystal, &Level_Manger::crystalcount, "Crystal  Remaining 2"}),
    [](const auto& tp) { return test_name(tp.param.name); });

TEST_F(ScoreTest, LastOfAKindLeavesTheRemainingLineAsItWas) {
    // The first break leaves 2 - 1 = 1 and shows it. The second leaves 0, for which no line is
    // shown, so the label keeps its text and its popup has played once.
    lm->giftcount = 2;
    break_one("Gift_Box");
    EXPECT_EQ(gh->remain_text->text, "Gift_Box  Remaining 1");
    break_one("Gift_Box");
    EXPECT_EQ(B::gift, 2);
    EXPECT_EQ(gh->remain_text->text, "Gift_Box  Remaining 1");
    EXPECT_EQ(pops(gh->remain_text.get()), 1);
}

TEST_F(ScoreTest, KindAlreadyAtItsTargetScoresWithoutCounting) {
    lm->boxcount = 1;
    break_one("Box");
    gh->remain_text->text = "before";
    // Clearing the word left by the first break makes sure that the one read below comes from the
    // second.
    gh->prase_text->text = "";
    break_one("Box", 10);
    EXPECT_EQ(B::box, 1);
    EXPECT_EQ(gh->scoreCount, 20);
    EXPECT_EQ(gh->remain_text->text, "before");
    EXPECT_EQ(gh->ComboScore->text, "Box x2  +10");
    EXPECT_EQ(gh->prase_text->text, "WELL DONE");  // the box counter is still at 1
}

TEST_F(ScoreTest, KindWithNoTargetNeverCounts) {
    break_one("Barrel");
    EXPECT_EQ(B::barrel, 0);
}

// The praise word comes from all eleven counters: the lowest of 1 to 4 that
// any of them is at.
struct PraiseCase {
    const char* what;
    std::vector<std::pair<int*, int>> counters;  // set before the break
    const char* broken;                          // a kind with no target: moves nothing
    const char* word;                            // null: no praise shown
};
class PraiseTest : public ScoreTest, public testing::WithParamInterface<PraiseCase> {};

TEST_P(PraiseTest, PicksTheWordFromTheLowestRun) {
    const PraiseCase& c = GetParam();
    // The counters are written directly, so a case can start from any mix without breaking objects
    // to get there.
    for (auto [counter, v] : c.counters) *counter = v;
    // "old" marks a label that was not written to, which is what a case with a null word expects.
    gh->prase_text->text = "old";
    break_one(c.broken);
    EXPECT_EQ(gh->prase_text->text, c.word ? c.word : "old");
    EXPECT_EQ(pops(gh->prase_text.get()), c.word ? 1 : 0);
}

// Counters at 0 are passed over, or LowestAtOne would find no word among its nine zeros; those
// above 4 are passed over too, as plant at 7 shows. Coin and Bone give no word even with plant at
// 1, where another name would.
INSTANTIATE_TEST_SUITE_P(
    Words, PraiseTest,
    testing::Values(PraiseCase{"LowestAtOne", {{&B::plant, 1}, {&B::box, 3}}, "Box", "WELL DONE"},
                    PraiseCase{"LowestAtTwo", {{&B::crystal, 2}, {&B::deer, 4}}, "Lamp", "AWESOME"},
                    PraiseCase{"LowestAtThree", {{&B::helicopter, 3}}, "Lamp", "kEEP IT UP"},
                    PraiseCase{
                        "LowestAtFour", {{&B::barrel, 4}, {&B::plant, 7}}, "Lamp", "NASTY KITTEN"},
                    PraiseCase{"AllAboveFour", {{&B::plant, 5}, {&B::cube, 9}}, "Lamp", nullptr},
                    PraiseCase{"AllAtZero", {}, "Lamp", nullptr},
                    PraiseCase{"ACoin", {{&B::plant, 1}}, "Coin", nullptr},
                    PraiseCase{"ABone", {{&B::plant, 1}}, "Bone", nullptr}),
    [](const auto& tp) { return std::string(tp.param.what); });

TEST_F(ScoreTest, FourthBoxWithAPlantAtOneIsWellDone) {
    lm->boxcount = 5;
    lm->plantcount = 5;
    // The break takes box from 3 to 4, which alone would give "NASTY KITTEN"; plant at 1 is lower
    // and decides the word.
    B::plant = 1;
    B::box = 3;
    break_one("Box");
    EXPECT_EQ(B::box, 4);
    EXPECT_EQ(gh->prase_text->text, "WELL DONE");
}

TEST_F(ScoreTest, CoinAndBoneScoreAndShowTheirLine) {
    break_one("Coin", 5);
    EXPECT_EQ(gh->ComboScore->text, "Coin x1  +5");
    break_one("Bone", 25);
    EXPECT_EQ(gh->ComboScore->text, "Bone x1  +25");
    EXPECT_EQ(gh->scoreCount, 30);
}

TEST_F(ScoreTest, RunCarriesOverWhenTheCountersAreCleared) {
    break_one("plant");
    // Clearing resets the kind counters but not the previous name or the length of the run, so the
    // next plant is x2.
    B::clear_all();  // what a new level's controller does
    break_one("plant");
    EXPECT_EQ(gh->ComboScore->text, "plant x2  +10");
}

TEST_F(ScoreTest, PopupRestartsFromItsStartEachTime) {
    break_one("plant");
    // Half a second takes the popup past 0.3 of its length, so the 0 read after the second break
    // can come only from a restart.
    seconds(0.5);
    eng::Animator* a = gh->ComboScore->object()->get<eng::Animator>();
    EXPECT_GT(a->normalized_time(), 0.3f);
    break_one("plant");
    EXPECT_EQ(a->state(), "ComboScoreAnim");
    EXPECT_FLOAT_EQ(a->normalized_time(), 0.0f);
}

}  // namespace
