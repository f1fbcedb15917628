// Touch and key dispatch: front-most first over the running scene, one claimer per touch,
// listeners and the whole dispatch switched off and on, changes made during a delivery,
// and a touch converted through a squeezed layer into the layer's own space.
#include "fixtures/loop_engine.h"

#include <cmath>
#include <functional>
#include <limits>

namespace kite::testing {
namespace {

// Checks how touches and key releases travel from the engine's input queue to listeners attached
// to nodes. A test hangs probes under the fixture's layer, gives them listeners that write into
// one shared list, pushes input and steps a frame, then compares the list with the expected order.
// Pushing only queues: delivery happens inside the frame, so a switch or removal made between a
// push and its step already applies to that input. The last test follows a position instead, from
// layer space to window pixels and back.
class InputTest : public EngineTest {
protected:
    void SetUp() override {
        // The base sets up the engine that runScene needs, so it has to come first.
        EngineTest::SetUp();
        scene = runScene("Input");
        layer = scene->addChild(Layer::create());
    }

    // The parent owns the probe and the returned pointer only borrows it. A higher depth is drawn
    // later and so hears input earlier; at equal depth the later added child is in front.
    Probe* addProbe(Node* parent, const std::string& name, int depth = 0) {
        return parent->addChild(std::make_unique<Probe>(name, events), depth);
    }

    // A listener that writes "<name> <phase>" into `calls` and claims when `claims` says so.
    TouchListener* listen(Node* owner, const std::string& name,
                          std::function<bool(const Touch&)> claims = [](const Touch&) { return true; }) {
        TouchListener* l = engine->events().addTouchListener(owner);
        // Name and predicate are captured by copy because the callback runs in a later frame, when
        // the arguments of this call are gone. The line is written before the predicate is asked,
        // so a refused touch still leaves its "began" in the list.
        l->onBegan = [this, name, claims](const Touch& t) {
            calls.push_back(name + " began");
            return claims(t);
        };
        l->onMoved = [this, name](const Touch&) { calls.push_back(name + " moved"); };
        l->onEnded = [this, name](const Touch&) { calls.push_back(name + " ended"); };
        l->onCancelled = [this, name](const Touch&) { calls.push_back(name + " cancelled"); };
        return l;
    }

    // All three phases go through in a single frame. A key released after this call needs a step
    // of its own.
    void tap(int id = 0, float x = 10, float y = 10) {
        touch(TouchPhase::Down, id, x, y);
        touch(TouchPhase::Move, id, x + 1, y + 1);
        touch(TouchPhase::Up, id, x + 2, y + 2);
        step();
    }

    static bool never(const Touch&) { return false; }

    // Both pointers are borrowed: the engine owns the scene and the scene owns the layer.
    ProbeScene* scene = nullptr;
    Layer* layer = nullptr;
    // Kept apart from `events`, where probes note entering, leaving and destruction, so that
    // comparisons here see deliveries only.
    Events calls;
};

TEST_F(InputTest, BeganIsOfferedFrontMostFirstInReverseDrawOrder) {
    Probe* back = addProbe(layer, "back", -1);
    Probe* a = addProbe(layer, "a", 0);
    Probe* aTop = addProbe(a, "aTop", 5);
    Probe* b = addProbe(layer, "b", 2);
    Probe* sameDepthLater = addProbe(layer, "a-sibling", 0);
    // Registered in an order unlike the expected one, so that the order of registration alone
    // could not pass the test. As none of them claims, the offer runs through the whole list.
    listen(b, "b", never);
    listen(back, "back", never);
    listen(layer, "layer", never);
    listen(a, "a1", never);
    listen(aTop, "aTop", never);
    // A second listener on the same node: of two on one node, the one added later is asked first,
    // hence a2 before a1.
    listen(a, "a2", never);
    listen(sameDepthLater, "a-sibling", never);

    touch(TouchPhase::Down, 0, 10, 10);
    step();

    // Drawn: back, layer, a, aTop, a-sibling, b.
    const Events expected{"b began",  "a-sibling began", "aTop began", "a2 began",
                          "a1 began", "layer began",     "back began"};
    EXPECT_EQ(calls, expected);
}

TEST_F(InputTest, OnlyTheClaimerGetsTheRestOfItsTouch) {
    struct Case {
        const char* name;
        bool frontClaims;
        bool backClaims;
        Events expected;
    };
    const Case cases[] = {
        {"front claims", true, true, {"front began", "front moved", "front ended"}},
        {"back claims", false, true, {"front began", "back began", "back moved", "back ended"}},
        {"nobody claims", false, false, {"front began", "back began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case and removed at its end; listeners left over would answer in the
        // next case too, through predicates that refer to this one's `c`.
        Probe* backNode = addProbe(layer, "backNode", 0);
        Probe* frontNode = addProbe(layer, "frontNode", 1);
        listen(frontNode, "front", [&](const Touch&) { return c.frontClaims; });
        listen(backNode, "back", [&](const Touch&) { return c.backClaims; });
        calls.clear();
        tap();
        EXPECT_EQ(calls, c.expected);
        backNode->removeFromParent();
        frontNode->removeFromParent();
        // Lets a frame pass so that the removed nodes are destroyed before the next case adds its
        // own.
        step();
    }
}

TEST_F(InputTest, SimultaneousTouchesKeepTheirOwnClaimers) {
    Probe* left = addProbe(layer, "left", 1);
    Probe* right = addProbe(layer, "right", 0);
    // Claims by position: touch 1 at x 50 is taken here, while touch 2 at x 200 is refused and
    // goes on to `right`. That is why "left began" comes twice before "right began".
    listen(left, "left", [](const Touch& t) { return t.location.x < 100; });
    listen(right, "right");

    touch(TouchPhase::Down, 1, 50, 10);
    touch(TouchPhase::Down, 2, 200, 10);
    touch(TouchPhase::Move, 2, 210, 10);
    touch(TouchPhase::Move, 1, 60, 10);
    touch(TouchPhase::Cancel, 2, 210, 10);
    touch(TouchPhase::Up, 1, 60, 10);
    step();

    const Events expected{"left began",  "left began",      "right began",
                          "right moved", "left moved",      "right cancelled",
                          "left ended"};
    EXPECT_EQ(calls, expected);
}

TEST_F(InputTest, TouchRecordsCarryIdStartAndPreviousLocation) {
    std::vector<Touch> seen;
    TouchListener* l = engine->events().addTouchListener(layer);
    l->onBegan = [&](const Touch& t) { seen.push_back(t); return true; };
    l->onMoved = [&](const Touch& t) { seen.push_back(t); };
    l->onEnded = [&](const Touch& t) { seen.push_back(t); };

    touch(TouchPhase::Down, 7, 10, 20);
    touch(TouchPhase::Move, 7, 15, 25);
    touch(TouchPhase::Move, 7, 30, 40);
    touch(TouchPhase::Up, 7, 31, 41);
    touch(TouchPhase::Down, 7, 100, 200);   // the same id again starts afresh
    step();

    // Has to stop the test on a mismatch, since the loop below indexes arrays of five.
    ASSERT_EQ(seen.size(), 5u);
    // A touch's first record has its own location as the previous one. From then on it is the
    // location before: the Up at (31, 41) reports (30, 40).
    const Vec2 previous[] = {{10, 20}, {10, 20}, {15, 25}, {30, 40}, {100, 200}};
    const Vec2 start[] = {{10, 20}, {10, 20}, {10, 20}, {10, 20}, {100, 200}};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].id, 7);
        EXPECT_EQ(seen[i].previousLocation, previous[i]);
        EXPECT_EQ(seen[i].startLocation, start[i]);
    }
    EXPECT_EQ(seen[2].location, Vec2(30, 40));
}

TEST_F(InputTest, AFingerFarOutsideTheWindowIsHeldWithinAWindowOfItsEdges) {
    std::vector<Vec2> seen;
    TouchListener* l = engine->events().addTouchListener(layer);
    l->onBegan = [&](const Touch& t) { seen.push_back(t.location); return true; };
    l->onMoved = [&](const Touch& t) { seen.push_back(t.location); };
    l->onEnded = [&](const Touch& t) { seen.push_back(t.location); };
    // Coordinates are held between minus one and two window sizes on each axis, so a height of 3
    // windows comes back as 2. Values that are not finite are dropped whole, and so six events
    // leave four records.
    const Size window = engine->windowSize();
    const float inf = std::numeric_limits<float>::infinity();
    touch(TouchPhase::Down, 0, 10, 20);
    touch(TouchPhase::Move, 0, 1e12f, -1e12f);
    touch(TouchPhase::Move, 0, std::nanf(""), 5);   // dropped
    touch(TouchPhase::Move, 0, -inf, 5);            // dropped
    touch(TouchPhase::Move, 0, -1e30f, 3 * window.height);
    touch(TouchPhase::Up, 0, 700, 30);
    step();
    EXPECT_EQ(seen, (std::vector<Vec2>{{10, 20}, {2 * window.width, -window.height},
                                       {-window.width, 2 * window.height}, {700, 30}}));
}

TEST_F(InputTest, ListenersAndTheWholeDispatchSwitchOffAndOn) {
    TouchListener* touchListener = listen(layer, "layer");
    KeyListener* keys = engine->events().addKeyListener(layer);
    keys->onKeyReleased = [&](int code) { calls.push_back("key " + std::to_string(code)); };

    touchListener->setEnabled(false);
    tap();
    // A tap and a key go in together, so that only the kind of listener decides which one is
    // heard.
    keyRelease(kBackKey);
    step();
    EXPECT_EQ(calls, Events{"key 6"}) << "a switched-off touch listener leaves the keys working";

    touchListener->setEnabled(true);
    calls.clear();
    tap();
    EXPECT_EQ(calls, (Events{"layer began", "layer moved", "layer ended"}));

    engine->events().setEnabled(false);
    calls.clear();
    tap();
    keyRelease(kBackKey);
    step();
    EXPECT_TRUE(calls.empty()) << "no touch and no key while the dispatch is off";

    engine->events().setEnabled(true);
    // The list is not cleared after the check above, so input held back while the dispatch was off
    // would show up here as extra lines.
    tap();
    keyRelease(kBackKey);
    step();
    EXPECT_EQ(calls, (Events{"layer began", "layer moved", "layer ended", "key 6"}));
}

TEST_F(InputTest, MovesOfAClaimedTouchAreDroppedWhileItsListenerIsOff) {
    TouchListener* l = listen(layer, "layer");
    touch(TouchPhase::Down, 0, 1, 1);
    // The steps between the switches matter: without them all moves would be delivered after the
    // listener is on again. The claim outlives the pause, so the move to (3, 3) and the end still
    // arrive, and only the move to (2, 2) is lost.
    step();
    l->setEnabled(false);
    touch(TouchPhase::Move, 0, 2, 2);
    step();
    l->setEnabled(true);
    touch(TouchPhase::Move, 0, 3, 3);
    touch(TouchPhase::Up, 0, 3, 3);
    step();
    EXPECT_EQ(calls, (Events{"layer began", "layer moved", "layer ended"}));
}

TEST_F(InputTest, ListenersRemovedOrSwitchedOffDuringADeliveryAreNotCalledAfter) {
    Probe* back = addProbe(layer, "back", 0);
    Probe* middle = addProbe(layer, "middle", 1);
    Probe* front = addProbe(layer, "front", 2);
    listen(back, "back");
    TouchListener* middleListener = listen(middle, "middle");
    TouchListener* frontListener = engine->events().addTouchListener(front);
    frontListener->onBegan = [&](const Touch&) {
        calls.push_back("front began");
        middleListener->setEnabled(false);
        engine->events().removeListenersOf(back);
        // Refuses, so that the offer would go on to `middle` and `back` if the changes just made
        // did not count within the same delivery.
        return false;
    };

    KeyListener* firstKey = engine->events().addKeyListener(front);
    KeyListener* secondKey = engine->events().addKeyListener(layer);
    // Front-most first: `front` hears the key before the layer under it.
    firstKey->onKeyReleased = [&](int) {
        calls.push_back("front key");
        secondKey->setEnabled(false);
    };
    secondKey->onKeyReleased = [&](int) { calls.push_back("layer key"); };

    touch(TouchPhase::Down, 0, 1, 1);
    keyRelease(kBackKey);
    step();
    EXPECT_EQ(calls, (Events{"front began", "front key"}));
}

TEST_F(InputTest, ATouchWhoseClaimerGoesAwayIsForgotten) {
    Probe* claimer = addProbe(layer, "claimer", 1);
    listen(claimer, "claimer");
    listen(layer, "layer");
    touch(TouchPhase::Down, 0, 1, 1);
    step();

    claimer->removeFromParent();   // off the tree now, destroyed at the end of the frame
    // This move meets a claimer that is off the tree but not yet destroyed, the next one a claimer
    // that is gone.
    touch(TouchPhase::Move, 0, 2, 2);
    step();
    touch(TouchPhase::Move, 0, 3, 3);
    touch(TouchPhase::Up, 0, 3, 3);
    step();
    EXPECT_EQ(calls, Events{"claimer began"}) << "its moves reach nobody, not the layer either";

    // The same id goes down again as a new touch, and `layer`, now the front-most listener, can
    // claim it.
    tap();
    EXPECT_EQ(calls, (Events{"claimer began", "layer began", "layer moved", "layer ended"}));
}

TEST_F(InputTest, OnlyNodesOfTheRunningSceneListen) {
    // Declared before the scene because the scene's destructor still writes into it.
    Events otherEvents;
    ProbeScene other("Elsewhere", otherEvents);
    listen(&other, "elsewhere");
    listen(layer, "layer", never);
    KeyListener* strayKey = engine->events().addKeyListener(&other);
    strayKey->onKeyReleased = [&](int) { calls.push_back("elsewhere key"); };

    touch(TouchPhase::Down, 0, 1, 1);
    keyRelease(kBackKey);
    step();
    EXPECT_EQ(calls, Events{"layer began"});
}

TEST_F(InputTest, KeyReleasesReachEveryEnabledKeyListenerWithTheCode) {
    Probe* a = addProbe(layer, "a", 0);
    Probe* b = addProbe(layer, "b", 1);
    Probe* c = addProbe(layer, "c", 2);
    for (Probe* p : {a, b, c}) {
        KeyListener* k = engine->events().addKeyListener(p);
        // `p` is captured by value since it changes with each turn of the loop.
        k->onKeyReleased = [this, p](int code) { calls.push_back(p->name() + " " + std::to_string(code)); };
        if (p == b) k->setEnabled(false);
    }
    keyRelease(kBackKey);
    keyRelease(82);
    step();
    // A key release has no claimer: `c` hearing it does not keep it from `a`. The first code
    // reaches all its listeners before the second goes out.
    EXPECT_EQ(calls, (Events{"c 6", "a 6", "c 82", "a 82"}));
}

// A tall-screen scene squeezes its layer by 0.8 in Y about the centre; a touch on a node
// drawn at layer position p must come back as p in the layer's own space.
TEST_F(InputTest, ATouchIsConvertedThroughTheViewAndASqueezedLayer) {
    auto view = std::make_unique<View>("wedding", Size{1080, 1920});
    view->setDesignResolutionExactFit({768, 1024});
    engine->setView(std::move(view));
    engine->setWindowSize({1080, 1920});
    layer->setScaleY(0.8f);

    // Layer (100, 900) is drawn at design (100, 512 + 388 * 0.8) = (100, 822.4), which is
    // window pixel (140.625, (1024 - 822.4) * 1920 / 1024) = (140.625, 378).
    const Vec2 onScreen = engine->view()->designToView(layer->toWorldSpace({100, 900}));
    EXPECT_NEAR(onScreen.x, 140.625f, 1e-3f);
    EXPECT_NEAR(onScreen.y, 378.0f, 1e-3f);

    Vec2 seen;
    TouchListener* l = engine->events().addTouchListener(layer);
    l->onBegan = [&](const Touch& t) {
        seen = layer->toNodeSpace(engine->view()->viewToDesign(t.location));
        return true;
    };
    touch(TouchPhase::Down, 0, onScreen.x, onScreen.y);
    step();
    EXPECT_NEAR(seen.x, 100.0f, 1e-2f);
    // A conversion that left out the squeeze would give 822.4 here. The tolerance is wider than
    // above because the value has gone through the float conversions both ways.
    EXPECT_NEAR(seen.y, 900.0f, 1e-2f);
}

} // namespace
} // namespace kite::testing
