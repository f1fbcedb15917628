// One-shot keyed callbacks: timing on 1/60 s frames, replacement, cancel, callbacks that
// reschedule themselves or remove their node, and no time for nodes that are not running.
#include "fixtures/quiet_engine.h"

#include <string>
#include <vector>

namespace kite::test {
namespace {

using SchedulerTest = EngineTest;

// The callbacks store the loop's own frame number, captured by reference. At 1/60 s a frame, a
// delay of 2.0 s is 120 frames. The counter is still 0 while scheduling, so zeroAt being 1 shows
// that a zero delay waits for the first tick instead of running inside scheduleOnce.
TEST_F(SchedulerTest, FiresOnTheFrameThatReachesTheDelay) {
    auto* n = scene_->addChild(Node::create());
    int frame = 0, firedAt = 0, zeroAt = 0;
    n->scheduleOnce("two", 2.0f, [&] { firedAt = frame; });
    n->scheduleOnce("now", 0.0f, [&] { zeroAt = frame; });
    EXPECT_TRUE(n->isScheduled("two"));
    // Ten frames beyond the due one let a late firing show its real number, and a second firing
    // would overwrite firedAt.
    for (frame = 1; frame <= 130; ++frame) engine_.frame(kFrame);
    EXPECT_EQ(firedAt, 120);
    EXPECT_EQ(zeroAt, 1);
    EXPECT_FALSE(n->isScheduled("two"));
}

TEST_F(SchedulerTest, FloatFrameStepsDoNotCostAFrame) {
    // 0.01f is a little under 0.01: a hundred of them fall just short of 1 s.
    const struct {
        float delay, dt;
        // The frame the exact decimal values would give: 0.3 s in steps of 0.1 s is 3, though the
        // float sum may miss the delay by a rounding error.
        int expectedFrame;
    } cases[] = {{1.0f, 0.01f, 100}, {2.0f, kFrame, 120}, {0.5f, 0.1f, 5}, {0.3f, 0.1f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        auto* n = scene_->addChild(Node::create());
        int frame = 0, firedAt = 0;
        n->scheduleOnce("k", c.delay, [&] { firedAt = frame; });
        for (frame = 1; frame <= c.expectedFrame + 5; ++frame) engine_.frame(c.dt);
        EXPECT_EQ(firedAt, c.expectedFrame);
    }
}

TEST_F(SchedulerTest, SchedulingAPendingKeyAgainReplacesIt) {
    auto* n = scene_->addChild(Node::create());
    std::vector<std::string> log;
    n->scheduleOnce("k", 1.0f, [&] { log.push_back("first"); });
    frames(30);
    // The replacement restarts the full delay at frame 30, so it is due at frame 90. The empty log
    // at frame 89 also shows that the first callback, due at frame 60, is gone.
    n->scheduleOnce("k", 1.0f, [&] { log.push_back("second"); });
    frames(59);
    EXPECT_TRUE(log.empty());
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
    frames(120);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(SchedulerTest, UnscheduleCancelsOnlyThatKeyOfThatNode) {
    auto* a = scene_->addChild(Node::create());
    auto* b = scene_->addChild(Node::create());
    std::vector<std::string> log;
    a->scheduleOnce("k", 0.1f, [&] { log.push_back("a.k"); });
    a->scheduleOnce("j", 0.1f, [&] { log.push_back("a.j"); });
    b->scheduleOnce("k", 0.1f, [&] { log.push_back("b.k"); });
    a->unschedule("k");
    a->unschedule("missing");
    EXPECT_FALSE(a->isScheduled("k"));
    frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"a.j", "b.k"}));
}

TEST_F(SchedulerTest, ACallbackMayRescheduleItsOwnKey) {
    auto* n = scene_->addChild(Node::create());
    int count = 0;
    // A named std::function lets the lambda capture itself by reference and hand itself on. It
    // fires at frames 30, 60, 90 and 120, and the fourth call stops the chain.
    std::function<void()> tick = [&] {
        if (++count < 4) n->scheduleOnce("again", 0.5f, tick);
    };
    n->scheduleOnce("again", 0.5f, tick);
    frames(30);
    EXPECT_EQ(count, 1);
    // Clearing the fired entry must not also clear the one its callback has just added under the
    // same key.
    EXPECT_TRUE(n->isScheduled("again"));
    frames(200);
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(n->isScheduled("again"));
}

TEST_F(SchedulerTest, ACallbackMayRemoveItsNode) {
    auto* n = scene_->addChild(Node::create());
    bool otherFired = false;
    n->scheduleOnce("bye", 0.1f, [&] { n->removeFromParent(); });
    n->scheduleOnce("other", 0.1f, [&] { otherFired = true; });   // due in the same tick
    frames(20);
    EXPECT_TRUE(scene_->children().empty());
    EXPECT_FALSE(otherFired);
    EXPECT_EQ(engine_.scheduler().size(), 0);
}

TEST_F(SchedulerTest, TimeCountsOnlyWhileTheNodeRunsAndTheEngineIsNotPaused) {
    auto loose = Node::create();
    bool fired = false;
    loose->scheduleOnce("k", 0.5f, [&] { fired = true; });
    frames(60);
    EXPECT_FALSE(fired);
    Node* n = scene_->addChild(std::move(loose));
    // 15 frames before the pause and 15 after it make the 30 frames of 0.5 s. The 60 loose frames
    // and the 60 paused ones add nothing.
    frames(15);
    engine_.pause();
    frames(60);
    EXPECT_FALSE(fired);
    engine_.resume();
    frames(14);
    EXPECT_FALSE(fired);
    frames(1);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(n->isScheduled("k"));
}

} // namespace
} // namespace kite::test
