// The hint hand through a henna level: the cone icon, the cone once the picker is in, each
// washing tool in its turn, the panel's arrow to the dryer's page, the dryer, then the next
// button.
#include "plays/henna_play.h"
#include "hint_check.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::string kRested = waitFor(HintHand::kRestSeconds + 1.0f);

class HennaHints : public ::testing::TestWithParam<HennaScene> {};

TEST_P(HennaHints, PointAtEachToolInItsTurn) {
    const HennaPlay play(GetParam());
    using Pick = std::function<const kite::Node*(const MehandiCeremony&)>;
    const auto icon = [](MehandiTool t) -> Pick { return [t](const MehandiCeremony& l) { return l.toolIcon(t); }; };
    const struct {
        std::string script;
        Pick hinted;
    } phases[] = {
        {play.ready(), icon(MehandiTool::Cone)},
        {play.openPicker(), [](const MehandiCeremony& l) { return l.toolInHand(MehandiTool::Cone); }},
        {play.choose(1) + play.coneOverAll(), icon(MehandiTool::Shower)},
        {play.shower(121), icon(MehandiTool::Towel)},
        {play.towelOverAll(), [](const MehandiCeremony& l) { return l.pageArrow(true); }},
        {play.dryerPage(), icon(MehandiTool::Dryer)},
        {play.dryer(1.5f), [](const MehandiCeremony& l) { return l.nextButton(); }},
    };
    LevelSession level(play.maker());
    for (const auto& phase : phases) {
        level.play(phase.script + kRested);
        const auto& ceremony = dynamic_cast<const MehandiCeremony&>(*level.layer());
        EXPECT_EQ(hintedNode(level), phase.hinted(ceremony)) << "after " << phase.script.substr(0, 60);
    }
}

INSTANTIATE_TEST_SUITE_P(Henna, HennaHints, ::testing::ValuesIn(hennaScenes()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
