// The level frame's exits over the levels built on it: the menu button leaves for the level
// screen as the level's chrome says (advertisement, sounds, wait, fade), the next button
// does nothing before the level is done and then leads on. Positions and exits come from
// the levels' own data.
#include "plays/haldi_play.h"

#include "levels/ghodi_view.h"
#include "levels/haldi.h"
#include "levels/men_dressup.h"
#include "levels/men_haldi.h"
#include "levels/spa_view.h"
#include "levels/stage_program.h"
#include "levels/wedding_view.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace testing_support;

namespace {


// An item of each category: open it, take the thumbnail in its own slot, close.
std::string dressEveryCategory() {
    std::string script;
    for (int c = 1; c <= MenDressup::kCategories; ++c) {
        const kite::Vec2 slot = MenDressup::kSlots[static_cast<size_t>(c - 1)];
        script += tapAt(slot) + "wait 1.1\n" + tapAt(slot) + "wait 0.5\n" +
                  tapAt(MenDressup::kClose.position) + "wait 0.6\n";
    }
    return script;
}

struct LevelRow {
    const char* name;
    SceneMaker maker;
    const SceneValues& values;
    const LevelChrome& chrome;
    std::string complete;          // a script that finishes the level
    const char* nextScene;
};

const LevelRow& row(int i) {
    static const LevelRow rows[] = {
        {"MenHaldi", &MenHaldi::createScene, MenHaldi::kValues, MenHaldi::kLook.chrome,
         pathScript(haldiStroke(MenHaldi::kLook)), "Haldi"},
        {"Haldi", &Haldi::createScene, Haldi::kValues, Haldi::kLook.chrome,
         pathScript(haldiStroke(Haldi::kLook)), "MenDressup"},
        {"MenDressup", &MenDressup::createScene, MenDressup::kValues, MenDressup::kChrome,
         dressEveryCategory(), "HandMehandi"},
    };
    return rows[i];
}

std::string ready(const LevelRow& r) {
    return waitFor(r.values.registrationDelay + 0.1f);
}
kite::Vec2 menuAt(const LevelRow& r) { return tallButton(r.chrome.menu); }
kite::Vec2 nextAt(const LevelRow& r) { return tallButton(r.chrome.next); }

std::string sceneLine(const char* scene, float fade) {
    std::ostringstream out;
    out << scene << (fade > 0 ? " fade " : " none");
    if (fade > 0) out << fade;
    return out.str();
}

class LevelFrameExits : public testing::TestWithParam<int> {
protected:
    const LevelRow& level() const { return row(GetParam()); }

    // Checks one exit pressed at the end of `before`.
    void expectExit(const LevelExit& exit, const std::string& before, kite::Vec2 button,
                    const char* scene) {
        const GameRun run = runLevel(level().maker, before + tapAt(button) + "wait 1.5\n");
        ASSERT_EQ(run.status, 0);
        const int leaving = run.findScene(scene);
        ASSERT_GE(leaving, 0) << "no scene change to " << scene;
        EXPECT_EQ(run.count("scene", sceneLine(scene, exit.fadeSeconds)), 1);
        const int ad = run.find("host", "ShowFullScreenAd");
        EXPECT_EQ(ad >= 0, exit.advertisement);
        if (ad >= 0) {
            EXPECT_LT(ad, leaving);
        }
        const int sound = run.find("sfx", "next level.mp3");
        EXPECT_EQ(sound >= 0, exit.nextSound);
        if (sound >= 0 && ad >= 0) {
            EXPECT_EQ(sound < ad, exit.soundBeforeAdvertisement);
        }
        if (exit.stopAllEffects) {
            EXPECT_GE(run.find("sfx-stop-all", ""), 0);
        }
        // The wait before leaving, from the tap: the exit's click is the last before it.
        int click = -1;
        for (int i = run.find("sfx", "buttonup.mp3"); i >= 0 && i < leaving;
             i = run.find("sfx", "buttonup.mp3", i + 1)) {
            click = i;
        }
        ASSERT_GE(click, 0);
        const float waited = exit.press == ExitPress::Squeeze ? 0.4f
                             : exit.wait == ExitWait::None    ? 0.0f
                                                              : exit.waitSeconds;
        EXPECT_NEAR(run.msAt(leaving) - run.msAt(click), waited * 1000.0f, 20.0f);
    }
};

TEST_P(LevelFrameExits, MenuLeavesForTheLevelScreen) {
    expectExit(level().chrome.menuExit, ready(level()), menuAt(level()), "LevelScreen");
}

TEST_P(LevelFrameExits, NextDoesNothingBeforeTheLevelIsDone) {
    const GameRun run = runLevel(level().maker, ready(level()) + tapAt(nextAt(level())) + "wait 1.5\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_LT(run.findScene(level().nextScene), 0);
    EXPECT_LT(run.find("host", "ShowFullScreenAd"), 0);
    EXPECT_LT(run.find("sfx", "next level.mp3"), 0);
}

TEST_P(LevelFrameExits, NextLeadsOnOnceTheLevelIsDone) {
    const GameRun run = runLevel(level().maker, ready(level()) + level().complete + "wait 0.5\n" +
                                                     tapAt(nextAt(level())) + "wait 1.5\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.count("particle", "PhaseCompleteParticle.plist"), 1);
    expectExit(level().chrome.nextExit, ready(level()) + level().complete + "wait 0.5\n",
               nextAt(level()), level().nextScene);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFrameExits, testing::Range(0, 3),
                         [](const testing::TestParamInfo<int>& info) { return std::string(row(info.param).name); });

// Exits that wait (on the button, or while it squeezes) before the scene changes: a second
// press meanwhile neither clicks, nor asks for another advertisement, nor sounds the next
// level again, and the scene changes once.
TEST(LevelFrameSecondPress, IsIgnoredWhileAnExitWaits) {
    const std::string ghodiDone = "wait 2.1\n" + tapAt(GhodiView::kRocketTargets[0]) + "wait 5.1\n" +
                                  tapAt(GhodiView::kFlowerToolPlace) + tapAt(GhodiView::kMoneyToolPlace) + "wait 0.5\n";
    struct Case {
        const char* name;
        SceneMaker maker;
        const LevelChrome& chrome;
        bool next;                  // the next button, else the menu button
        std::string before;
        const char* scene;
    };
    const Case cases[] = {
        {"spa menu", &SpaView::createScene, SpaView::kChrome, false, "wait 2.1\n", "LevelScreen"},
        {"procession menu", &GhodiView::createScene, GhodiView::kChrome, false, "wait 2.1\n", "LevelScreen"},
        {"procession next", &GhodiView::createScene, GhodiView::kChrome, true, ghodiDone, "WeddingView"},
        {"stage menu", &StageProgram::createScene, StageProgram::kChrome, false, "wait 2.1\n", "LevelScreen"},
        {"rituals menu", &WeddingView::createScene, WeddingView::kChrome, false, "wait 2.1\n", "LevelScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kite::Vec2 button = tallButton(c.next ? c.chrome.next : c.chrome.menu);
        const GameRun unpressed = runLevel(c.maker, c.before);
        const GameRun run = runLevel(c.maker, c.before + tapAt(button) + "wait 0.2\n" + tapAt(button) + "wait 1.5\n");
        ASSERT_EQ(run.status, 0);
        const LevelExit& exit = c.next ? c.chrome.nextExit : c.chrome.menuExit;
        EXPECT_EQ(run.count("scene", c.scene), 1);
        EXPECT_EQ(run.count("sfx", "buttonup.mp3"), unpressed.count("sfx", "buttonup.mp3") + 1) << "one click";
        EXPECT_EQ(run.count("host", "ShowFullScreenAd"), exit.advertisement ? 1 : 0);
        EXPECT_EQ(run.count("sfx", "next level.mp3"), exit.nextSound ? 1 : 0);
    }
}

} // namespace
