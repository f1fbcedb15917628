// The scene frame: set-up values, the delayed registration, the two input-hold variants,
// the back key's sequence, the touch-end log line and the touch point on the squeezed layer.
#include "game_harness.h"
#include "probe_scene.h"

#include <gtest/gtest.h>

using namespace testing_support;
using kite::TouchPhase;
using kite::Vec2;

namespace {

// Runs one probe scene under several rows of frame values and checks that the frame's behaviour
// follows the row. ProbeGame launches the game, swaps the probe in and clears the records; a test
// then usually waits for the listeners, sends touches or keys, and reads the probe's lists or the
// harness's records. Timings are derived from the row's delay and fade, so changing a row can
// shift what a test measures.
constexpr int kOtherKey = 4;   // a key the frame ignores: shows only whether keys get through

// Numbering starts at 1 here, so a log counter that ignored the row and began at 0 would be
// noticed.
constexpr SceneValues kListenerRow{
    .className = "ProbeScene", .whichLevel = 4, .registrationDelay = 0.2f,
    .inputHold = InputHold::Listener, .backgroundStretch = 1.27f, .logNumberStart = 1,
    .touchEndFormat = "Bubble[%d]->setPosition(Vec2(%0.2f,%0.2f));",
    .backKey = BackKey::toLevelScreen(0.5f, true)};
// The row with the dispatch hold, which stops keys as well as touches, and with the longest fade,
// 1 s.
constexpr SceneValues kDispatchRow{
    .className = "ProbeScene", .whichLevel = 6, .registrationDelay = 2.0f,
    .inputHold = InputHold::Dispatch, .backgroundStretch = 1.25f, .logNumberStart = 0,
    .touchEndFormat = "posDrop[%d]=Vec2(%0.2f,%0.2f);",
    .backKey = BackKey::toLevelScreen(1.0f, false)};
// A fade of 0 means the back key changes the scene without a transition.
constexpr SceneValues kMakeupRow{
    .className = "ProbeScene", .whichLevel = 7, .registrationDelay = 1.0f,
    .inputHold = InputHold::Listener, .backgroundStretch = 1.27f, .logNumberStart = 0,
    .touchEndFormat = "pos[%d]=Vec2(%0.2f,%0.2f);", .backKey = BackKey::toLevelScreen(0.0f, true)};
constexpr SceneValues kStageRow{
    .className = "ProbeScene", .whichLevel = 11, .registrationDelay = 2.0f,
    .inputHold = InputHold::Listener, .backgroundStretch = 1.32f, .logNumberStart = 0,
    .touchEndFormat = "pos[%d]=Vec2(%0.2f,%0.2f);",
    .backKey = BackKey::toLevelScreen(0.5f, false, false)};

// The launched game with a probe scene of row `Row` replacing the main screen.
template <const SceneValues& Row>
struct ProbeGame {
    using Probe = ProbeScene<Row>;
    GameHarness game;
    // Belongs to the running scene, so it must not be used once the scene has been replaced.
    Probe* probe = nullptr;

    explicit ProbeGame(HarnessOptions options = {}) : game(std::move(options)) {
        game.launch();
        game.engine().replaceScene(Probe::createScene());
        // A frame has to pass before layer() is read: the cast below is unchecked and would
        // otherwise be applied to the main screen's layer.
        game.frames(1);
        probe = static_cast<Probe*>(game.layer());
        // Start-up logs, sounds and host calls are dropped, so tests can expect empty records or
        // exact counts.
        game.clearRecords();
    }
    // The extra 0.05 s, three frames at 60 per second, carries the clock clearly past the delay;
    // the listener row waits 0.25 s.
    void waitForListeners() { game.run(Row.registrationDelay + 0.05f); }
};

// ---- set-up -------------------------------------------------------------------------

template <const SceneValues& Row>
void expectSetUp(const char* name) {
    SCOPED_TRACE(name);
    ProbeGame<Row> g;
    EXPECT_EQ(whichLevel, Row.whichLevel);
    EXPECT_FLOAT_EQ(g.probe->offset(), 130.0f);
    EXPECT_FLOAT_EQ(g.probe->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(g.probe->scaleY(), 0.8f);
    // The background is a child of the squeezed layer, so the two scales multiply: 1.27 * 0.8 =
    // 1.016 and 1.25 * 0.8 = 1.0. The stretch makes up for the squeeze.
    EXPECT_FLOAT_EQ(g.probe->background()->scaleY(), Row.backgroundStretch);
    EXPECT_FLOAT_EQ(g.probe->background()->scaleX(), 1.0f);
    EXPECT_EQ(g.probe->logNumber(), Row.logNumberStart);
    EXPECT_EQ(g.game.sceneName(), "ProbeScene");
}

TEST(SceneFrame, SetUpAppliesTheRow) {
    expectSetUp<kListenerRow>("listener row");
    expectSetUp<kDispatchRow>("dispatch row");
    expectSetUp<kMakeupRow>("makeup row");
    expectSetUp<kStageRow>("stage row");
}

TEST(SceneFrame, LandscapeDesignSqueezesAlongX) {
    HarnessOptions wide;
    // Wider than tall, so the design space is landscape and the 0.8 squeeze moves from Y to X.
    wide.window = {1024, 768};
    ProbeGame<kListenerRow> g(std::move(wide));
    EXPECT_FLOAT_EQ(g.probe->scaleX(), 0.8f);
    EXPECT_FLOAT_EQ(g.probe->scaleY(), 1.0f);
}

// ---- registration delay -------------------------------------------------------------

template <const SceneValues& Row>
void expectInputOnlyAfterDelay(const char* name) {
    SCOPED_TRACE(name);
    ProbeGame<Row> g;
    // Stops 0.1 s short of the delay. For the 0.2 s row the first tap falls at about 0.1 s and the
    // second at about 0.25 s.
    g.game.run(Row.registrationDelay - 0.1f);
    g.game.tap({100, 100});
    g.game.key(kOtherKey);
    EXPECT_TRUE(g.probe->began.empty());
    EXPECT_TRUE(g.probe->keys.empty());
    // No touch-end line either, so the end of the early tap did not reach the frame.
    EXPECT_TRUE(g.game.recorded().logs.empty());
    g.game.run(0.15f);
    g.game.tap({100, 100});
    g.game.key(kOtherKey);
    // Exactly one: the early tap was dropped, not kept and delivered later.
    EXPECT_EQ(g.probe->began.size(), 1u);
    EXPECT_EQ(g.probe->keys, std::vector<int>{kOtherKey});
}

TEST(SceneFrame, TouchesAndKeysArriveOnlyAfterTheRegistrationDelay) {
    expectInputOnlyAfterDelay<kListenerRow>("0.2 s");
    expectInputOnlyAfterDelay<kMakeupRow>("1.0 s");
    expectInputOnlyAfterDelay<kDispatchRow>("2.0 s");
}

// ---- input holds --------------------------------------------------------------------

template <const SceneValues& Row>
void expectHold(const char* name, bool keysDuringHold) {
    SCOPED_TRACE(name);
    ProbeGame<Row> g;
    g.waitForListeners();
    g.probe->HoldTouchOFF(0.5f);
    // The first tap falls 0.2 s into a 0.5 s hold, the second at about 0.6 s, after it has ended.
    g.game.run(0.2f);
    g.game.tap({100, 100});
    g.game.key(kOtherKey);
    EXPECT_TRUE(g.probe->began.empty());
    EXPECT_EQ(g.probe->keys.size(), keysDuringHold ? 1u : 0u);
    g.game.run(0.4f);
    g.game.tap({100, 100});
    g.game.key(kOtherKey);
    EXPECT_EQ(g.probe->began.size(), 1u);
    // The listener variant got both keys. The dispatch variant got the later one alone, so a key
    // pressed during the hold is lost and not queued.
    EXPECT_EQ(g.probe->keys.size(), keysDuringHold ? 2u : 1u);
}

TEST(SceneFrame, HoldBlocksTouchesAndForDispatchAlsoKeys) {
    expectHold<kListenerRow>("listener variant", true);
    expectHold<kDispatchRow>("dispatch variant", false);
}

template <const SceneValues& Row>
void expectSecondHoldRestartsTheWait(const char* name) {
    SCOPED_TRACE(name);
    ProbeGame<Row> g;
    g.waitForListeners();
    g.probe->HoldTouchOFF(0.5f);
    g.game.run(0.3f);
    // Moves the end of the hold from 0.5 s to 0.3 + 0.5 = 0.8 s. If the first wait were still
    // running, it would let the tap at 0.7 s through.
    g.probe->HoldTouchOFF(0.5f);
    g.game.run(0.4f);   // 0.7 s after the first hold
    g.game.tap({100, 100});
    EXPECT_TRUE(g.probe->began.empty());
    g.game.run(0.1f);   // past 0.8 s
    g.game.tap({100, 100});
    EXPECT_EQ(g.probe->began.size(), 1u);
}

TEST(SceneFrame, SecondHoldRestartsTheWait) {
    expectSecondHoldRestartsTheWait<kListenerRow>("listener variant");
    expectSecondHoldRestartsTheWait<kDispatchRow>("dispatch variant");
}

TEST(SceneFrame, BackKeyDuringHold) {
    {
        SCOPED_TRACE("listener hold: the back key still leaves");
        ProbeGame<kListenerRow> g;
        g.waitForListeners();
        g.probe->HoldTouchOFF(2.0f);
        g.game.back();
        // Past the 0.5 s fade but far inside the 2 s hold, so the scene change cannot be due to
        // the hold ending.
        g.game.run(0.6f);
        EXPECT_EQ(g.game.sceneName(), "LevelScreen");
    }
    {
        SCOPED_TRACE("dispatch hold: the back key does nothing");
        ProbeGame<kDispatchRow> g;
        g.waitForListeners();
        g.probe->HoldTouchOFF(2.0f);
        g.game.back();
        // Longer than this row's 1 s fade and shorter than the hold: an accepted press would have
        // changed the scene by now.
        g.game.run(1.5f);
        EXPECT_EQ(g.game.sceneName(), "ProbeScene");
    }
}

// ---- back key -----------------------------------------------------------------------

template <const SceneValues& Row>
void expectBackKey(const char* name, int interstitials, float secondPressAfter, int leaves) {
    // A negative secondPressAfter means no second press; leaves is the number of changes to the
    // level screen expected in the trace.
    SCOPED_TRACE(name);
    ProbeGame<Row> g;
    g.waitForListeners();
    g.game.back();
    // Checked before more time runs, so the interstitial has to be requested by the key press
    // itself and not at the end of the fade.
    EXPECT_EQ(g.game.countHost("ShowFullScreenAd()V"), interstitials);
    // Without a transition the scene is gone already; with a fade it is still shown.
    if (Row.backKey.fadeSeconds > 0) {
        // A busy background is also the condition under which further back presses are ignored.
        EXPECT_TRUE(g.probe->background()->busy());
    }
    if (secondPressAfter >= 0) {
        g.game.run(secondPressAfter);
        // Pressed only while the probe is still shown, otherwise the key would go to the level
        // screen.
        if (g.game.sceneName() == "ProbeScene") g.game.back();
    }
    g.game.run(Row.backKey.fadeSeconds + 0.1f);
    EXPECT_EQ(g.game.sceneName(), "LevelScreen");
    int replacements = 0;
    // The scene's name cannot tell one change from two to the same screen, so the changes are
    // counted in the trace.
    for (const std::string& line : g.game.recorded().trace) {
        if (line.find(" scene LevelScreen") != std::string::npos) ++replacements;
    }
    EXPECT_EQ(replacements, leaves);
}

TEST(SceneFrame, BackKeyLeavesForTheLevelScreenOnce) {
    expectBackKey<kListenerRow>("interstitial, fade 0.5", 1, -1, 1);
    expectBackKey<kDispatchRow>("no interstitial, fade 1.0", 0, -1, 1);
    expectBackKey<kMakeupRow>("interstitial, no transition", 1, -1, 1);
    expectBackKey<kListenerRow>("second press inside the 2 s guard", 1, 0.1f, 1);
}

TEST(SceneFrame, BackKeyIgnoredWhileTheBackgroundIsBusy) {
    ProbeGame<kListenerRow> g;
    g.waitForListeners();
    // A plain delay makes the background busy without changing how it looks.
    g.probe->background()->runAction(kite::act::delay(1.0f));
    g.game.back();
    // Longer than the 0.5 s fade, so a press that had been accepted would show as a new scene.
    g.game.run(0.7f);
    EXPECT_EQ(g.game.sceneName(), "ProbeScene");
    EXPECT_EQ(g.game.countHost("ShowFullScreenAd()V"), 0);
    // Brings the total to 1.1 s, past the 1 s delay, and the back key works again.
    g.game.run(0.4f);
    g.game.back();
    g.game.run(0.6f);
    EXPECT_EQ(g.game.sceneName(), "LevelScreen");
}

TEST(SceneFrame, OtherKeysAreIgnored) {
    // This row has no fade, so a key wrongly taken for the back key would change the scene within
    // the two frames below.
    ProbeGame<kMakeupRow> g;
    g.waitForListeners();
    g.game.key(kOtherKey);
    g.game.frames(2);
    EXPECT_EQ(g.game.sceneName(), "ProbeScene");
    EXPECT_TRUE(g.game.recorded().host.empty());
}

// ---- touch-end log line -------------------------------------------------------------

TEST(SceneFrame, TouchEndAndCancelWriteTheLogLine) {
    ProbeGame<kListenerRow> g;
    g.waitForListeners();
    g.game.touch(TouchPhase::Down, {10, 20});
    g.game.frames(1);
    g.game.touch(TouchPhase::Move, {30.5f, 40.25f});
    g.game.frames(1);
    // A cancelled touch is logged like a lifted one, with its last point. The down and move before
    // it add no line.
    g.game.touch(TouchPhase::Cancel, {30.5f, 40.25f});
    g.game.frames(1);
    g.game.tap({700, 1000});
    EXPECT_EQ(g.game.recorded().logs,
              (std::vector<std::string>{"game: Bubble[1]->setPosition(Vec2(30.50,40.25));",
                                        "game: Bubble[2]->setPosition(Vec2(700.00,1000.00));"}));
    // Started at 1 and raised once for each of the two lines, so it holds the next number to use.
    EXPECT_EQ(g.probe->logNumber(), 3);
}

// ---- touch point --------------------------------------------------------------------

struct SqueezeCase {
    const char* name;
    kite::Size window;
    Vec2 view;   // where the player touches, window pixels from the top left
};

// The target sprite sits at layer point (200, 900). In portrait the layer is squeezed in Y
// about 512 (design y 512 + 388 * 0.8 = 822.4); in landscape in X about 512.
TEST(SceneFrame, TouchPointIsInTheSqueezedLayersOwnSpace) {
    // The portrait touch is 1024 - 822.4 = 201.6 pixels from the top, and half of that in the
    // half-size window. In landscape x is 512 - 312 * 0.8 = 262.4, and y is -132 because layer
    // point 900 lies above the 768 high design.
    const SqueezeCase cases[] = {
        {"portrait, window = design", {768, 1024}, {200, 1024 - 822.4f}},
        {"portrait, half-size window", {384, 512}, {100, (1024 - 822.4f) / 2}},
        {"landscape", {1024, 768}, {512 + (200 - 512) * 0.8f, 768 - 900}},
    };
    for (const SqueezeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeGame<kListenerRow> g({.window = c.window});
        g.waitForListeners();
        // The event is pushed raw, in window pixels, because the harness's own touch calls take
        // layer points and would hide the conversion under test.
        kite::InputEvent down;
        down.phase = TouchPhase::Down;
        down.location = c.view;
        g.game.engine().pushInput(down);
        g.game.frames(1);
        ASSERT_EQ(g.probe->began.size(), 1u);
        EXPECT_NEAR(g.probe->began[0].x, 200.0f, 0.05f);
        EXPECT_NEAR(g.probe->began[0].y, 900.0f, 0.05f);
        // The sprite's box and the touch point must be in the same space for this hit test to
        // work.
        EXPECT_TRUE(g.probe->targetHit);
    }
}

} // namespace
