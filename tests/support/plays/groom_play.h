// Runner script pieces that dress the groom (level 3) from the level's own places: each of
// his categories opened from its slot, its first item chosen, the panel closed again.
//
//     runGame(startLevelFromTitle(3) + dressTheGroom() + tapAt(tallButton(MenDressup::kChrome.next)));
#pragma once

#include "script_text.h"

#include "levels/men_dressup.h"

#include <string>

// Categories `first` to `last` (1 to 3), first item of each; all three dress him. Unless
// `closeLast`, the last category's panel stays open, as a player may leave it.
inline std::string dressTheGroom(int first = 1, int last = MenDressup::kCategories, bool closeLast = true) {
    std::string script;
    for (int c = first; c <= last; ++c) {
        script += tapAt(MenDressup::kSlots.at(static_cast<size_t>(c - 1))) + waitFor(1.1f) + tapAt(MenDressup::kSlots[0]) +
                  waitFor(0.5f);
        if (c < last || closeLast) script += tapAt(MenDressup::kClose.position) + waitFor(0.6f);
    }
    return script;
}
