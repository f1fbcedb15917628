// The node tree: ownership, depth order, geometry, life (enter/exit) and drawing order.
#include "core/node.h"

#include "core/action_manager.h"
#include "core/engine.h"
#include "core/scheduler.h"

#include <algorithm>

namespace kite {

Node::Node() = default;

// The action manager, scheduler and dispatcher refer to nodes by plain pointer, so this one is
// withdrawn from each before it goes. Children are destroyed after this body and do the same for
// themselves.
Node::~Node() {
    if (Engine::exists()) {
        Engine& engine = Engine::current();
        engine.actionManager().removeAllFor(this);
        engine.scheduler().unscheduleAllFor(this);
        engine.events().removeListenersOf(this);
    }
}

// --- tree -----------------------------------------------------------------------------

void Node::attachChild(std::unique_ptr<Node> child, int depth) {
    if (!child) return;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->depth_ = depth;
    raw->arrival_ = nextArrival_++;
    // After every child of lower or equal depth: equal depths keep their arrival order.
    auto at = std::upper_bound(children_.begin(), children_.end(), depth,
                               [](int d, const std::unique_ptr<Node>& c) { return d < c->depth_; });
    // With depths -1, 0, 0, 2, a new child of depth 0 lands at index 3, just before the 2.
    children_.insert(at, std::move(child));
    // Comes after the insertion, so onEnter() finds the node in its place in the tree. Under a
    // parent that is not running, the child waits for the parent's own onEnter().
    if (running_ && !raw->running_) raw->onEnter();
}

void Node::removeChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // Ownership is taken and the list entry erased before onExit() runs, since that callback may
    // change children_ and invalidate the iterator. The parent pointer is still set during
    // onExit(). With no engine, the node is destroyed on return.
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    if (owned->running_) owned->onExit();
    owned->parent_ = nullptr;
    // Destroyed at the end of the frame, so a node may remove itself from its own callback.
    if (Engine::exists()) Engine::current().releaseLater(std::move(owned));
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    // Moving the list aside keeps the loop steady if an onExit() changes children_; a child added
    // to this node meanwhile stays.
    std::vector<std::unique_ptr<Node>> gone = std::move(children_);
    children_.clear();
    for (auto& child : gone) {
        if (child->running_) child->onExit();
        child->parent_ = nullptr;
        if (Engine::exists()) Engine::current().releaseLater(std::move(child));
    }
}

// Searches direct children only and returns the first match in depth order. Tags start at -1, so
// asking for -1 finds the first untagged child.
Node* Node::childByTag(int tag) const {
    for (const auto& child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

// Setting the same depth again still moves the node: with A and B both at 0, A.setDepth(0) gives
// B, A. Without a parent the value is merely stored, and attachChild() overwrites it.
void Node::setDepth(int depth) {
    depth_ = depth;
    if (parent_) {
        // A re-ordered node goes after the others of its new depth.
        arrival_ = parent_->nextArrival_++;
        parent_->sortChildren();
    }
}

// Keeps the order that the upper_bound in attachChild() and the split loop in visit() depend on.
void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(),
                     [](const std::unique_ptr<Node>& l, const std::unique_ptr<Node>& r) {
                         return l->depth_ != r->depth_ ? l->depth_ < r->depth_
                                                       : l->arrival_ < r->arrival_;
                     });
}

// --- geometry -------------------------------------------------------------------------

Affine Node::nodeToParent() const {
    // The rightmost factor applies first: move the pivot to the origin, scale, rotate, then place.
    // For size 100 x 40, anchor (0.5, 0.5) and position (200, 100), the pivot is (50, 20) and an
    // unscaled, unrotated corner (0, 0) lands at (150, 80). When the anchor is ignored, place
    // becomes (250, 120) and the corner lands at (200, 100).
    const Vec2 pivot{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    const Vec2 place = ignoreAnchorForPosition_ ? position_ + pivot : position_;
    return Affine::translation(place.x, place.y) * Affine::rotationCW(rotation_) *
           Affine::scaling(scaleX_, scaleY_) * Affine::translation(-pivot.x, -pivot.y);
}

Affine Node::nodeToWorld() const {
    Affine m = nodeToParent();
    // Each ancestor multiplies on the left, so its transform applies after those of the nodes
    // below it.
    for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParent() * m;
    return m;
}

Affine Node::worldToNode() const { return nodeToWorld().inverse(); }

Vec2 Node::toNodeSpace(Vec2 world) const { return worldToNode().apply(world); }

Vec2 Node::toWorldSpace(Vec2 local) const { return nodeToWorld().apply(local); }

Rect Node::boundingBox() const {
    return nodeToParent().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- actions and callbacks ------------------------------------------------------------

Action* Node::runAction(std::unique_ptr<Action> action) {
    // Needs an existing engine, as scheduleOnce() does; the calls that stop or query work do
    // without one.
    return Engine::current().actionManager().add(this, std::move(action));
}

void Node::stopAllActions() {
    if (Engine::exists()) Engine::current().actionManager().removeAllFor(this);
}

int Node::runningActionCount() const {
    // Zero without an engine, so busy() is false then.
    return Engine::exists() ? Engine::current().actionManager().runningCount(this) : 0;
}

void Node::scheduleOnce(const std::string& key, float delay, std::function<void()> fn) {
    Engine::current().scheduler().scheduleOnce(this, key, delay, std::move(fn));
}

void Node::unschedule(const std::string& key) {
    if (Engine::exists()) Engine::current().scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    return Engine::exists() && Engine::current().scheduler().isScheduled(this, key);
}

// --- life -----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the loop, so a child added to this node meanwhile enters at once through
    // attachChild(); the loop then skips it as already running.
    running_ = true;
    // By index: an entering child may add children of its own here.
    for (size_t i = 0; i < children_.size(); ++i)
        if (!children_[i]->running_) children_[i]->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added to this node during the exit is not entered.
    running_ = false;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->running_) children_[i]->onExit();
}

void Node::update(float) {}

// --- drawing --------------------------------------------------------------------------

void Node::visit(DrawContext& ctx, const Affine& parentToSurface) {
    // Hides the whole subtree, since the children are drawn from here.
    if (!visible_) return;
    const Affine toSurface = parentToSurface * nodeToParent();
    // One index serves both loops, which works because children_ is sorted by depth. With depths
    // -2, -1, 0, 3 the first loop draws two children, then comes the node's own content, then the
    // other two.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->depth_ < 0; ++i)
        children_[i]->visit(ctx, toSurface);
    draw(ctx, toSurface);
    for (; i < children_.size(); ++i) children_[i]->visit(ctx, toSurface);
}

void Node::draw(DrawContext&, const Affine&) {}

} // namespace kite
