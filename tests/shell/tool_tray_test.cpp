// The tool mechanism on a live scene: which icons can be picked up, the picture in the
// hand following the finger, putting a tool back with its progress kept, icons inside a
// moving panel; and the completion rule.
#include "game_harness.h"

#include "common/completion.h"
#include "common/game_common.h"
#include "common/tool_tray.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace testing_support;
using kite::Vec2;

namespace {

constexpr Vec2 kIconAt{200, 150};
// Where a hand picture is parked while its tool rests. The tests compare it exactly, so it must
// equal the tray's own parking place.
constexpr Vec2 kFar{100000, 100000};

// A launched game whose running layer carries one icon, a panel layer and a picture for the
// hand; the tray works in that layer's space.
struct TrayScene {
    // Declared first and so destroyed last: the tray and the raw pointers below refer to nodes
    // that live in this game's scene.
    GameHarness game;
    kite::Node* layer = nullptr;
    kite::Sprite* icon = nullptr;
    kite::Sprite* hand = nullptr;
    // Held by pointer because the tray needs the layer, which is only known once the constructor
    // has launched the game.
    std::unique_ptr<ToolTray> tray;
    std::vector<std::string> calls;   // what the tool's callbacks saw, in order

    TrayScene() {
        game.launch();
        layer = game.layer();
        icon = createSprite(layer, "home.png", kIconAt, {.depth = 50});
        hand = createSprite(layer, "home.png", {0, 0}, {.depth = 50});
        tray = std::make_unique<ToolTray>(*layer);
    }
    // Replaces the callbacks of the given spec with ones that write to `calls`. They capture
    // `this`, so a TrayScene must not be copied or moved once a tool has been added.
    ToolId addTool(ToolSpec spec) {
        spec.onPick = [this] { calls.push_back("pick"); };
        spec.onMove = [this](const ToolMove& move) {
            // The x is cut to a whole number, so a move to (300, 400) is recorded as "move 300".
            calls.push_back("move " + std::to_string(int(move.point.x)));
        };
        spec.onRelease = [this] { calls.push_back("release"); };
        return tray->add(std::move(spec));
    }
};

struct GateCase {
    const char* name;
    void (*prepare)(kite::Sprite* icon);
    bool pickedWhenReadyGate;
    bool pickedWhenShownGate;
};

TEST(ToolTray, ReadyIconsOnlyArePickedUp) {
    // The ready gate wants full opacity, full scale and no running action, so it takes just the
    // first row. The shown gate ignores scale and movement but still refuses an opacity of 254.
    const GateCase cases[] = {
        {"ready", [](kite::Sprite*) {}, true, true},
        {"pressed (254)", [](kite::Sprite* i) { i->setOpacity(254); }, false, false},
        {"used up (150)", [](kite::Sprite* i) { i->setOpacity(ToolTray::kUsedUp); }, false, false},
        {"hidden (0)", [](kite::Sprite* i) { i->setOpacity(0); }, false, false},
        {"growing (scale 0.5)", [](kite::Sprite* i) { i->setScale(0.5f); }, false, true},
        {"bouncing", [](kite::Sprite* i) { TapEffect(i); }, false, true},
    };
    for (const GateCase& c : cases) {
        for (PickGate gate : {PickGate::Ready, PickGate::Shown, PickGate::Always}) {
            SCOPED_TRACE(std::string(c.name) + (gate == PickGate::Ready   ? ", ready gate"
                                                : gate == PickGate::Shown ? ", shown gate"
                                                                          : ", always"));
            TrayScene s;
            const ToolId tool = s.addTool({.icon = s.icon, .inHand = s.hand, .gate = gate});
            // The icon is changed after its tool was added, so the gate has to look at the icon's
            // state at the time of the touch.
            c.prepare(s.icon);
            const bool expected = gate == PickGate::Always ||
                                  (gate == PickGate::Ready ? c.pickedWhenReadyGate : c.pickedWhenShownGate);
            EXPECT_EQ(s.tray->pickAt(kIconAt), expected ? tool : ToolId{});
            EXPECT_EQ(s.tray->current(), expected ? tool : ToolId{});
        }
    }
}

// A When gate asks its level's own state, whatever the icon shows, and only for a touch on
// the icon.
TEST(ToolTray, AWhenGateTakesATouchOnlyWhileItsStateAllows) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "allowed" : "refused");
        TrayScene s;
        int asked = 0;
        // Counting the calls lets the test tell a touch that was refused by the state from one
        // that never reached the question. This tool also has no hand picture, which the tray must
        // accept.
        const ToolId tool = s.addTool({.icon = s.icon, .gate = PickGate::When, .when = [&] {
                                           ++asked;
                                           return allowed;
                                       }});
        s.icon->setOpacity(ToolTray::kUsedUp);   // not what this gate looks at
        EXPECT_EQ(s.tray->pickAt({600, 900}), ToolId{});
        EXPECT_EQ(asked, 0) << "a touch beside the icon does not ask";
        EXPECT_EQ(s.tray->pickAt(kIconAt), allowed ? tool : ToolId{});
        EXPECT_EQ(s.calls, allowed ? std::vector<std::string>{"pick"} : std::vector<std::string>{});
    }
}

TEST(ToolTray, ATouchBesideTheIconPicksNothing) {
    TrayScene s;
    s.addTool({.icon = s.icon, .inHand = s.hand});
    EXPECT_EQ(s.tray->pickAt({600, 900}), ToolId{});
    EXPECT_TRUE(s.calls.empty());
}

TEST(ToolTray, TheHandFollowsTheFingerAndGoesBackOnRelease) {
    TrayScene s;
    // The offset is added to the finger's place: a move to (300, 400) puts the hand at (300, 500).
    const ToolId tool = s.addTool({.icon = s.icon, .inHand = s.hand, .handOffset = {0, 100},
                                .whileHeld = IconWhileHeld::Hidden});
    EXPECT_EQ(s.hand->position(), kFar) << "rests parked until picked";
    ASSERT_EQ(s.tray->pickAt(kIconAt), tool);
    EXPECT_EQ(s.icon->opacity(), 0) << "the icon is empty while its tool is held";
    EXPECT_EQ(s.hand->position(), kFar) << "not placed on the touch that picks";

    s.tray->move({300, 400});
    EXPECT_EQ(s.hand->position(), Vec2(300, 500));
    s.tray->move({310, 420});
    s.tray->release();
    EXPECT_EQ(s.tray->current(), ToolId{});
    EXPECT_EQ(s.hand->position(), kFar);
    EXPECT_EQ(s.icon->opacity(), ToolTray::kAvailable);
    // Picking alone records no move, and the release comes once, after the last move.
    EXPECT_EQ(s.calls, (std::vector<std::string>{"pick", "move 300", "move 310", "release"}));

    // Moves after the release reach no tool.
    s.tray->move({320, 430});
    EXPECT_EQ(s.calls.size(), 4u);
}

TEST(ToolTray, ReleasedItFliesBackOntoItsIconThatShowsAgainBeforeItLands) {
    TrayScene s;
    // Released at x = 600 with the icon at x = 200, the picture is at 400 after 0.25 s. The icon
    // shows again at 0.4 s, checked at 0.45 s, and the picture lands at 0.5 s, checked at 0.55 s.
    s.addTool({.icon = s.icon, .inHand = s.hand, .whileHeld = IconWhileHeld::Hidden,
               .back = {.flySeconds = 0.5f, .iconSeconds = 0.4f}});
    s.tray->pickAt(kIconAt);
    s.tray->move({600, 150});
    s.tray->release();
    // The tool stops being current at once, although its picture is still in flight.
    EXPECT_EQ(s.tray->current(), ToolId{});
    EXPECT_EQ(s.hand->position(), Vec2(600, 150)) << "it leaves from the finger";
    s.game.run(0.25f);
    EXPECT_NEAR(s.hand->position().x, 400, 1) << "halfway";
    EXPECT_EQ(s.icon->opacity(), 0);
    s.game.run(0.2f);
    EXPECT_EQ(s.icon->opacity(), ToolTray::kAvailable);
    EXPECT_NE(s.hand->position(), kFar);
    s.game.run(0.1f);
    EXPECT_EQ(s.hand->position(), kFar) << "landed, it rests";

    // Taken again mid-flight, it stays in the hand.
    s.tray->pickAt(kIconAt);
    s.tray->move({600, 150});
    s.tray->release();
    s.game.run(0.25f);
    // At 0.25 s the icon is still empty, since it returns at 0.4 s, so the tool is taken by its
    // number instead of by a touch on the icon.
    s.tray->pick(ToolId::at(0));
    s.tray->move({300, 300});
    // This is longer than the 0.25 s left of the flight. A flight that the new pick had not
    // cancelled would have parked the picture by now.
    s.game.run(0.5f);
    EXPECT_EQ(s.hand->position(), Vec2(300, 300));
}

TEST(ToolTray, LetGoLeavesThePictureWhereItIsAndTheIconAsItIs) {
    TrayScene s;
    s.addTool({.icon = s.icon, .inHand = s.hand, .whileHeld = IconWhileHeld::Hidden});
    s.tray->pickAt(kIconAt);
    s.tray->move({300, 400});
    // letGo() ends the hold without calling onRelease and without restoring anything. The
    // release() after it finds no current tool, so the picture stays at (300, 400) and the icon
    // stays empty.
    s.tray->letGo();
    s.tray->release();
    EXPECT_EQ(s.tray->current(), ToolId{});
    EXPECT_EQ(s.hand->position(), Vec2(300, 400));
    EXPECT_EQ(s.icon->opacity(), 0);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"pick", "move 300"}));
}

TEST(ToolTray, PutAwayEndsAToolWithoutReleasingIt) {
    TrayScene s;
    const ToolId tool = s.addTool({.icon = s.icon, .inHand = s.hand, .rest = HandRest::Hide});
    s.tray->pickAt(kIconAt);
    s.tray->move({300, 400});
    EXPECT_TRUE(s.hand->visible());
    // Unlike release(), this sets the icon to the opacity it is given and skips onRelease, but it
    // still brings the hand picture to rest, here by hiding it.
    s.tray->putAway(tool, ToolTray::kUsedUp);
    EXPECT_EQ(s.tray->current(), ToolId{});
    EXPECT_FALSE(s.hand->visible());
    EXPECT_EQ(s.icon->opacity(), ToolTray::kUsedUp);
    EXPECT_FALSE(s.tray->available(tool)) << "a dimmed icon cannot be taken again";
    // Nothing is held any more, so this must not add a "release" to the calls.
    s.tray->release();
    EXPECT_EQ(s.calls, (std::vector<std::string>{"pick", "move 300"}));
}

TEST(ToolTray, PlacedOnPickWithAShiftAskedEachTime) {
    TrayScene s;
    float lift = 10;
    // The shift is asked at every placement, not once when the tool is added. The lift of 10 gives
    // (195, 160) on the pick; after it changes to 40, a move to (300, 400) gives (295, 440).
    s.addTool({.icon = s.icon, .inHand = s.hand, .handShift = [&lift] { return Vec2{-5, lift}; },
               .placeOnPick = true, .handDepth = 10});
    s.tray->pickAt(kIconAt);
    EXPECT_EQ(s.hand->position(), kIconAt + Vec2(-5, 10));
    // The picture was created at depth 50, so the pick has to change its depth.
    EXPECT_EQ(s.hand->depth(), 10);
    lift = 40;
    s.tray->move({300, 400});
    EXPECT_EQ(s.hand->position(), Vec2(295, 440));
}

TEST(ToolTray, IconsInAMovedPanelAreHitWhereTheyShow) {
    TrayScene s;
    kite::Node* panel = s.layer->addChild(kite::Layer::create(), 60);
    panel->setPosition(0, -500);
    kite::Sprite* icon = createSprite(panel, "home.png", {200, 650});   // shows at (200, 150)
    const ToolId tool = s.addTool({.icon = icon, .inHand = s.hand});
    // These are the icon's coordinates inside its panel. The panel is shifted by -500, so in the
    // layer's space the icon is at 650 - 500 = 150 and this touch misses.
    EXPECT_EQ(s.tray->pickAt({200, 650}), ToolId{});
    EXPECT_EQ(s.tray->pickAt({200, 150}), tool);
}

TEST(ToolTray, APickWhileAnotherToolIsHeldReleasesThatOne) {
    TrayScene s;
    const ToolId first = s.addTool({.icon = s.icon, .inHand = s.hand, .whileHeld = IconWhileHeld::Hidden});
    kite::Sprite* secondIcon = createSprite(s.layer, "home.png", {500, 150}, {.depth = 50});
    const ToolId second = s.addTool({.icon = secondIcon});
    s.tray->pick(first);
    // The first tool must be released in full, with its callback and its icon restored, before the
    // second one's onPick runs; the order of the calls below shows it.
    EXPECT_EQ(s.tray->pickAt({500, 150}), second);
    EXPECT_EQ(s.icon->opacity(), ToolTray::kAvailable);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"pick", "release", "pick"}));
}

TEST(ToolTray, NumbersThatAreNoToolAreIgnored) {
    TrayScene s;
    s.addTool({.icon = s.icon});
    // With one tool added, index 0 is the only valid one, so 1 is the first past the end.
    for (const ToolId bad : {ToolId{}, ToolId::at(-2), ToolId::at(1), ToolId::at(1000)}) {
        SCOPED_TRACE(bad.index());
        s.tray->pick(bad);
        s.tray->putAway(bad, ToolTray::kUsedUp);
        EXPECT_FALSE(s.tray->available(bad));
        EXPECT_EQ(s.tray->spec(bad), nullptr);
        EXPECT_EQ(s.tray->current(), ToolId{});
    }
}

// ---- completion ---------------------------------------------------------------------

struct CompletionCase {
    const char* name;
    std::vector<int> marks;
    int completions;
    // The position is counted from 0: marks {1, 1, 0, 0, 2} complete at index 4, because the
    // repeats do not count as new steps.
    int completingMark;   // index into marks of the mark that completed, or -1
};

TEST(Completion, AllStepsInAnyOrderCompleteOnce) {
    const CompletionCase cases[] = {
        {"in order", {0, 1, 2}, 1, 2},
        {"reversed", {2, 1, 0}, 1, 2},
        {"repeats before the last", {1, 1, 0, 0, 2}, 1, 4},
        {"marks after completion", {0, 1, 2, 2, 0}, 1, 2},
        {"one step missing", {0, 2, 0, 2}, 0, -1},
        {"steps that are not there", {3, -1, 0, 1}, 0, -1},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        int completions = 0;
        // There are three steps, 0 to 2. Marks {3, -1, 0, 1} are four in number but hold only two
        // real steps, so the callback does not run.
        Completion done(3, [&completions] { ++completions; });
        int completing = -1;
        for (size_t i = 0; i < c.marks.size(); ++i) {
            // A later mark that also returned true would overwrite the index, so the row with
            // marks after completion would end at 3 or 4 instead of 2.
            if (done.mark(ToolId::at(c.marks[i]))) completing = static_cast<int>(i);
        }
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(completing, c.completingMark);
        EXPECT_EQ(done.complete(), c.completions > 0);
    }
}

} // namespace
