// The node tree: depth order, drawing order, geometry (boxes, layers scaled about their
// centre), enter/exit and deferred destruction of removed nodes.
#include "fixtures/quiet_engine.h"

#include <string>
#include <vector>

namespace kite::test {
namespace {

// The unnamed namespace lets this share its name with the helper in actions_test.cpp without a
// clash at link time.
void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Records its own draws (with the transform it was given) and its destruction.
class Probe : public Node {
public:
    // Either pointer may be null, which turns that record off. Neither is owned, so both the log
    // and the flag must outlive the probe.
    Probe(std::string name, std::vector<std::string>* log, bool* destroyed = nullptr)
        : name_(std::move(name)), log_(log), destroyed_(destroyed) {}
    ~Probe() override {
        if (destroyed_) *destroyed_ = true;
    }
    void draw(DrawContext&, const Affine& nodeToSurface) override {
        if (log_) log_->push_back(name_);
        // Holds the transform of the latest draw only, and keeps its default until the probe has
        // been visited.
        lastTransform = nodeToSurface;
    }
    void onEnter() override {
        // The base class still has to do its own entering; the probe only counts on top of that,
        // so the tests see a node's normal behaviour.
        Node::onEnter();
        ++enters;
    }
    void onExit() override {
        Node::onExit();
        ++exits;
    }

    Affine lastTransform;
    int enters = 0;
    int exits = 0;

private:
    std::string name_;
    std::vector<std::string>* log_;
    bool* destroyed_;
};

// Draws nothing: the tests only look at what the nodes were asked to draw.
class NullRenderer : public Renderer {
public:
    void begin(Texture&) override {}
    void clear(Color4B) override {}
    void drawQuad(const Quad&) override {}
    void end() override {}
};

// Lists the tags in the order children() holds them, which lets a test compare the whole sorting
// at once.
std::vector<int> tagsOf(const Node& parent) {
    std::vector<int> tags;
    for (const auto& c : parent.children()) tags.push_back(c->tag());
    return tags;
}

std::unique_ptr<Node> tagged(int tag) {
    auto n = Node::create();
    n->setTag(tag);
    return n;
}

// Sorted by depth the tags group as -1: 2, 5, then 0: 3, 6, then 3: 1, 4. Tag 6 is added without a
// depth and lands behind tag 3, so the default depth is 0.
TEST(NodeTree, ChildrenSortByDepthAndKeepArrivalOrderWithinADepth) {
    Node root;
    root.addChild(tagged(1), 3);
    root.addChild(tagged(2), -1);
    root.addChild(tagged(3), 0);
    root.addChild(tagged(4), 3);
    root.addChild(tagged(5), -1);
    root.addChild(tagged(6));
    EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 5, 3, 6, 1, 4}));

    root.childByTag(2)->setDepth(-1);   // re-ordered: goes after the others of its depth
    // The depth did not change in value, yet setting it counts as a new arrival, so 2 moves behind
    // 5. Code that sets a depth again can therefore change what is drawn on top.
    EXPECT_EQ(tagsOf(root), (std::vector<int>{5, 2, 3, 6, 1, 4}));
    root.childByTag(4)->setDepth(-5);
    EXPECT_EQ(tagsOf(root), (std::vector<int>{4, 5, 2, 3, 6, 1}));
    EXPECT_EQ(root.childByTag(99), nullptr);
}

// The node itself is drawn between its children of negative depth and the rest, so a child of
// depth 0 already covers its parent.
TEST(NodeTree, VisitDrawsBackChildrenThenSelfThenTheRestAndSkipsHidden) {
    std::vector<std::string> log;
    Probe root("root", &log);
    root.addChild(std::make_unique<Probe>("front", &log), 2);
    root.addChild(std::make_unique<Probe>("back", &log), -1);
    root.addChild(std::make_unique<Probe>("level", &log), 0);
    auto* hidden = root.addChild(std::make_unique<Probe>("hidden", &log), 1);
    // This child is visible itself and must still be missing from the log: hiding a node hides
    // everything below it.
    hidden->addChild(std::make_unique<Probe>("under-hidden", &log));
    hidden->setVisible(false);

    NullRenderer renderer;
    DrawContext ctx(renderer, 10, 10);
    root.visit(ctx, Affine::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"back", "root", "level", "front"}));
}

TEST(NodeTree, VisitPassesParentToSurfaceTimesNodeToParent) {
    Probe root("root", nullptr);
    root.setContentSize({100, 100});
    root.setPosition(50, 50);
    root.setRotation(30);
    auto* child = root.addChild(std::make_unique<Probe>("child", nullptr));
    child->setContentSize({10, 20});
    child->setPosition(10, 5);
    child->setScale(2);

    // Turns y upside down, (x, y) to (x, 480 - y), as needed to go from node coordinates with y
    // upwards to a surface whose rows run downwards.
    const Affine surface = Affine::translation(0, 480) * Affine::scaling(1, -1);
    NullRenderer renderer;
    DrawContext ctx(renderer, 10, 10);
    root.visit(ctx, surface);
    // The rightmost matrix applies first: child to root, root to its parent, then on to the
    // surface. With a rotated root and a flipped surface a wrong order would show in the result.
    const Affine expected = surface * root.nodeToParent() * child->nodeToParent();
    for (Vec2 p : {Vec2{0, 0}, Vec2{10, 20}})
        expectNear(child->lastTransform.apply(p), expected.apply(p));
}

struct BoxCase {
    const char* name;
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Rect expected;
};

// Rotation is clockwise in this space with y upwards. Turned 90 degrees about its bottom-left
// corner, the 40 long side points down from (100, 100) to y = 60 and the 20 side points right to x
// = 120, which gives {100, 60, 20, 40}. Scaling from the top-right anchor keeps that corner in
// place, so the origin is (100 - 80, 100 - 10) = (20, 90).
TEST(NodeTree, BoundingBoxFollowsAnchorScaleAndRotation) {
    // A 40 x 20 node at (100, 100).
    const BoxCase cases[] = {
        {"centred", {0.5f, 0.5f}, 1, 1, 0, {80, 90, 40, 20}},
        {"bottom-left anchor", {0, 0}, 1, 1, 0, {100, 100, 40, 20}},
        {"scaled about the anchor", {0.5f, 0.5f}, 2, 2, 0, {60, 80, 80, 40}},
        {"turned a quarter", {0.5f, 0.5f}, 1, 1, 90, {90, 80, 20, 40}},
        {"stretched from the top-right", {1, 1}, 2, 0.5f, 0, {20, 90, 80, 10}},
        {"turned about a corner", {0, 0}, 1, 1, 90, {100, 60, 20, 40}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node n;
        n.setContentSize({40, 20});
        n.setPosition(100, 100);
        n.setAnchor(c.anchor);
        n.setScale(c.scaleX, c.scaleY);
        n.setRotation(c.rotation);
        const Rect box = n.boundingBox();
        expectNear(box.origin, c.expected.origin);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3f);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3f);
    }
}

TEST(NodeTree, NodeAtScaleZeroHasAnEmptyBox) {
    Node n;
    n.setContentSize({40, 20});
    n.setPosition(100, 100);
    n.setScale(0);
    EXPECT_TRUE(n.boundingBox().empty());
    // The point is the node's own position, where everything has collapsed to. Even that must not
    // count as inside, so a node shrunk to nothing cannot be hit.
    EXPECT_FALSE(n.boundingBox().contains({100, 100}));
    // One axis at zero is enough to make the box empty, although it still has a width.
    n.setScale(1, 0);
    EXPECT_TRUE(n.boundingBox().empty());
}

TEST(NodeTree, WorldAndNodeSpaceRoundTrip) {
    Node root;
    auto* a = root.addChild(Node::create());
    a->setContentSize({200, 100});
    a->setPosition(300, 400);
    a->setRotation(-20);
    a->setScale(1.5f, 0.5f);
    auto* b = a->addChild(Node::create());
    b->setContentSize({10, 10});
    b->setPosition(20, 30);
    // Rotating inside a parent that is scaled unevenly adds a skew, so the way back needs a true
    // inverse of the whole transform; undoing angle and scale separately would miss the point.
    b->setRotation(45);
    const Vec2 world{321, 456};
    expectNear(b->toWorldSpace(b->toNodeSpace(world)), world);
    // The anchor point of b sits at its position in a's space.
    expectNear(a->toNodeSpace(b->toWorldSpace({5, 5})), {20, 30});
}

TEST_F(EngineTest, LayersAndScenesFillTheDesignSizeAndScaleAboutTheirCentre) {
    const Size design = engine_.designSize();
    auto layer = Layer::create();
    EXPECT_EQ(layer->contentSize(), design);
    EXPECT_EQ(layer->anchor(), (Vec2{0.5f, 0.5f}));
    EXPECT_TRUE(layer->ignoresAnchorForPosition());
    EXPECT_EQ(scene_->contentSize(), design);
    EXPECT_TRUE(scene_->ignoresAnchorForPosition());
    EXPECT_EQ(scene_->name(), "TestScene");

    // Placed by its bottom-left corner.
    EXPECT_EQ(layer->boundingBox(), (Rect{0, 0, design.width, design.height}));

    // Squeezed by 0.8 in Y about its centre and lifted by 130, as the tall-screen frame does.
    layer->setScaleY(0.8f);
    layer->setPosition(0, 130);
    auto* l = scene_->addChild(std::move(layer));
    const Vec2 centre{design.width / 2, design.height / 2};
    // The centre is the fixed point of the scaling, so only the lift of 130 moves it.
    expectNear(l->toWorldSpace(centre), centre + Vec2{0, 130});
    // Scaling to 0.8 about the centre draws the bottom edge in by half of the lost fifth, a tenth
    // of the height, on top of the lift.
    expectNear(l->toWorldSpace({0, 0}), {0, 130 + design.height * 0.1f});
    const Vec2 touch{100, 200};
    const Vec2 local = l->toNodeSpace(touch);
    // The inverse takes off the lift, divides the distance from the centre by 0.8 and adds the
    // centre back. With a design height of 1200, for example, y = 200 becomes 600 + (200 - 130 -
    // 600) / 0.8 = -62.5, below the layer's bottom edge. x is unchanged because only Y is scaled.
    expectNear(local, {100, centre.y + (200 - 130 - centre.y) / 0.8f});
    expectNear(l->toWorldSpace(local), touch);
}

TEST_F(EngineTest, EnterAndExitFollowTheRunningTree) {
    auto detached = std::make_unique<Probe>("p", nullptr);
    // Added while the parent is still outside the scene, so this child can start running only if
    // entering is passed down the tree.
    auto* grandchild = detached->addChild(Node::create());
    EXPECT_FALSE(detached->running());

    auto* p = scene_->addChild(std::move(detached));   // a running parent: enters at once
    EXPECT_TRUE(p->running());
    EXPECT_TRUE(grandchild->running());
    EXPECT_EQ(p->enters, 1);

    auto* late = p->addChild(Node::create());
    EXPECT_TRUE(late->running());

    bool destroyed = false;
    auto* victim = p->addChild(std::make_unique<Probe>("victim", nullptr, &destroyed));
    p->removeChild(victim);
    // Reading through victim is still valid here, because the node leaves the tree at once but is
    // destroyed only when the frame ends. Code that removes a node from inside its own callback
    // relies on that delay.
    EXPECT_FALSE(victim->running());
    EXPECT_EQ(victim->exits, 1);
    EXPECT_EQ(victim->parent(), nullptr);
    // The two left are grandchild and late.
    EXPECT_EQ(p->children().size(), 2u);
    EXPECT_FALSE(destroyed) << "destroyed at the end of the frame, not at once";
    frames(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(EngineTest, RemoveAllChildrenDetachesEveryChild) {
    bool gone1 = false, gone2 = false;
    auto* holder = scene_->addChild(Node::create());
    auto* c1 = holder->addChild(std::make_unique<Probe>("1", nullptr, &gone1));
    holder->addChild(std::make_unique<Probe>("2", nullptr, &gone2));
    holder->removeAllChildren();
    EXPECT_TRUE(holder->children().empty());
    // As above, c1 may be used only until the next frame has run.
    EXPECT_FALSE(c1->running());
    frames(1);
    EXPECT_TRUE(gone1);
    EXPECT_TRUE(gone2);
}

TEST_F(EngineTest, DestroyedNodeTakesItsActionsAndCallbacksWithIt) {
    auto* n = scene_->addChild(Node::create());
    // At 5 s the move far outlasts the 60 frames below, so it can leave the manager only because
    // its node was destroyed, not by finishing.
    n->runAction(act::moveBy(5, {10, 0}));
    bool fired = false;
    n->scheduleOnce("later", 0.5f, [&] { fired = true; });
    // The sizes are compared with these earlier readings, so other actions or callbacks the engine
    // may hold do not matter.
    const int actionsBefore = engine_.actionManager().size();
    const int pendingBefore = engine_.scheduler().size();
    n->removeFromParent();
    // One second passes the callback's due time of 0.5 s and also lets the deferred destruction
    // happen; the counts are read only after that.
    frames(60);
    EXPECT_FALSE(fired);
    EXPECT_EQ(engine_.actionManager().size(), actionsBefore - 1);
    EXPECT_EQ(engine_.scheduler().size(), pendingBefore - 1);
}

} // namespace
} // namespace kite::test
