// Runner script pieces that play the celebration levels from their own data: shared by the
// procession's, the rituals' and the stage programme's suites and the road through them.
// Each piece starts once the level takes touches and ends once what it started has settled.
//
//     runLevel(&GhodiView::createScene, waitFor(2.1f) + events_play::playProcession());
#pragma once

#include "game_run.h"
#include "script_text.h"

#include "levels/ghodi_view.h"
#include "levels/stage_program.h"
#include "levels/wedding_view.h"

#include <string>
#include <vector>

namespace events_play {

// ---- the procession ----------------------------------------------------------------------
// Rocket 1 launched; its firework fades and the two tools slide in.
inline std::string processionToolsIn() { return tapAt(GhodiView::kRocketTargets[0]) + waitFor(5.1f); }
// The tools in, then both used: the procession is complete.
inline std::string playProcession() {
    return processionToolsIn() + tapAt(GhodiView::kFlowerToolPlace) + tapAt(GhodiView::kMoneyToolPlace) +
           waitFor(0.5f);
}

// ---- the rituals -------------------------------------------------------------------------
// Where the current ritual's tool stands on the panel.
inline const kite::Vec2 kRitualTool = kite::Vec2{384, -kTallOffset} + WeddingView::kToolOnPanel;

// From the current tool to `to`, through a point on the way.
inline std::string dragPath(kite::Vec2 to) { return testing_support::pathScript({kRitualTool, (kRitualTool + to) * 0.5f, to}); }
// The same, then the panel's slide.
inline std::string dragTo(kite::Vec2 to) { return dragPath(to) + waitFor(1.1f); }

// The tika stroke: up the parting from below its lowest point to `top`.
inline std::string rubUpTo(float top) {
    std::vector<kite::Vec2> stroke{{389, 700}};
    for (float y = 710; y < top; y += 10) stroke.push_back({389, y});
    stroke.push_back({389, top});
    return testing_support::pathScript(stroke);
}

// The rituals from `from` up to (not including) ritual `upTo` (1 to 7), each finished,
// played once the rituals before `from` are; 7: up to the last, and the level is over.
inline std::string ritualSteps(int upTo, int from = 1) {
    using W = WeddingView;
    const std::string steps[] = {
        dragTo(W::kItem1aPlace) + dragTo(W::kItem1bPlace),
        dragTo(W::kItem2Place),
        tapAt(kRitualTool) + waitFor(3.4f),
        tapAt(kRitualTool) + rubUpTo(830) + waitFor(1.1f),
        dragTo(W::kItem5Place),
        tapAt(kRitualTool) + waitFor(3.4f),
    };
    std::string script;
    for (int r = from; r < upTo; ++r) script += steps[r - 1];
    return script;
}

// ---- the stage programme -----------------------------------------------------------------
// The two showers: flowers, then crackers.
inline std::string stageShowers() { return tapAt(StageProgram::kFlowerToolPlace) + tapAt(StageProgram::kCrackersToolPlace); }
// After the showers: the camera brought in and used, the first garland.
inline std::string stagePhotoAndFirstGarland() {
    using S = StageProgram;
    return tapAt(S::kCameraToolPlace) + waitFor(1.1f) + tapAt(S::kCameraTarget) + waitFor(3.1f) +
           tapAt(S::kGarlandToolPlaces[0]);
}
// Every tool but the second garland.
inline std::string stageAllButGarland2() { return stageShowers() + stagePhotoAndFirstGarland(); }
// The last tool, the second garland: the stage programme is complete.
inline std::string stageLastGarland() { return tapAt(StageProgram::kGarlandToolPlaces[1]) + waitFor(1.1f); }
// All five tools used.
inline std::string stageEveryTool() { return stageAllButGarland2() + stageLastGarland(); }

} // namespace events_play
