// Timed actions stepped by hand: end values, mid values, easing curves, time carried over
// from one step of a sequence to the next, zero-duration steps and repeats.
#include "fixtures/quiet_engine.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kite::test {
namespace {

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Steps `a` in frames of dt until it finishes; returns the number of frames taken.
int framesToFinish(Action& a, float dt = kFrame, int limit = 10000) {
    // step() returns a negative number while the action still runs and the unused time, zero or
    // more, once it has finished. A return of exactly 0 therefore means finished with nothing left
    // over.
    for (int i = 1; i <= limit; ++i)
        if (a.step(dt) >= 0.0f) return i;
    // Reached when the action outlasts the limit. Frame numbers start at 1, so a caller can tell
    // this from success by checking for a result above 0.
    return -1;
}

struct EndCase {
    const char* name;
    // A factory rather than a finished action, so each case builds its action only after the node
    // has its starting values.
    std::function<ActionPtr()> make;
    std::function<void(const Node&)> check;
};

// The relative cases depend on the start values set in the loop: moveBy {5, 5} from (10, 20) gives
// (15, 25), and rotateBy 720 from 10 gives 730, not wrapped. Moves to a fixed point are mostly
// compared exactly, because the last step must land on the target and not on a rounded sum.
TEST(Actions, EachActionEndsOnItsEndValues) {
    const EndCase cases[] = {
        {"moveTo", [] { return act::moveTo(0.5f, {300, -20}); },
         [](const Node& n) { EXPECT_EQ(n.position(), (Vec2{300, -20})); }},
        {"moveBy", [] { return act::moveBy(0.5f, {5, 5}); },
         [](const Node& n) { expectNear(n.position(), {15, 25}); }},
        {"jumpTo", [] { return act::jumpTo(0.8f, {441, 250}, 50, 1); },
         [](const Node& n) { expectNear(n.position(), {441, 250}); }},
        {"jumpTo 3 jumps", [] { return act::jumpTo(0.8f, {0, 0}, 50, 3); },
         [](const Node& n) { expectNear(n.position(), {0, 0}); }},
        {"scaleTo", [] { return act::scaleTo(0.2f, 1.1f); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.scaleX(), 1.1f); EXPECT_FLOAT_EQ(n.scaleY(), 1.1f); }},
        {"scaleTo x y", [] { return act::scaleTo(0.2f, 0.5f, 2.0f); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.scaleX(), 0.5f); EXPECT_FLOAT_EQ(n.scaleY(), 2.0f); }},
        {"rotateTo", [] { return act::rotateTo(1, 350); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.rotation(), 350); }},
        {"rotateBy", [] { return act::rotateBy(1, 720); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.rotation(), 730); }},
        {"fadeOut", [] { return act::fadeOut(0.3f); },
         [](const Node& n) { EXPECT_EQ(n.opacity(), 0); }},
        {"fadeTo", [] { return act::fadeTo(0.3f, 150); },
         [](const Node& n) { EXPECT_EQ(n.opacity(), 150); }},
        {"eased moveTo", [] { return act::elasticOut(act::moveTo(1, {77, 88}), 0.8f); },
         [](const Node& n) { EXPECT_EQ(n.position(), (Vec2{77, 88})); }},
        {"backIn scaleTo", [] { return act::backIn(act::scaleTo(0.4f, 3)); },
         [](const Node& n) { EXPECT_FLOAT_EQ(n.scaleX(), 3); }},
        {"elasticInOut moveTo", [] { return act::elasticInOut(act::moveTo(1, {0, 0}), 1.0f); },
         [](const Node& n) { EXPECT_EQ(n.position(), (Vec2{0, 0})); }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node n;
        n.setPosition(10, 20);
        // Starting at 10 makes rotateTo 350 turn backwards by 20 degrees, yet the angle must read
        // 350 at the end and not -10.
        n.setRotation(10);
        // Neither 0, 150 nor 255, so both fades really have to change the opacity.
        n.setOpacity(200);
        ActionPtr a = c.make();
        a->start(&n);
        EXPECT_GT(framesToFinish(*a), 0);
        EXPECT_TRUE(a->finished());
        c.check(n);
    }
}

TEST(Actions, IntervalsInterpolateLinearlyAndReturnTheirLeftover) {
    Node n;
    ActionPtr move = act::moveTo(1.0f, {100, 50});
    move->start(&n);
    EXPECT_LT(move->step(0.25f), 0.0f);
    expectNear(n.position(), {25, 12.5f});
    EXPECT_LT(move->step(0.5f), 0.0f);
    expectNear(n.position(), {75, 37.5f});
    // 0.75 s are already used, so this step reaches 1.5 s on a 1 s move: the position stops at the
    // target and the surplus 0.5 s is returned for whatever follows.
    EXPECT_NEAR(move->step(0.75f), 0.5f, 1e-6f);
    EXPECT_EQ(n.position(), (Vec2{100, 50}));

    n.setOpacity(255);
    ActionPtr fade = act::fadeOut(1.0f);
    fade->start(&n);
    fade->step(0.5f);
    // Half of 255 is 127.5; the opacity is rounded to 128, where cutting off the fraction would
    // give 127.
    EXPECT_EQ(n.opacity(), 128);
}

TEST(Actions, ZeroDurationJumpsToTheEndAtOnce) {
    Node n;
    ActionPtr a = act::moveTo(0, {40, 40});
    a->start(&n);
    // Elapsed time over duration would be 0/0 here, so a zero duration has to count as complete
    // even when no time passes.
    EXPECT_EQ(a->step(0.0f), 0.0f);
    EXPECT_EQ(n.position(), (Vec2{40, 40}));
}

TEST(Actions, JumpToPeaksHalfwayThroughEachJump) {
    Node n;
    ActionPtr one = act::jumpTo(1.0f, {100, 0}, 50, 1);
    one->start(&n);
    one->step(0.5f);
    expectNear(n.position(), {50, 50});

    // jumpTo starts from wherever the node is, and the half-finished first jump left it at (50,
    // 50).
    n.setPosition(0, 0);
    ActionPtr two = act::jumpTo(1.0f, {100, 0}, 50, 2);
    two->start(&n);
    // Two jumps share the second, so each lasts 0.5 s: the first peaks at 0.25 s and touches down
    // at 0.5 s.
    two->step(0.25f);
    expectNear(n.position(), {25, 50});
    two->step(0.25f);
    expectNear(n.position(), {50, 0});
    two->step(0.125f);
    // An eighth of a second into the second jump is a quarter of its arc, so the height is 4 * 50
    // * 0.25 * 0.75 = 37.5, while x follows the overall progress of 0.625.
    expectNear(n.position(), {62.5f, 37.5f});
}

struct TurnCase {
    float from, to, halfway;
};

// From 350 to 10 the node turns on by 20 degrees and passes 360, and from 10 to 350 it turns back
// through 0. A half turn has no shorter way and goes in the positive direction, so both 180 and
// -180 pass 90. Equal headings such as 720 and 0 do not turn at all.
TEST(Actions, RotateToTurnsTheShorterWayRound) {
    const TurnCase cases[] = {
        {350, 10, 360}, {10, 350, 0}, {0, 270, -45}, {0, 180, 90},
        {0, -180, 90},  {720, 0, 720}, {-170, 170, -180}, {90, 90, 90},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Node n;
        n.setRotation(c.from);
        ActionPtr a = act::rotateTo(1.0f, c.to);
        a->start(&n);
        a->step(0.5f);
        EXPECT_NEAR(n.rotation(), c.halfway, 1e-3f);
        a->step(0.5f);
        // The final angle is the value asked for, not the equivalent one the turn was heading to:
        // 350 to 10 approaches 370 and then reads 10.
        EXPECT_FLOAT_EQ(n.rotation(), c.to);
    }
}

struct CurveCase {
    const char* name;
    std::function<float(float)> curve;
    // Expected progress at t = 0.25, 0.5 and 0.75. Values below 0 or above 1 are intended, since
    // these curves swing past their ends.
    float at25, at50, at75;
};

// The numbers hang together: each Out curve is its In curve mirrored, out(t) = 1 - in(1 - t), as
// in backOut at 0.25, which is 1 - 0.182590 = 0.817410. InOut runs the In curve at half size in
// its first half, so elasticInOut 0.3 at 0.25 is half of -0.015625.
TEST(Actions, EasingCurvesAtTheirMidPoints) {
    const CurveCase cases[] = {
        {"backIn", act::easeBackIn, -0.064137f, -0.087698f, 0.182590f},
        {"backOut", act::easeBackOut, 0.817410f, 1.087697f, 1.064137f},
        {"elasticIn 0.3", [](float t) { return act::easeElasticIn(t, 0.3f); }, -0.005524f, -0.015625f, 0.088388f},
        {"elasticOut 0.3", [](float t) { return act::easeElasticOut(t, 0.3f); }, 0.911612f, 1.015625f, 1.005524f},
        {"elasticInOut 0.3", [](float t) { return act::easeElasticInOut(t, 0.3f); }, -0.007813f, 0.5f, 1.007812f},
        {"elasticIn 0.8", [](float t) { return act::easeElasticIn(t, 0.8f); }, 0.005104f, -0.022097f, -0.067650f},
        {"elasticOut 0.8", [](float t) { return act::easeElasticOut(t, 0.8f); }, 1.067650f, 1.022097f, 0.994896f},
        {"elasticInOut 0.8", [](float t) { return act::easeElasticInOut(t, 0.8f); }, -0.011049f, 0.5f, 1.011049f},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ends are compared exactly, because any error here would leave an eased action
        // slightly off its start or its target.
        EXPECT_EQ(c.curve(0.0f), 0.0f);
        EXPECT_EQ(c.curve(1.0f), 1.0f);
        EXPECT_NEAR(c.curve(0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(c.curve(0.5f), c.at50, 1e-5f);
        EXPECT_NEAR(c.curve(0.75f), c.at75, 1e-5f);
    }
}

TEST(Actions, EasingReshapesTheInnerActionsProgress) {
    Node n;
    ActionPtr a = act::elasticOut(act::moveTo(1.0f, {100, 0}), 0.3f);
    EXPECT_FLOAT_EQ(a->duration(), 1.0f);
    a->start(&n);
    a->step(0.5f);
    // The curve gives 1.015625 here, so the node is at about 101.56, past its target of 100.
    // Progress must not be clamped to 1 on the way.
    EXPECT_NEAR(n.position().x, 100 * act::easeElasticOut(0.5f, 0.3f), 1e-3f);
    // An action without a progress of its own is not eased but still runs.
    bool called = false;
    ActionPtr call = act::backOut(act::callFunc([&] { called = true; }));
    call->start(&n);
    EXPECT_GE(call->step(0.0f), 0.0f);
    EXPECT_TRUE(called);
}

TEST(Actions, LongSequenceCarriesLeftoverTimeAndDoesNotDrift) {
    Node n;
    std::vector<ActionPtr> steps;
    // A frame of 1/60 s covers about 1.67 of these steps. If unused time were dropped at the end
    // of a step, each frame would finish one step at most and the sequence would need 100 frames
    // instead of 60.
    for (int i = 0; i < 100; ++i) steps.push_back(act::moveBy(0.01f, {1, 0}));
    // frame is declared outside the loop because the callback reads it by reference, also for the
    // step made after the loop.
    int doneAtFrame = 0, frame = 0;
    steps.push_back(act::callFunc([&] { doneAtFrame = frame; }));
    ActionPtr seq = act::sequence(std::move(steps));
    EXPECT_NEAR(seq->duration(), 1.0f, 1e-4f);
    seq->start(&n);
    for (frame = 1; frame <= 59; ++frame) ASSERT_LT(seq->step(kFrame), 0.0f) << frame;
    expectNear(n.position(), {100 * 59 / 60.0f, 0}, 0.02f);
    // The loop left frame at 60, which is the number the callback records. The hundred rounded
    // durations must not add up to a 61st frame.
    EXPECT_GE(seq->step(kFrame), 0.0f);
    EXPECT_EQ(doneAtFrame, 60);
    expectNear(n.position(), {100, 0}, 1e-3f);
}

TEST(Actions, ZeroDurationStepsFinishInTheFrameTheyAreReached) {
    Node n;
    std::vector<std::string> log;
    auto note = [&](const char* s) { return act::callFunc([&log, s] { log.push_back(s); }); };
    ActionPtr seq = act::sequence(note("a"), act::delay(0), note("b"), act::moveTo(0, {5, 5}),
                                  act::sequence(note("c")), act::spawn(note("d"), act::fadeTo(0, 7)));
    seq->start(&n);
    // Nothing in the sequence takes time, including the nested sequence and the spawn, so the
    // whole frame comes back as leftover.
    EXPECT_NEAR(seq->step(kFrame), kFrame, 1e-7f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(n.position(), (Vec2{5, 5}));
    EXPECT_EQ(n.opacity(), 7);

    // A step reached exactly at a frame's end starts in that frame.
    log.clear();
    ActionPtr timed = act::sequence(act::delay(0.5f), note("half"), act::delay(0.5f), note("one"));
    timed->start(&n);
    // Quarter seconds are exact in binary, so the calls fall precisely on the ends of frames 2 and
    // 4. Were a call put off to the next frame, a fifth would be needed.
    EXPECT_EQ(framesToFinish(*timed, 0.25f), 4);
    EXPECT_EQ(log, (std::vector<std::string>{"half", "one"}));
}

TEST(Actions, DelayThenCallFiresOnTheFrameThatReachesTheDelay) {
    // 0.01f is a little under 0.01: a hundred of them fall just short of 1 s.
    const struct {
        float delay, dt;
        int expectedFrame;
    } cases[] = {{2.0f, kFrame, 120}, {1.0f, 0.01f, 100}, {0.3f, 0.1f, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        Node n;
        int firedAt = 0, frame = 0;
        ActionPtr seq = act::sequence(act::delay(c.delay), act::callFunc([&] { firedAt = frame; }));
        seq->start(&n);
        // firedAt stays 0 until the callback runs, which is unambiguous because frames count from
        // 1. The five spare frames let a late call show its actual frame number in the failure.
        for (frame = 1; frame <= c.expectedFrame + 5 && firedAt == 0; ++frame) seq->step(c.dt);
        EXPECT_EQ(firedAt, c.expectedFrame);
    }
}

TEST(Actions, SpawnEndsWithItsLongestPart) {
    Node n;
    ActionPtr s = act::spawn(act::moveTo(1.0f, {10, 0}), act::scaleTo(0.5f, 2.0f), act::rotateBy(0.75f, 90));
    EXPECT_FLOAT_EQ(s->duration(), 1.0f);
    s->start(&n);
    // At 0.6 s the scaling is over, the move is at 6 of 10 and the rotation is still under way.
    EXPECT_LT(s->step(0.6f), 0.0f);
    EXPECT_FLOAT_EQ(n.scaleX(), 2.0f);
    EXPECT_NEAR(n.position().x, 6.0f, 1e-4f);
    // 1.2 s have passed in total. The leftover is measured from the longest part, 1.2 - 1.0 = 0.2,
    // not from the rotation that ended at 0.75 s.
    EXPECT_NEAR(s->step(0.6f), 0.2f, 1e-5f);
    EXPECT_EQ(n.position(), (Vec2{10, 0}));
    EXPECT_FLOAT_EQ(n.rotation(), 90);
}

TEST(Actions, RepeatForeverRestartsWithTheLeftoverTime) {
    Node n;
    int count = 0;
    ActionPtr r = act::repeatForever(act::sequence(act::delay(0.1f), act::callFunc([&] { ++count; })));
    EXPECT_TRUE(std::isinf(r->duration()));
    r->start(&n);
    // One pass takes six frames, so 60 frames give ten calls. The result stays negative
    // throughout, since a repeat without end never reports itself finished.
    for (int i = 0; i < 60; ++i) EXPECT_LT(r->step(kFrame), 0.0f);
    EXPECT_EQ(count, 10);
    // The long step completes passes at 0.1, 0.2 and 0.3 s and leaves the fourth 0.05 s into its
    // delay.
    r->step(0.35f);   // a long frame runs the inner action several times
    EXPECT_EQ(count, 13);
    EXPECT_FALSE(r->finished());
}

TEST(Actions, RepeatForeverOfAnInstantActionRunsOncePerFrame) {
    Node n;
    int count = 0;
    // An instant action uses up no time, so repeating until the leftover is spent would never
    // return. One run per step is the limit.
    ActionPtr r = act::repeatForever(act::callFunc([&] { ++count; }));
    r->start(&n);
    for (int i = 0; i < 5; ++i) r->step(kFrame);
    EXPECT_EQ(count, 5);
    ActionPtr nested = act::repeatForever(act::sequence(act::delay(0), act::callFunc([&] { ++count; })));
    nested->start(&n);
    // A sequence made only of instant parts is under the same limit: a whole second still adds a
    // single call.
    nested->step(1.0f);
    EXPECT_EQ(count, 6);
}

TEST(Actions, HaltedCompositeStopsStepping) {
    Node n;
    bool later = false;
    // The callback has to exist before the sequence that contains it, so it goes through this
    // pointer, which is filled in before the first step.
    Action* self = nullptr;
    ActionPtr seq = act::sequence(act::callFunc([&] { self->halt(); }), act::callFunc([&] { later = true; }));
    self = seq.get();
    seq->start(&n);
    // A halted action reports neither completion nor leftover time: the result stays negative on
    // this step and the next, and the second callback is not reached.
    EXPECT_LT(seq->step(kFrame), 0.0f);
    EXPECT_LT(seq->step(kFrame), 0.0f);
    EXPECT_FALSE(later);
}

TEST_F(EngineTest, AnimateShowsEachFrameInTurn) {
    auto* sprite = scene_->addChild(Sprite::create("first.png"));
    ActionPtr a = act::animate({"a.png", "b.png", "c.png"}, 0.1f);
    EXPECT_NEAR(a->duration(), 0.3f, 1e-6f);
    // Started by hand and not through runAction, so only the explicit steps below advance it.
    // Starting already shows the first picture, before any time has passed.
    a->start(sprite);
    EXPECT_EQ(sprite->pictureName(), "a.png");
    // The steps add up to 0.05, 0.1, 0.2 and 0.25 s. A picture changes on the very step that
    // reaches its boundary, so b.png shows at 0.1 s. The last picture stays up for its full 0.1 s
    // and remains after the end.
    const struct {
        float dt;
        const char* shown;
    } steps[] = {{0.05f, "a.png"}, {0.05f, "b.png"}, {0.1f, "c.png"}, {0.05f, "c.png"}};
    for (const auto& s : steps) {
        a->step(s.dt);
        EXPECT_EQ(sprite->pictureName(), s.shown);
    }
    EXPECT_GE(a->step(0.05f), 0.0f);
    EXPECT_EQ(sprite->pictureName(), "c.png");
}

} // namespace
} // namespace kite::test
