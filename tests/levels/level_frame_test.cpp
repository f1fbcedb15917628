// The level frame's exits over all eleven levels, each as the level's behaviour states it
// (written out here, not read from the level's own data): the menu button leaves for the
// level screen, the next button does nothing before the level is done and then leads to
// the next level, each with its advertisement, sounds, wait and fade; once the level is done
// its next button stands apart from the other controls. The buttons' places come from the
// levels' data.
#include "plays/bride_play.h"
#include "plays/events_play.h"
#include "plays/haldi_play.h"
#include "plays/henna_play.h"
#include "plays/spa_play.h"
#include "drawn_pixels.h"

#include "levels/dressup_view.h"
#include "levels/ghodi_view.h"
#include "levels/haldi.h"
#include "levels/hand_mehandi.h"
#include "levels/leg_mehandi.h"
#include "levels/makeup_view.h"
#include "levels/men_dressup.h"
#include "levels/men_haldi.h"
#include "levels/spa_view.h"
#include "levels/stage_program.h"
#include "levels/wedding_view.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace testing_support;

namespace {

// An item of each category: open it, take the thumbnail in its own slot, close it before
// the next; the last stays open, as it is when the level is done.
std::string dressEveryCategory() {
    std::string script;
    for (int c = 1; c <= MenDressup::kCategories; ++c) {
        const kite::Vec2 slot = MenDressup::kSlots[static_cast<size_t>(c - 1)];
        if (c > 1) script += tapAt(MenDressup::kClose.position) + "wait 0.6\n";
        script += tapAt(slot) + "wait 1.1\n" + tapAt(slot) + "wait 0.5\n";
    }
    return script;
}

std::string ready(const SceneValues& values) { return waitFor(values.registrationDelay + 0.1f); }

std::string hennaDone(int scene) {
    const HennaPlay play{hennaScenes()[static_cast<size_t>(scene)]};
    return play.ready() + play.upToTheDryer() + play.dryerPage() + play.dryer(1.1f);
}

std::string spaDone() {
    std::string script = spa_play::kReady;
    for (int page = 0; page < spa::kPageCount; ++page) script += spa_play::finishPage(page) + spa_play::forward();
    return script;
}

std::string makeupDone() {
    MakeupPlay play;
    for (int c = 1; c <= MakeupView::kCategories; ++c) play.choose(c, 1);
    return play.script;
}

std::string dressupDone() {
    DressupPlay play;
    for (int c = 1; c <= DressupView::kCategories; ++c) play.choose(c, 1);
    return play.script;
}

// What pressing an exit's button shows in the trace.
struct ExitSeen {
    bool advertisement;
    bool nextSound;
    bool soundFirst;        // the next sound before the advertisement
    bool stopsEffects;      // every effect stopped as it is pressed
    float waitSeconds;      // from the button's click to the scene change
    const char* scene;      // the scene line of the change, "<scene> none|fade <s>"
};

struct LevelRow {
    const char* name;
    SceneMaker maker;
    const SceneValues& values;
    const LevelChrome& chrome;   // the buttons' places
    std::string complete;        // from the start, a script that finishes the level
    ExitSeen menu;
    ExitSeen next;
};

const std::vector<LevelRow>& rows() {
    using events_play::playProcession;
    static const std::vector<LevelRow> all = {
        {"MenHaldi", &MenHaldi::createScene, MenHaldi::kValues, MenHaldi::kLook.chrome,
         ready(MenHaldi::kValues) + pathScript(haldiStroke(MenHaldi::kLook)),
         {true, false, false, false, 0.0f, "LevelScreen none"},
         {true, true, false, false, 0.0f, "Haldi fade 1"}},
        {"Haldi", &Haldi::createScene, Haldi::kValues, Haldi::kLook.chrome,
         ready(Haldi::kValues) + pathScript(haldiStroke(Haldi::kLook)),
         {false, false, false, false, 0.0f, "LevelScreen none"},
         {false, true, false, false, 0.0f, "MenDressup fade 1"}},
        {"MenDressup", &MenDressup::createScene, MenDressup::kValues, MenDressup::kChrome,
         ready(MenDressup::kValues) + dressEveryCategory(),
         {true, false, false, true, 0.0f, "LevelScreen none"},
         {true, true, false, false, 0.5f, "HandMehandi fade 0.5"}},
        {"HandMehandi", &HandMehandi::createScene, HandMehandi::kValues, HandMehandi::kChrome, hennaDone(0),
         {true, false, false, false, 0.5f, "LevelScreen fade 1"},
         {true, true, false, false, 0.5f, "LegMehandi fade 1"}},
        {"LegMehandi", &LegMehandi::createScene, LegMehandi::kValues, LegMehandi::kChrome, hennaDone(1),
         {true, false, false, false, 0.5f, "LevelScreen fade 1"},
         {true, true, true, false, 0.5f, "SpaView fade 1"}},
        {"SpaView", &SpaView::createScene, SpaView::kValues, SpaView::kChrome, spaDone(),
         {false, false, false, false, 0.5f, "LevelScreen fade 1"},
         {false, true, false, false, 0.5f, "MakeupView fade 1"}},
        {"MakeupView", &MakeupView::createScene, MakeupView::kValues, MakeupView::kChrome, makeupDone(),
         {true, false, false, false, 0.0f, "LevelScreen none"},
         {true, true, false, false, 0.0f, "DressupView fade 1"}},
        {"DressupView", &DressupView::createScene, DressupView::kValues, DressupView::kChrome, dressupDone(),
         {false, false, false, true, 0.0f, "LevelScreen none"},
         {false, true, false, false, 0.0f, "GhodiView fade 1"}},
        {"GhodiView", &GhodiView::createScene, GhodiView::kValues, GhodiView::kChrome,
         ready(GhodiView::kValues) + playProcession(),
         {false, false, false, false, 0.4f, "LevelScreen fade 1"},
         {false, true, false, false, 0.4f, "WeddingView fade 1"}},
        {"WeddingView", &WeddingView::createScene, WeddingView::kValues, WeddingView::kChrome,
         ready(WeddingView::kValues) + events_play::ritualSteps(7) + waitFor(1.5f),
         {true, false, false, false, 0.5f, "LevelScreen fade 1"},
         {true, true, false, false, 0.5f, "StageProgram fade 1"}},
        {"StageProgram", &StageProgram::createScene, StageProgram::kValues, StageProgram::kChrome,
         ready(StageProgram::kValues) + events_play::stageEveryTool(),
         {false, false, false, false, 0.4f, "LevelScreen fade 1"},
         {false, true, false, false, 0.4f, "WeddingView fade 1"}},
    };
    return all;
}

class LevelFrameExits : public testing::TestWithParam<size_t> {
protected:
    const LevelRow& level() const { return rows()[GetParam()]; }
    kite::Vec2 menuAt() const { return tallButton(level().chrome.menu); }
    kite::Vec2 nextAt() const { return tallButton(level().chrome.next); }

    // Checks one exit pressed at the end of `before`.
    void expectExit(const ExitSeen& exit, const std::string& before, kite::Vec2 button) const {
        const GameRun run = runLevel(level().maker, before + tapAt(button) + "wait 1.5\n");
        ASSERT_EQ(run.status, 0);
        const std::string scene = exit.scene;
        const int leaving = run.findScene(scene.substr(0, scene.find(' ')));
        ASSERT_GE(leaving, 0) << "no scene change to " << scene;
        EXPECT_EQ(run.count("scene", scene), 1);
        expectOneExit(run, scene.c_str());
        const int ad = run.find("host", "ShowFullScreenAd", 0);
        EXPECT_EQ(ad >= 0, exit.advertisement);
        if (ad >= 0) {
            EXPECT_LT(ad, leaving);
        }
        const int sound = run.find("sfx", "next level.mp3");
        EXPECT_EQ(sound >= 0, exit.nextSound);
        if (sound >= 0 && ad >= 0) {
            EXPECT_EQ(sound < ad, exit.soundFirst);
        }
        // The wait before leaving, from the tap: the exit's click is the last before it.
        int click = -1;
        for (int i = run.find("sfx", "buttonup.mp3"); i >= 0 && i < leaving;
             i = run.find("sfx", "buttonup.mp3", i + 1)) {
            click = i;
        }
        ASSERT_GE(click, 0);
        if (exit.stopsEffects) {
            EXPECT_GT(run.find("sfx-stop-all", "", click), click);
        }
        EXPECT_NEAR(static_cast<double>(run.msAt(leaving) - run.msAt(click)), exit.waitSeconds * 1000.0f, 20.0f);
    }
};

TEST_P(LevelFrameExits, MenuLeavesForTheLevelScreen) {
    expectExit(level().menu, ready(level().values), menuAt());
}

TEST_P(LevelFrameExits, NextDoesNothingBeforeTheLevelIsDone) {
    const GameRun run = runLevel(level().maker, ready(level().values) + tapAt(nextAt()) + "wait 1.5\n");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.count("scene", ""), 1) << "the level alone";
    EXPECT_LT(run.find("host", "ShowFullScreenAd"), 0);
    EXPECT_LT(run.find("sfx", "next level.mp3"), 0);
}

TEST_P(LevelFrameExits, NextLeadsOnOnceTheLevelIsDone) {
    const GameRun done = runLevel(level().maker, level().complete + "wait 0.5\n");
    ASSERT_EQ(done.status, 0);
    EXPECT_GE(done.count("particle", "PhaseCompleteParticle.plist"), 1) << "the level is done";
    expectExit(level().next, level().complete + "wait 0.5\n", nextAt());
}

// Exits that wait (on the button, on the background, or while it squeezes) before the scene
// changes: a second press meanwhile neither clicks, nor asks for another advertisement, nor
// sounds the next level again, and the scene changes once.
TEST_P(LevelFrameExits, ASecondPressWhileTheExitWaitsIsIgnored) {
    const struct {
        const char* button;
        const ExitSeen& exit;
        std::string before;
        kite::Vec2 at;
    } exits[] = {
        {"menu", level().menu, ready(level().values), menuAt()},
        {"next", level().next, level().complete + "wait 0.5\n", nextAt()},
    };
    for (const auto& e : exits) {
        if (e.exit.waitSeconds == 0.0f) continue;
        SCOPED_TRACE(e.button);
        const GameRun unpressed = runLevel(level().maker, e.before);
        const GameRun run = runLevel(level().maker, e.before + tapAt(e.at) + "wait 0.2\n" + tapAt(e.at) + "wait 1.5\n");
        ASSERT_EQ(run.status, 0);
        const std::string scene = e.exit.scene;
        EXPECT_EQ(run.count("scene", scene), 1);
        EXPECT_EQ(run.count("sfx", "buttonup.mp3"), unpressed.count("sfx", "buttonup.mp3") + 1) << "one click";
        EXPECT_EQ(run.count("host", "ShowFullScreenAd"), unpressed.count("host", "ShowFullScreenAd") +
                                                             (e.exit.advertisement ? 1 : 0));
        EXPECT_EQ(run.count("sfx", "next level.mp3"), e.exit.nextSound ? 1 : 0);
    }
}

// The controls a player presses, by their pictures: the shared buttons, arrows, panels and
// plates, and the levels' tool and category buttons and thumbnails (not the items worn).
bool isControl(const std::string& picture) {
    for (const char* worn : {"_UI", "UseTool"})
        if (picture.find(worn) != std::string::npos) return false;
    for (const char* control : {"setting_", "Setting_", "btn_next", "panel", "Panel", "Plate", "plate", "Tool", "Thumb"})
        if (picture.find(control) != std::string::npos) return true;
    return false;
}

// Once the level is done, its next button, at the largest of its pulse, stands apart from
// every other control: no drawn pixel shared, and a gap of background between them.
TEST_P(LevelFrameExits, TheNextButtonStandsApartFromTheOtherControls) {
    constexpr float kLeastGap = 12.0f;   // design units, about 6 points on a 390-point phone
    LevelSession session(level().maker);
    session.play(level().complete + "wait 0.5\n");
    auto* frame = dynamic_cast<LevelFrame*>(session.layer());
    ASSERT_NE(frame, nullptr);
    kite::Sprite* next = frame->nextButton();
    ASSERT_TRUE(frame->nextRevealed());
    next->setScale(frame->chrome().reveal.pulseScale);
    for (const kite::Sprite* other : shownSprites(*frame->parent())) {
        if (other == next || !isControl(other->pictureName())) continue;
        const Crowding near = crowding(*next, *other, 2 * kLeastGap);
        EXPECT_EQ(near.sharedArea, 0) << other->pictureName() << " under the next button";
        EXPECT_GE(near.gap, kLeastGap) << other->pictureName() << " stands " << near.gap << " from the next button";
    }
}

// Every phase-complete burst under `node`.
void collectBursts(const kite::Node& node, std::vector<const kite::ParticleSystem*>& out) {
    const auto* burst = dynamic_cast<const kite::ParticleSystem*>(&node);
    if (burst != nullptr && burst->pictureName() == "PhaseCompleteParticle.plist") out.push_back(burst);
    for (const auto& child : node.children()) collectBursts(*child, out);
}

// From the moment the level is done until its last confetti has gone, the level's burst
// never falls over the next button as it is drawn.
TEST_P(LevelFrameExits, TheCompletionBurstKeepsOffTheNextButton) {
    LevelSession session(level().maker);
    session.play(level().complete);
    auto* frame = dynamic_cast<LevelFrame*>(session.layer());
    ASSERT_NE(frame, nullptr);
    const kite::Sprite* next = frame->nextButton();
    int seen = 0, over = 0;
    for (int f = 0; f < 4 * 60; ++f) {
        session.play("wait 0.016\n");   // one frame
        std::vector<const kite::ParticleSystem*> bursts;
        collectBursts(*frame->parent(), bursts);
        for (const kite::ParticleSystem* burst : bursts) {
            const kite::Affine toScene = burst->nodeToWorld();
            for (const kite::Rect& square : burst->particleSquares()) {
                ++seen;
                over += coversDrawn(*next, toScene, square) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(seen, 0) << "no burst seen";
    EXPECT_EQ(over, 0) << "of " << seen << " confetti seen over the frames, these fell over the next button";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFrameExits, testing::Range<size_t>(0, 11),
                         [](const testing::TestParamInfo<size_t>& test) { return std::string(rows()[test.param].name); });

} // namespace
