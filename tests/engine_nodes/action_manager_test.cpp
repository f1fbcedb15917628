// Actions run by the engine: only for nodes in the running scene and while not paused,
// in the order they were added, and safely when callbacks stop actions or remove nodes.
#include "fixtures/quiet_engine.h"

#include <string>
#include <vector>

namespace kite::test {
namespace {

class Doomed : public Node {
public:
    // The flag is a local of the test while the node belongs to the fixture's scene, so the node
    // must die before the test body returns; otherwise the destructor would write through a dead
    // pointer.
    explicit Doomed(bool* destroyed) : destroyed_(destroyed) {}
    ~Doomed() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

using ActionManagerTest = EngineTest;

TEST_F(ActionManagerTest, ActionsOfANodeOutsideTheRunningSceneWait) {
    auto loose = Node::create();
    // The action is accepted and counts as busy at once, although the node has no scene yet. The
    // 60 frames that follow would finish this half-second move twice over if they counted.
    loose->runAction(act::moveTo(0.5f, {50, 0}));
    EXPECT_TRUE(loose->busy());
    frames(60);
    EXPECT_EQ(loose->position(), (Vec2{0, 0}));

    // Ownership moves into the scene here, and the returned raw pointer is the way to reach the
    // node from now on. The 30 frames after this make up exactly the 0.5 s the move needs, so no
    // earlier time was credited.
    Node* placed = scene_->addChild(std::move(loose));
    frames(30);
    EXPECT_EQ(placed->position(), (Vec2{50, 0}));
    EXPECT_FALSE(placed->busy());
}

TEST_F(ActionManagerTest, NothingMovesWhileThePauseLasts) {
    auto* n = scene_->addChild(Node::create());
    n->runAction(act::moveTo(1.0f, {60, 0}));
    engine_.pause();
    // Had the paused frames counted, the node would stand at x = 30 here. The full second is still
    // owed after resume().
    frames(30);
    EXPECT_EQ(n->position(), (Vec2{0, 0}));
    engine_.resume();
    frames(60);
    EXPECT_EQ(n->position(), (Vec2{60, 0}));
}

TEST_F(ActionManagerTest, RunningCountCountsUnfinishedActions) {
    auto* n = scene_->addChild(Node::create());
    n->runAction(act::delay(0.5f));
    n->runAction(act::delay(1.0f));
    n->runAction(act::repeatForever(act::rotateBy(1, 360)));
    EXPECT_EQ(n->runningActionCount(), 3);
    // 30 frames are 0.5 s, which ends the first delay only; the next 30 end the second. The
    // endless rotation never finishes by itself, so the count reaches 0 only through
    // stopAllActions().
    frames(30);
    EXPECT_EQ(n->runningActionCount(), 2);
    frames(30);
    EXPECT_EQ(n->runningActionCount(), 1);
    n->stopAllActions();
    EXPECT_EQ(n->runningActionCount(), 0);
    EXPECT_FALSE(n->busy());
}

TEST_F(ActionManagerTest, ActionsStepInTheOrderTheyWereAdded) {
    std::vector<std::string> log;
    auto* a = scene_->addChild(Node::create());
    auto* b = scene_->addChild(Node::create());
    // The pointer s is captured by value because the parameter is gone by the time the action
    // runs; the string literals it points to live on.
    auto note = [&](const char* s) { return act::callFunc([&log, s] { log.push_back(s); }); };
    // Adding to b before a, and to b again afterwards, tells the order of adding apart from both
    // tree order and grouping by node.
    b->runAction(note("b1"));
    a->runAction(note("a1"));
    b->runAction(note("b2"));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "a1", "b2"}));
}

TEST_F(ActionManagerTest, ActionsAddedByACallbackStartOnTheNextTick) {
    auto* a = scene_->addChild(Node::create());
    auto* b = scene_->addChild(Node::create());
    int calls = 0;
    a->runAction(act::callFunc([&] {
        b->runAction(act::callFunc([&] { ++calls; }));
        a->runAction(act::callFunc([&] { ++calls; }));
    }));
    // Only the outer callback runs in this frame. The two it adds wait, even the one for its own
    // node, so a callback that keeps adding actions cannot prolong the current tick.
    frames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(b->runningActionCount(), 1);
    frames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionManagerTest, CallbackStoppingItsOwnNodesActionsHaltsThemAtOnce) {
    auto* n = scene_->addChild(Node::create());
    bool after = false;
    n->runAction(act::moveBy(1.0f, {100, 0}));
    // The delay is reached on the sixth frame (6/60 = 0.1 s). The last callback takes no time and
    // would run in that same step if the sequence carried on after being stopped.
    n->runAction(act::sequence(act::delay(0.1f), act::callFunc([&] { n->stopAllActions(); }),
                               act::callFunc([&] { after = true; })));
    frames(6);
    EXPECT_FALSE(after);
    EXPECT_EQ(n->runningActionCount(), 0);
    const Vec2 stoppedAt = n->position();
    frames(30);
    EXPECT_EQ(n->position(), stoppedAt);
    n->runAction(act::moveBy(0.1f, {1, 0}));   // the node can run new actions afterwards
    frames(6);
    EXPECT_NEAR(n->position().x, stoppedAt.x + 1, 1e-4f);
}

TEST_F(ActionManagerTest, RemoveSelfInsideASequenceEndsTheNodesActions) {
    bool destroyed = false, after = false;
    auto* n = scene_->addChild(std::make_unique<Doomed>(&destroyed));
    n->runAction(act::sequence(act::delay(0.1f), act::removeSelf(), act::callFunc([&] { after = true; })));
    // Added after the sequence, so in the sixth frame its turn comes when the node has already
    // been removed.
    n->runAction(act::moveBy(1.0f, {100, 0}));
    // Five frames are 0.083 s, just short of the delay, so the node must still be in the scene.
    frames(5);
    EXPECT_EQ(scene_->children().size(), 1u);
    frames(1);
    EXPECT_TRUE(scene_->children().empty());
    EXPECT_FALSE(after);
    EXPECT_TRUE(destroyed);
    // The node is destroyed by now and n dangles; these frames step the engine on without it.
    frames(10);
}

TEST_F(ActionManagerTest, CallbackRemovingAnotherNodeStopsThatNodesActions) {
    auto* victim = scene_->addChild(Node::create());
    auto* killer = scene_->addChild(Node::create());
    victim->runAction(act::moveBy(1.0f, {100, 0}));
    killer->runAction(act::sequence(act::delay(0.1f), act::callFunc([&] { victim->removeFromParent(); })));
    killer->runAction(act::callFunc([&] {}));
    int afterRemoval = 0;
    // Stepped after the killer within the same tick: must not run for a removed node.
    victim->runAction(act::repeatForever(act::callFunc([&] { ++afterRemoval; })));
    frames(5);
    const int before = afterRemoval;
    // The sixth frame removes the victim before its repeating callback has its turn, so the
    // counter must keep the value it had after five frames.
    frames(1);
    EXPECT_EQ(afterRemoval, before);
    frames(5);
    EXPECT_EQ(killer->runningActionCount(), 0);
}

TEST_F(ActionManagerTest, CallbackRemovingTheWholeTreeIsSafe) {
    auto* holder = scene_->addChild(Node::create());
    std::vector<Node*> kids;
    for (int i = 0; i < 5; ++i) {
        Node* k = holder->addChild(Node::create());
        // Each child moves for about three frames and then clears its holder. The first callback
        // to run thus removes the child whose action is being stepped as well as its four
        // siblings, whose own actions are still waiting in the same tick.
        k->runAction(act::repeatForever(act::sequence(act::moveBy(0.05f, {1, 0}),
                                                      act::callFunc([holder] { holder->removeAllChildren(); }))));
        kids.push_back(k);
    }
    frames(10);
    EXPECT_TRUE(holder->children().empty());
}

} // namespace
} // namespace kite::test
