// The henna levels' tools and phases through the runner: the cone's threshold, the wash,
// the towel, the dryer's hold, completion once in either order, the exits and the back
// key's guard.
#include "plays/henna_play.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tool = MehandiCeremony::Tool;

class HennaPhases : public testing::TestWithParam<HennaScene> {
protected:
    HennaPlay play{GetParam()};
    GameRun run(const std::string& script) const { return runLevel(play.maker(), play.ready() + script); }
    std::string designed() const { return play.openPicker() + play.choose(1); }
    std::string showered() const { return designed() + play.coneOverAll() + play.shower(121); }

    // Check points that no other lies near: a stroke over all the others leaves them unmarked.
    std::vector<int> lonePoints() const {
        const float reach = pictureSize("brush.png").width * (0.5f + 0.5f * 0.8f);   // point + brush
        std::vector<int> lone;
        for (int n = 1; n <= play.points(); ++n) {
            bool alone = true;
            for (int m = 1; m <= play.points() && alone; ++m) {
                const kite::Vec2 d = play.point(n) - play.point(m);
                alone = m == n || std::abs(d.x) > reach || std::abs(d.y) > reach;
            }
            if (alone) lone.push_back(n);
        }
        return lone;
    }
    std::vector<int> allBut(const std::vector<int>& left) const {
        std::vector<int> numbers;
        for (int n = 1; n <= play.points(); ++n)
            if (std::find(left.begin(), left.end(), n) == left.end()) numbers.push_back(n);
        return numbers;
    }
    int coneBursts(const GameRun& r) const { return r.count("particle", "ToolCompleteParticle.plist 384 260"); }
};

TEST_P(HennaPhases, TheConePhaseEndsAtItsThresholdAndOnlyOnce) {
    // One point short of the threshold, then the missing one, then (on the hand, where one
    // may stay uncovered) the last: only the threshold ends the phase.
    const int shortBy = play.points() - play.look().coneDoneAt + 1;
    std::vector<int> lone = lonePoints();
    ASSERT_GE(static_cast<int>(lone.size()), shortBy);
    lone.resize(static_cast<size_t>(shortBy));
    std::string script = designed() + play.coneStroke(allBut(lone)) + "dump\n" + play.coneStroke({lone[0]}) + "dump\n";
    const GameRun r = run(script);
    ASSERT_EQ(r.status, 0);
    const std::vector<Dump> dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(play.markedPoints(dumps[0]), play.look().coneDoneAt - 1);
    EXPECT_EQ(play.toolIcon(dumps[0], Tool::Shower).opacity, 150);
    EXPECT_EQ(play.greenOverlay(dumps[0]).opacity, 0);
    EXPECT_EQ(play.markedPoints(dumps[1]), play.look().coneDoneAt);
    EXPECT_EQ(play.toolIcon(dumps[1], Tool::Shower).opacity, 255) << "the shower is available";
    EXPECT_EQ(play.greenOverlay(dumps[1]).opacity, 255) << "the whole design in paste";
    EXPECT_EQ(play.panelLayer(dumps[1]).position.y, 0.0f) << "the panel is back";
    EXPECT_EQ(play.toolInHand(dumps[1], Tool::Cone).position, play.parking(Tool::Cone));
    EXPECT_EQ(coneBursts(r), 1);
    if (shortBy == 2) {
        // The hand's last point, marked by a stroke right after the phase (the cone icon
        // taken up and dragged at once), does not end the phase a second time.
        const std::string last = downAt(play.icon(Tool::Cone)) + moveAt(play.point(lone[1]) - kite::Vec2{0, 60}) +
                                 moveAt(play.point(lone[1]) - kite::Vec2{0, 58}) + "up 384 300\nwait 1.2\ndump\n";
        const GameRun again = run(script + last);
        EXPECT_EQ(play.markedPoints(again.lastDump()), play.points());
        EXPECT_EQ(coneBursts(again), 1);
    }
}

TEST_P(HennaPhases, TheWashNeedsItsMovesOverTheDesignAndKeepsItsProgress) {
    const std::string cone = designed() + play.coneOverAll();
    const GameRun r = run(cone + play.shower(30, false) + "dump\n" + play.shower(120) + "dump\n" + play.shower(1) +
                           "dump\n");
    ASSERT_EQ(r.status, 0);
    const std::vector<Dump> dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(play.greenOverlay(dumps[0]).opacity, 255) << "moves below the design wash nothing";
    // Released after 120 moves: back in the panel, the paste half-way to the stain.
    EXPECT_EQ(play.greenOverlay(dumps[1]).opacity, 15);
    EXPECT_EQ(play.redOverlay(dumps[1]).opacity, 240);
    EXPECT_EQ(play.toolIcon(dumps[1], Tool::Shower).opacity, 255);
    EXPECT_EQ(play.toolInHand(dumps[1], Tool::Shower).position, play.parking(Tool::Shower));
    EXPECT_EQ(play.toolIcon(dumps[1], Tool::Towel).opacity, 150);
    // The 121st move ends the wash.
    EXPECT_EQ(play.greenOverlay(dumps[2]).opacity, 0);
    EXPECT_EQ(play.redOverlay(dumps[2]).opacity, 255);
    EXPECT_EQ(play.toolIcon(dumps[2], Tool::Shower).opacity, 150);
    EXPECT_EQ(play.toolIcon(dumps[2], Tool::Towel).opacity, 255);
    for (const DumpNode& drop : play.drops(dumps[2])) {
        EXPECT_EQ(drop.opacity, 255);
        EXPECT_GT(drop.actions, 0) << "the drops slide";
    }
    // The sound restarts at most every 0.4 s: far fewer times than there were moves.
    const int sounds = r.count("sfx", "shower.mp3");
    EXPECT_GT(sounds, 0);
    EXPECT_LT(sounds, 20);
}

TEST_P(HennaPhases, TheTowelWipesOnlyDropsInFullView) {
    // The drops on the left of the screen, then those on the right: the towel's box is
    // narrower than the gap between the two hands or legs.
    std::vector<int> left, right;
    for (int n = 1; n <= play.points(); ++n) (play.point(n).x < 384 ? left : right).push_back(n);
    const GameRun before = run(designed() + play.towelOverAll() + "dump\n");
    ASSERT_EQ(before.status, 0);
    EXPECT_EQ(before.count("sfx", "towel RUB.mp3"), 0) << "no drops before the shower";
    EXPECT_EQ(play.toolInHand(before.lastDump(), Tool::Towel).position, play.parking(Tool::Towel));

    const GameRun r = run(showered() + play.towel(left) + "dump\n" + play.towel(right) + "dump\n");
    ASSERT_EQ(r.status, 0);
    const std::vector<Dump> dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 2u);
    const std::vector<DumpNode> half = play.drops(dumps[0]);
    for (int n = 1; n <= play.points(); ++n)
        EXPECT_EQ(half[static_cast<size_t>(n - 1)].opacity, play.point(n).x < 384 ? 0 : 255) << "drop " << n;
    EXPECT_EQ(play.toolIcon(dumps[0], Tool::Towel).opacity, 255) << "released, with the wiped drops kept";
    for (const DumpNode& drop : play.drops(dumps[1])) EXPECT_EQ(drop.opacity, 0);
    EXPECT_EQ(play.toolIcon(dumps[1], Tool::Towel).opacity, 150);
    EXPECT_EQ(r.count("particle", "ToolCompleteParticle.plist 384 512"), 2) << "the wash's burst and the towel's";
    EXPECT_GT(r.count("sfx", "towel RUB.mp3"), 0);
}

TEST_P(HennaPhases, TheDryerFinishesAfterASecondOverTheLimbUnlessMovedOff) {
    struct Case { const char* name; float seconds; bool movedOff; bool finished; };
    const Case cases[] = {
        {"held a second", 1.1f, false, true},
        {"lifted at once", 0.1f, false, true},
        {"moved off half-way", 0.5f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun r = run(play.dryerPage() + play.dryer(c.seconds, c.movedOff) + "dump\n");
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.count("particle", "ToolCompleteParticle.plist 384 512"), c.finished ? 1 : 0);
        EXPECT_EQ(r.count("particle", "PhaseCompleteParticle.plist"), 0) << "the towel has not finished";
        EXPECT_EQ(r.count("particle", "yellowlight1.plist"), 1);
    }
}

TEST_P(HennaPhases, TheLevelCompletesOnceWhicheverOfTowelAndDryerComesSecond) {
    const std::string dryer = play.dryerPage() + play.dryer(1.1f) + play.firstPage();
    const std::string towel = showered() + play.towelOverAll();
    struct Case {
        const char* name;
        std::string script;
        int toolBursts;   // the dryer's and the towel's bursts at the centre (and the wash's)
    };
    const Case cases[] = {
        {"towel, then dryer", towel + dryer, 3},
        {"dryer, then towel", dryer + towel, 3},
        // Choosing a design again starts the painting afresh but keeps the dryer's finish.
        {"dryer, a new design, then towel", dryer + play.openPicker() + play.choose(2) + towel, 3},
        {"dryer again after completing the level", towel + dryer + dryer, 4},
        {"dryer again after the towel completed it", dryer + towel + dryer, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun r = run(c.script + "dump\n");
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.count("particle", "PhaseCompleteParticle.plist"), 1) << "one level burst";
        EXPECT_EQ(r.count("particle", "ToolCompleteParticle.plist 384 512"), c.toolBursts);
        const DumpNode next = play.nextButtonNode(r.lastDump());
        EXPECT_EQ(next.opacity, 255);
        EXPECT_GT(next.scale.x, 0.0f);
        EXPECT_EQ(next.actions, 1) << "one pulse";
    }
}

TEST_P(HennaPhases, ANewDesignRestartsThePaintingButNotTheTools) {
    const GameRun r = run(showered() + play.openPicker() + play.choose(4) + "dump\n");
    ASSERT_EQ(r.status, 0);
    const Dump dump = r.lastDump();
    EXPECT_EQ(play.markedPoints(dump), 0);
    EXPECT_EQ(play.greenOverlay(dump).opacity, 0);
    EXPECT_EQ(play.redOverlay(dump).opacity, 0);
    EXPECT_EQ(play.greenOverlay(dump).picture, play.designPicture(4));
    for (const DumpNode& drop : play.drops(dump)) {
        EXPECT_EQ(drop.opacity, 0);
        EXPECT_EQ(drop.actions, 0);
    }
    EXPECT_EQ(play.toolIcon(dump, Tool::Shower).opacity, 150);
    EXPECT_EQ(play.toolIcon(dump, Tool::Towel).opacity, 255);
    EXPECT_EQ(play.toolInHand(dump, Tool::Cone).position, play.rest(Tool::Cone));
}

TEST_P(HennaPhases, ExitsAskForAnAdvertisementAndTheBackKeyWaitsForTheToolsSound) {
    const std::string complete = showered() + play.towelOverAll() + play.dryerPage() + play.dryer(1.1f);
    // The shower held over the paste: its sound's 0.4 s wait runs on the background.
    const std::string showering = designed() + play.coneOverAll() + downAt(play.icon(Tool::Shower)) + "move 300 600\nmove 340 600\n";
    struct Case {
        const char* name;
        std::string script;
        const char* scene;   // the scene it leads to, "" = none
        const char* fade;
        int ads;
    };
    const std::string next = tapAt(play.nextButton()) + "wait 1.2\n";
    const Case cases[] = {
        {"next before completion", next, "", "", 0},
        {"menu", tapAt(play.menuButton()) + "wait 0.6\n", "LevelScreen", "1", 1},
        {"back", "back\nwait 0.1\n", "LevelScreen", "0.5", 1},
        {"back while the shower sounds", showering + "back\nwait 0.1\n", "", "", 0},
        {"back once the sound's wait is over", showering + "wait 0.45\nback\nwait 0.1\n", "LevelScreen", "0.5", 1},
        {"back in the next button's wait", complete + tapAt(play.nextButton()) + "wait 0.2\nback\nwait 1.0\n",
         "", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun r = run(c.script);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.count("host", "ShowFullScreenAd"), c.ads);
        const bool toLevelScreen = std::string(c.scene) == "LevelScreen";
        EXPECT_EQ(r.count("scene", "LevelScreen"), toLevelScreen ? 1 : 0);
        if (toLevelScreen) {
            EXPECT_EQ(r.count("scene", std::string("LevelScreen fade ") + c.fade), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, HennaPhases, testing::ValuesIn(hennaScenes()),
                         [](const testing::TestParamInfo<HennaScene>& test) { return test.param.name; });

} // namespace
