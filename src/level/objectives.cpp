/*
 * Maps a chapter and level to three objective kinds and compares their counts with the level's
 * targets. Each kind points at a global counter and a Level_Manger field, so one loop serves every
 * row. objective_step relies on show_objectives for both the labels and the verdict; on the first
 * success it clears the row's counters, sets completecheck and starts the controller's complete()
 * routine.
 */
#include "level/objectives.h"

#include "level/broken_counters.h"
#include "level/gameplay_handler.h"
#include "level/level_manger.h"
#include "level/level_stars.h"

using B = BrokenCounters;
using L = Level_Manger;

namespace {

const ObjectiveKind Plant{"Plant ", &B::plant, &L::plantcount};
const ObjectiveKind GiftBox{"GiftBox ", &B::gift, &L::giftcount};
const ObjectiveKind Pumpkin{"Pumpkin ", &B::pumpkin, &L::pumpkincount};
const ObjectiveKind WaterMelon{"WaterMelon ", &B::watermelon, &L::watermeloncount};
const ObjectiveKind Barrel{"Barrel ", &B::barrel, &L::barrelcount};
const ObjectiveKind Vassel{"Vassel ", &B::vasel, &L::vasselcount};
const ObjectiveKind WoodenBox{"WoodenBox ", &B::box, &L::boxcount};
const ObjectiveKind RubikCube{"RubikCube ", &B::cube, &L::rubiakcount};
const ObjectiveKind Helicopter{"Helicopter ", &B::helicopter, &L::helicoptercount};
const ObjectiveKind DeerToy{"DeerToy ", &B::deer, &L::deercount};
// Shares its counter and target with the next kind and differs only in the label: level 3 of
// chapter 1 uses this one, level 4 the other.
const ObjectiveKind Crsytal{"Crsytal ", &B::crystal, &L::crystalcount};
const ObjectiveKind Crystal{"Crystal ", &B::crystal, &L::crystalcount};

// [chapter][level - 1] -> obj1text, obj2text, obj3text
const ObjectiveKind kTable[2][5][3] = {
    {
        {Plant, Pumpkin, GiftBox},
        {Plant, WaterMelon, GiftBox},
        {Barrel, WaterMelon, Pumpkin},
        {Vassel, WoodenBox, RubikCube},
        {Plant, WoodenBox, Pumpkin},
    },
    {
        {Plant, Pumpkin, Helicopter},
        {Plant, DeerToy, Barrel},
        {Pumpkin, Crsytal, WoodenBox},
        {Barrel, Pumpkin, Crystal},
        {Plant, WoodenBox, Barrel},
    },
};

}  // namespace

const ObjectiveKind* objectives_of(int chapter, int level) {
    // These bounds are the dimensions of kTable, so a new chapter or level has to change both.
    if (chapter < 0 || chapter > 1 || level < 1 || level > 5) return nullptr;
    return kTable[chapter][level - 1];
}

bool show_objectives(Gameplay_Handler& gh) {
    const auto [chapter, level] = gh.playing();
    const ObjectiveKind* row = objectives_of(chapter, level);
    // Without a row or level data the answer is false, so completion cannot start with no targets
    // to meet.
    if (!row || !Level_Manger::instance) return false;
    const L& lm = *Level_Manger::instance;
    eng::Text* labels[3] = {gh.obj1text.get(), gh.obj2text.get(), gh.obj3text.get()};
    // Once complete the rows keep the counts that completed it, and under an
    // end panel what they showed: the counters are cleared underneath.
    const bool draw = !gh.completed() && !gh.panel_shown();
    bool all_met = true;
    for (int i = 0; i < 3; ++i) {
        const int count = *row[i].counter;
        const int target = lm.*row[i].target;
        // A missing label skips only the text; its objective still counts below.
        if (draw && labels[i])
            labels[i]->text = row[i].prefix + std::to_string(count) + "/" + std::to_string(target);
        all_met = all_met && count == target;
    }
    return all_met;
}

void objective_step(Gameplay_Handler& gh) {
    const bool all_met = show_objectives(gh);
    if (all_met && !gh.completecheck) {
        const auto [chapter, level] = gh.playing();
        const ObjectiveKind* row = objectives_of(chapter, level);
        // Cleared counts would show as "0/3" on the next pass; completecheck, set in this same
        // pass, stops that redraw.
        for (int i = 0; i < 3; ++i) *row[i].counter = 0;
        // DeerToy is not in this level's row, so the loop above does not reach its counter.
        if (chapter == 1 && level == 3) B::deer = 0;
        gh.completecheck = true;
        // Ends the run's timing here, because complete() waits a second before its panel and that
        // second must not count.
        if (LevelStars* stars = LevelStars::playing()) stars->objectives_met();
        gh.start_routine(gh.complete());
    }
}
