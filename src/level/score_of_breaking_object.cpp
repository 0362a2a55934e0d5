/*
 * Turns one break or pickup into counter changes, score and popup lines. `ShowBreakingObjectScore`
 * updates the combo run first, then the matching counter, and only then picks praise, so the
 * praise sees the new count. The counters are shared with the objective step, which compares them
 * with the same targets.
 */
#include "level/score_of_breaking_object.h"

#include "level/gameplay_handler.h"
#include "level/level_manger.h"
#include "level/popup.h"

using B = BrokenCounters;
using L = Level_Manger;

namespace {

const BreakableKind kKinds[] = {
    {"plant", &B::plant, &L::plantcount, "Plant Remaining "},
    {"Rubik Cube", &B::cube, &L::rubiakcount, "RubikCube Remaining "},
    {"Gift_Box", &B::gift, &L::giftcount, "Gift_Box  Remaining "},
    {"Vassel", &B::vasel, &L::vasselcount, "Vassel  Remaining "},
    {"Box", &B::box, &L::boxcount, "Box  Remaining "},
    {"WaterMelon", &B::watermelon, &L::watermeloncount, "WaterMelon  Remaining "},
    {"Deer", &B::deer, &L::deercount, "Deer  Remaining "},
    {"Pumpkin", &B::pumpkin, &L::pumpkincount, "Pumpkin  Remaining "},
    {"Helicopter", &B::helicopter, &L::helicoptercount, "Helicopter  Remaining "},
    {"Barrel", &B::barrel, &L::barrelcount, "Barrel  Remaining "},
    {"Crystal", &B::crystal, &L::crystalcount, "Crystal  Remaining "},
};

// The praise tests look at the counters in this order.
int* const kPraiseOrder[] = {&B::plant,      &B::cube,       &B::gift,   &B::vasel,
                             &B::box,        &B::watermelon, &B::deer,   &B::pumpkin,
                             &B::helicopter, &B::barrel,     &B::crystal};

// The lowest run (1 to 4) that some counter is at, as a word; null for none.
const char* praise_word() {
    static const char* const kWords[] = {"WELL DONE", "AWESOME", "kEEP IT UP", "NASTY KITTEN"};
    // The outer loop runs over the values, so the lowest wins whatever the counter order: plant at
    // 3 and gift at 1 gives "WELL DONE". Counters at 0 or above 4 are ignored.
    for (int n = 1; n <= 4; ++n)
        for (int* counter : kPraiseOrder)
            if (*counter == n) return kWords[n - 1];
    return nullptr;
}

}  // namespace

const BreakableKind* breakable_kinds(size_t& count) {
    count = std::size(kKinds);
    return kKinds;
}

const BreakableKind* breakable_kind(const std::string& name) {
    for (const BreakableKind& k : kKinds)
        if (name == k.name) return &k;
    return nullptr;
}

void ScoreOfBreakingObject::ShowBreakingObjectScore() {
    Gameplay_Handler& gh = *Gameplay_Handler::_instance;

    // The run spans separate objects of one name: plant, plant, Box counts 1, 2, 1.
    if (name == PreviousNameofBreakingObject) {
        ++sameObjectBreakingCount;
    } else {
        PreviousNameofBreakingObject = name;
        sameObjectBreakingCount = 1;
    }

    const L& lm = *Level_Manger::instance;
    for (const BreakableKind& k : kKinds) {
        const int target = lm.*k.target;
        // A full counter stays at its target, which the objective step's equality test relies on.
        // A kind with target 0 never counts.
        if (name != k.name || *k.counter >= target) continue;
        // With a target of 5, going from 3 to 4 shows "Plant Remaining 1".
        ++*k.counter;
        // The last one of a kind leaves the remaining line as it was.
        if (*k.counter != target)
            show_popup(*gh.remain_text, k.remaining_prefix + std::to_string(target - *k.counter));
        break;
    }

    // Praise depends on all the counters, not just this object's, so a break that moved none can
    // still show a word.
    if (name != "Coin" && name != "Bone")
        if (const char* word = praise_word()) show_popup(*gh.prase_text, word);

    // The score is added even when no counter moved, as for coins, bones and kinds already at
    // their target.
    gh.scoreCount += score;
    show_popup(*gh.ComboScore, name + " x" + std::to_string(sameObjectBreakingCount) + "  +" +
                                   std::to_string(score));
}
