// The hint hand over the levels: after a rest with no touch it points at what moves the
// level on, at the start and after each phase; a touch sends it away and the next rest
// brings it back; it leaves the dumps alone.
#include "plays/haldi_play.h"
#include "hint_check.h"

#include "common/dressup_level.h"
#include "common/game_common.h"
#include "levels/dressup_view.h"
#include "levels/ghodi_view.h"
#include "levels/haldi.h"
#include "levels/makeup_view.h"
#include "levels/men_dressup.h"
#include "levels/men_haldi.h"
#include "levels/spa_view.h"
#include "levels/stage_program.h"
#include "levels/wedding_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace testing_support;

namespace {

// Past a rest: the hand has come and arrived.
const std::string kRested = waitFor(HintHand::kRestSeconds + 1.0f);
// Past a level's registration and a rest.
const std::string kStartRested = waitFor(2.0f) + kRested;

template <class Level>
const Level& as(const kite::Node& layer) {
    return dynamic_cast<const Level&>(layer);
}

const kite::Node* category(const kite::Node& layer, int c) {
    return as<DressupLevel>(layer).panels().categoryButton(c);
}
const kite::Node* thumbnail(const kite::Node& layer, int c, int item) {
    return as<DressupLevel>(layer).panels().thumbnail(c, item);
}
const kite::Node* nextButton(const kite::Node& layer) { return as<LevelFrame>(layer).nextButton(); }

struct Phase {
    std::string script;                                        // played before the rest
    std::function<const kite::Node*(const kite::Node&)> hinted;   // where the hand points then
};

struct HintRow {
    const char* name;
    SceneMaker maker;
    std::vector<Phase> phases;
};

void PrintTo(const HintRow& row, std::ostream* out) { *out << row.name; }

class LevelHints : public ::testing::TestWithParam<HintRow> {};

TEST_P(LevelHints, PointAtTheNextMoveAfterEachRest) {
    const HintRow& row = GetParam();
    LevelSession level(row.maker);
    for (size_t i = 0; i < row.phases.size(); ++i) {
        const Phase& phase = row.phases[i];
        level.play(phase.script + kRested);
        EXPECT_EQ(hintedNode(level), phase.hinted(*level.layer())) << row.name << ", phase " << i;
    }
}

const kite::Vec2 kSlot1 = MenDressup::kSlots[0];

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelHints,
    ::testing::Values(
        HintRow{"MenHaldi", &MenHaldi::createScene,
                {{waitFor(2.0f), [](const kite::Node& l) { return as<HaldiCeremony>(l).bowl(); }}}},
        HintRow{"Haldi", &Haldi::createScene,
                {{waitFor(2.0f), [](const kite::Node& l) { return as<HaldiCeremony>(l).bowl(); }},
                 {pathScript(haldiStroke(Haldi::kLook)), nextButton}}},
        HintRow{"MenDressup", &MenDressup::createScene,
                {{waitFor(2.0f), [](const kite::Node& l) { return category(l, 1); }},
                 {tapAt(kSlot1) + waitFor(1.1f), [](const kite::Node& l) { return thumbnail(l, 1, 1); }},
                 {tapAt(kSlot1) + waitFor(0.5f),
                  [](const kite::Node& l) { return as<DressupLevel>(l).panels().closeButton(); }},
                 {tapAt(MenDressup::kClose.position) + waitFor(0.6f), [](const kite::Node& l) { return category(l, 2); }}}},
        HintRow{"SpaView", &SpaView::createScene,
                {{waitFor(SpaView::kValues.registrationDelay), [](const kite::Node& l) { return as<SpaView>(l).icon(spa::SpaTool::FirstMaskBrush); }}}},
        HintRow{"MakeupView", &MakeupView::createScene,
                {{waitFor(MakeupView::kValues.registrationDelay), [](const kite::Node& l) { return category(l, 1); }}}},
        HintRow{"DressupView", &DressupView::createScene,
                {{waitFor(DressupView::kValues.registrationDelay), [](const kite::Node& l) { return category(l, 1); }}}},
        HintRow{"GhodiView", &GhodiView::createScene,
                {{waitFor(2.0f), [](const kite::Node& l) { return as<GhodiView>(l).rocket(1); }},
                 {tapAt(GhodiView::kRocketTargets[0]) + waitFor(0.1f) + tapAt(GhodiView::kRocketTargets[1]) + waitFor(5.5f),
                  [](const kite::Node& l) { return as<GhodiView>(l).flowerTool(); }}}},
        HintRow{"WeddingView", &WeddingView::createScene,
                {{waitFor(2.0f), [](const kite::Node& l) { return as<WeddingView>(l).tool(RitualTool::Diyas); }}}},
        HintRow{"StageProgram", &StageProgram::createScene,
                {{waitFor(2.0f), [](const kite::Node& l) { return as<StageProgram>(l).flowerTool(); }}}}),
    [](const auto& test) { return std::string(test.param.name); });

// The hand's box in the screen's space, at the point it taps.
kite::Rect screenBox(const kite::Sprite& hand) {
    const kite::Rect box = hand.boundingBox();
    const kite::Vec2 a = hand.parent()->toWorldSpace({box.minX(), box.minY()});
    const kite::Vec2 b = hand.parent()->toWorldSpace({box.minX() + box.size.width, box.minY() + box.size.height});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

struct EdgeRow {
    const char* name;
    SceneMaker maker;
    std::string script;   // played before the rest; the hand then points near an edge
};

void PrintTo(const EdgeRow& row, std::ostream* out) { *out << row.name; }

class HandNearTheEdge : public ::testing::TestWithParam<EdgeRow> {};

// Pointing at what stands by the screen's left or right edge, the hand shows whole: turned
// with its wide side toward the middle, its tip far enough in for the narrow side.
TEST_P(HandNearTheEdge, ShowsWholeInsideTheScreen) {
    const EdgeRow& row = GetParam();
    LevelSession level(row.maker);
    level.play(row.script + kRested);
    ASSERT_NE(hintedNode(level), nullptr) << row.name;
    const kite::Rect box = screenBox(*as<LevelFrame>(*level.layer()).hint().sprite());
    constexpr float kRounding = 0.5f;
    EXPECT_GE(box.minX(), -kRounding) << row.name << ": the hand is cut by the left edge";
    EXPECT_LE(box.minX() + box.size.width, designSize().width + kRounding)
        << row.name << ": the hand is cut by the right edge";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, HandNearTheEdge,
    ::testing::Values(
        EdgeRow{"HaldiNextButton", &Haldi::createScene, waitFor(2.0f) + pathScript(haldiStroke(Haldi::kLook))},
        EdgeRow{"StageFlowerTool", &StageProgram::createScene, waitFor(2.0f)},
        EdgeRow{"DressupFirstCategory", &DressupView::createScene, waitFor(DressupView::kValues.registrationDelay)}),
    [](const auto& test) { return std::string(test.param.name); });

// A touch sends the hand away at once; it comes back only after a whole rest.
TEST(HintHand, GoesAtATouchAndComesBackAfterTheNextRest) {
    LevelSession level(&MenHaldi::createScene);
    level.play(kStartRested);
    ASSERT_NE(hintedNode(level), nullptr);
    level.play(tapAt({40, 40}));
    EXPECT_EQ(hintedNode(level), nullptr);
    level.play(waitFor(HintHand::kRestSeconds - 0.5f));
    EXPECT_EQ(hintedNode(level), nullptr) << "back before the rest is over";
    level.play(waitFor(1.5f));
    EXPECT_NE(hintedNode(level), nullptr);
}

// The hand is silent and unlisted: a rested level traces the same as before the hand, with
// no line of its own and no node in the dump.
TEST(HintHand, LeavesTheTraceAndTheDumpAlone) {
    const GameRun run = runLevel(&Haldi::createScene, kStartRested + "dump\n");
    EXPECT_EQ(run.count("node", HintHand::kPicture), 0);
    EXPECT_EQ(run.count("log"), 0) << run.text();
    EXPECT_EQ(run.count("sfx"), 0) << run.text();
}

}  // namespace
