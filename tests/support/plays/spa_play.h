// Test helper for the face spa: script pieces that turn pages and drag tools to where their
// working part lands on a target, and readers for the panel's icons in a dump. Places come
// from the spa's own data and the art pack's picture sizes; the scene runs on the tall
// profile, as the levels tests do.
#pragma once

#include "game_run.h"
#include "script_text.h"
#include "levels/spa_data.h"

#include <ostream>
#include <string>
#include <vector>

using namespace testing_support;
using spa::SpaTool;

namespace spa {
// Tools in failure messages, by their number in the panel's order.
inline std::ostream& operator<<(std::ostream& out, SpaTool tool) { return out << "tool " << static_cast<int>(tool); }
} // namespace spa

namespace spa_play {

inline const std::string kReady = "wait 2.1\n";   // past the registration delay

GameRun play(const std::string& script);

// The page arrows, each tap followed by the page's input hold.
std::string forward(int times = 1);
std::string back(int times = 1);
// From page 0 to `page` with the forward arrow.
std::string toPage(int page);

// A point of the panel's own space in the scene layer's space.
kite::Vec2 panelPoint(kite::Vec2 inPanel);
kite::Vec2 iconPoint(SpaTool tool);

// The finger position that puts the tool's working part (a brush's stamp, a shower's
// spray, a towel's cloth, a picker's tip, the centre of any other tool) on `target`.
kite::Vec2 fingerFor(SpaTool tool, kite::Vec2 target);

// down on the tool's icon, a move to each finger position that brings the tool's working
// part onto each target, then up at the last; `seconds` of waiting after the up.
std::string drag(SpaTool tool, const std::vector<kite::Vec2>& targets, float seconds = 1.1f);
// The same without the up: the finger stays down on the last target.
std::string dragAndHold(SpaTool tool, const std::vector<kite::Vec2>& targets);

// Targets that sweep the working part over every drop, in index order, with a few
// points between neighbours so that each stroke covers its way.
std::vector<kite::Vec2> overEveryDrop();

// Plays page `page`'s tools in their order of use, each to its finish.
std::string finishPage(int page);

// The panel's icon of `tool` in a dump (by picture and place in the panel).
const DumpNode& iconIn(const Dump& dump, SpaTool tool);
// The tools whose icons are shown (scale above 0) in a dump.
std::vector<SpaTool> shownTools(const Dump& dump);

} // namespace spa_play
