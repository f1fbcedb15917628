// The node tree: every visible thing in a scene is a Node owned by its parent.
//
// A parent owns its children (std::unique_ptr); everything else holds non-owning pointers.
// Children are kept sorted by depth; children of equal depth keep the order in which they
// were added. removeChild() detaches at once and destroys the node at the end of the frame,
// so a node may remove itself (or be removed) from inside one of its own callbacks.
//
// Geometry: position is in the parent's space (design units, y up); the anchor is a
// fraction of the content size (0.5, 0.5 = centre) about which the node scales and rotates
// and which sits at the position. Nodes that ignore the anchor for placement (layers,
// scenes) put their bottom-left corner at the position but still scale and rotate about
// the anchor. Rotation is in degrees, clockwise. Opacity is the node's own: it does not
// fade the children.
//
// Actions and scheduled callbacks of a node run only while the node is running, that is
// while it is part of a scene the engine shows, and go away with the node.
#pragma once

#include "core/geometry.h"
#include "core/render_types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kite {

class Action;
class DrawContext;

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

    // --- tree ---------------------------------------------------------------------------
    // Adds a child at a depth and returns it as a non-owning pointer of its own type.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int depth = 0) {
        T* raw = child.get();
        attachChild(std::unique_ptr<Node>(std::move(child)), depth);
        return raw;
    }
    void removeChild(Node* child);
    void removeFromParent();
    void removeAllChildren();
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* childByTag(int tag) const;

    int depth() const { return depth_; }
    void setDepth(int depth);      // re-sorts the parent's children
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // --- geometry -----------------------------------------------------------------------
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }
    Size contentSize() const { return contentSize_; }
    void setContentSize(Size s) { contentSize_ = s; }
    bool ignoresAnchorForPosition() const { return ignoreAnchorForPosition_; }
    void setIgnoresAnchorForPosition(bool v) { ignoreAnchorForPosition_ = v; }

    float scale() const { return scaleX_; }   // the uniform scale (X when they differ)
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float rotation() const { return rotation_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }

    Affine nodeToParent() const;
    Affine nodeToWorld() const;   // up to the root of the tree (the scene)
    Affine worldToNode() const;
    Vec2 toNodeSpace(Vec2 world) const;
    Vec2 toWorldSpace(Vec2 local) const;
    // Box of the transformed content rectangle in the parent's space; empty at scale 0.
    Rect boundingBox() const;

    // --- look ---------------------------------------------------------------------------
    std::uint8_t opacity() const { return opacity_; }
    void setOpacity(std::uint8_t o) { opacity_ = o; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool flippedX() const { return flipX_; }
    bool flippedY() const { return flipY_; }
    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    Color3B color() const { return color_; }
    void setColor(Color3B c) { color_ = c; }
    BlendFunc blend() const { return blend_; }
    void setBlend(BlendFunc b) { blend_ = b; }

    // --- actions and callbacks ----------------------------------------------------------
    Action* runAction(std::unique_ptr<Action> action);
    void stopAllActions();
    int runningActionCount() const;   // the busy test: > 0 means busy
    bool busy() const { return runningActionCount() > 0; }

    // Runs `fn` once after `delay` seconds. Scheduling a key that is still pending
    // replaces the pending run.
    void scheduleOnce(const std::string& key, float delay, std::function<void()> fn);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;

    // --- life ---------------------------------------------------------------------------
    bool running() const { return running_; }
    // Called when the node becomes part of (leaves) a scene being shown; overrides must
    // call the base so that children follow.
    virtual void onEnter();
    virtual void onExit();
    // Per-frame hook for engine nodes that animate themselves (particle systems).
    // Game scenes never use it: their timing is done with actions and callbacks.
    virtual void update(float dt);
    bool wantsUpdate() const { return wantsUpdate_; }

    // --- drawing and inspection ---------------------------------------------------------
    // Draws the node and its children: children at negative depth first, then the node's
    // own content, then the rest. `parentToSurface` maps the parent's space to pixels.
    void visit(DrawContext& ctx, const Affine& parentToSurface);
    // Draws only the node's own content (not the children), under `nodeToSurface`.
    virtual void draw(DrawContext& ctx, const Affine& nodeToSurface);
    // What the runner's dump prints: a kind name and, for pictures, the file.
    virtual const char* kind() const { return "Node"; }
    // An unlisted node (with its children) is drawn as any other but left out of what
    // inspects the scene: the runner's dump and the monkey's sight. For a guide drawn for
    // the player that holds none of the scene's state.
    bool unlisted() const { return unlisted_; }
    void setUnlisted(bool unlisted) { unlisted_ = unlisted; }
    virtual std::string pictureName() const { return {}; }

protected:
    void setWantsUpdate(bool v) { wantsUpdate_ = v; }

private:
    void attachChild(std::unique_ptr<Node> child, int depth);
    void sortChildren();

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    int depth_ = 0;
    unsigned arrival_ = 0;
    unsigned nextArrival_ = 0;
    int tag_ = -1;

    Vec2 position_;
    Vec2 anchor_{0.5f, 0.5f};
    Size contentSize_;
    bool ignoreAnchorForPosition_ = false;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float rotation_ = 0.0f;

    std::uint8_t opacity_ = 255;
    bool visible_ = true;
    bool flipX_ = false, flipY_ = false;
    Color3B color_;
    BlendFunc blend_ = BlendFunc::normal();

    bool running_ = false;
    bool wantsUpdate_ = false;
    bool unlisted_ = false;
};

} // namespace kite
