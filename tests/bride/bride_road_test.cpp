// The bride's look carried between the makeup and dress-up levels as a player plays them:
// from the face spa into the makeup, on to the dress-up by its next button, back by the
// level screen, cleared by the spa, and on to the horse procession.
#include "game_run.h"
#include "plays/spa_play.h"
#include "plays/bride_play.h"

#include "levels/spa_view.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {



// All ten makeup categories, blush item 4 and earrings item 2 among them.
MakeupPlay fullMakeup() {
    MakeupPlay p;
    // Items other than 1 are used where a later check must tell a carried choice from a plain one:
    // category 2 gives MV_UseItem_2_4.png and category 7 gives MV_Earing2.png.
    for (int c = 1; c <= MakeupView::kCategories; ++c) p.choose(c, c == 2 ? 4 : c == 7 ? 2 : 1);
    return p;
}

// The first dump is taken in the dress-up before anything is chosen there, so what it shows came
// from the makeup. The second is taken on return to the makeup, before hair 2 is chosen. That one
// late choice must not complete the level again, which is why the completion burst is still
// counted once.
TEST(BrideRoad, TheMakeupOfLevelSevenIsWornInLevelEightAndBack) {
    // Level 7 made up in full, next to level 8: earrings 7 there, menu, level 7 again.
    const std::string script = startLevelFromTitle(7, 1.6f) + fullMakeup().then(tapAt(kMakeupNext) + waitFor(1.1f) + "dump\n").script +
                               DressupPlay().choose(6, 7).then(tapAt(kDressupMenu)).script +
                               startLevelFromLevelScreen(8, 7, 1.6f) + MakeupPlay().then("dump\n").choose(1, 2).script;
    const GameRun run = runGame(script);
    ASSERT_EQ(run.status, 0);
    const int makeup = run.findScene("MakeupView");
    // Starting each search at the previous find makes the indexes prove the order of the scenes,
    // and keeps the second MakeupView from being confused with the first.
    const int dressup = run.findScene("DressupView", makeup);
    const int again = run.findScene("MakeupView", dressup);
    ASSERT_GT(makeup, 0);
    ASSERT_GT(dressup, makeup);
    ASSERT_GT(again, dressup);
    EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist", makeup), 1)
        << "the makeup completed once; the second visit starts its count anew";

    const std::vector<Dump> dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 2u);
    const Dump& inDressup = dumps[0];
    for (const char* worn : {"MV_Hair1.png", "MV_UseItem_2_4.png", "MV_UseItem_3_1.png", "MV_UseItem_4_1.png",
                             "MV_UseItem_5_1.png", "MV_EyeBallUsed1.png", "MV_Earing2.png", "MV_Necklace1.png",
                             "MV_Bindi1.png", "MV_NoseRing1.png", "GDV_Dress0.png"}) {
        EXPECT_TRUE(inDressup.only(worn).visible) << worn;
    }
    const Dump& backInMakeup = dumps[1];
    // Earrings are category 7 in the makeup and category 6 in the dress-up, but both levels store
    // the choice in WhichEaringTouch, so the later 7 replaces the makeup's 2.
    EXPECT_TRUE(backInMakeup.only("MV_Earing7.png").visible) << "the earrings chosen in level 8";
    EXPECT_TRUE(backInMakeup.only("MV_UseItem_2_4.png").visible) << "the blush of the first visit";
    EXPECT_EQ(backInMakeup.withPicture("setting_next.png").back().opacity, 0) << "not complete on a new visit";
}

const kite::Vec2 kSpaNext = tallButton(SpaView::kChrome.next);
const kite::Vec2 kSpaMenu = tallButton(SpaView::kChrome.menu);

// The whole spa, then its next button (pressed, then the fade into the makeup).
std::string wholeSpa() {
    std::string script = spa_play::kReady;
    // Forward follows the last page as well as those before it; the next button is tapped after
    // that.
    for (int page = 0; page < spa::kPageCount; ++page) script += spa_play::finishPage(page) + spa_play::forward();
    return script + tapAt(kSpaNext) + waitFor(0.6f);
}

// The second visit to the spa finishes no page and leaves by the menu, so entering the level is
// enough to clear the look. Dress 5 is chosen after the first dump, so finding GDV_Dress0.png in
// the second shows that the dress-up's own choice is cleared along with the makeup's.
TEST(BrideRoad, SpaMakeupAndDressupInARowThenTheSpaClearsTheLook) {
    const std::string script = startLevelFromTitle(6, 1.6f) + wholeSpa() + fullMakeup().then(tapAt(kMakeupNext)).script +
                               waitFor(1.1f) + "dump\n" + DressupPlay().choose(2, 5).then(tapAt(kDressupMenu)).script +
                               startLevelFromLevelScreen(8, 6, 1.6f) + spa_play::kReady + tapAt(kSpaMenu) + waitFor(1.6f) +
                               startLevelFromLevelScreen(6, 8, 1.6f) + "wait 0.5\ndump\n";
    const GameRun run = runGame(script);
    ASSERT_EQ(run.status, 0);
    const int spa = run.findScene("SpaView");
    const int makeup = run.findScene("MakeupView", spa);
    const int dressup = run.findScene("DressupView", makeup);
    const int spaAgain = run.findScene("SpaView", dressup);
    ASSERT_GT(spa, 0);
    ASSERT_GT(makeup, spa) << "the spa's next button";
    ASSERT_GT(dressup, makeup) << "the makeup's next button";
    ASSERT_GT(spaAgain, dressup);
    ASSERT_GT(run.findScene("DressupView", spaAgain), spaAgain);

    const std::vector<Dump> dumps = run.dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(dumps[0].only("MV_UseItem_2_4.png").visible) << "the makeup's blush on the dressed bride";
    EXPECT_TRUE(dumps[0].only("MV_Earing2.png").visible);
    const Dump& cleared = dumps[1];
    // Parts without a default look remain in the scene as invisible sprites carrying item 1's
    // picture, so they are looked up by that name and tested for visibility. Parts with a default
    // go back to picture 0 and stay visible.
    for (const char* hidden : {"MV_UseItem_2_1.png", "MV_UseItem_3_1.png", "MV_Earing1.png", "MV_Necklace1.png",
                               "MV_Bindi1.png", "MV_NoseRing1.png"}) {
        EXPECT_FALSE(cleared.only(hidden).visible) << hidden;
    }
    for (const char* shown : {"MV_Hair0.png", "MV_UseItem_4_0.png", "MV_UseItem_5_0.png", "MV_EyeBallUsed0.png",
                              "GDV_Dress0.png"}) {
        EXPECT_TRUE(cleared.only(shown).visible) << shown;
    }
}

TEST(BrideRoad, LevelEightsNextLeadsToTheHorseProcession) {
    DressupPlay dress;
    // The next button does nothing until six distinct categories have been used, so one item of
    // each is chosen first.
    for (int c = 1; c <= DressupView::kCategories; ++c) dress.choose(c, 1);
    const GameRun run = runGame(startLevelFromTitle(8, 1.6f) + dress.then(tapAt(kDressupNext) + waitFor(1.2f)).script);
    ASSERT_EQ(run.status, 0);
    const int dressup = run.findScene("DressupView");
    ASSERT_GT(dressup, 0);
    EXPECT_GT(run.findScene("GhodiView", dressup), dressup);
}

} // namespace
