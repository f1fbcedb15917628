// The monkey's eyes: boxes of the nodes on screen in view pixels, page groups, and the
// checks of the engine's state that hold after every event.
#include "headless/monkey_sight.h"

#include "core/action_manager.h"
#include "core/scheduler.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>

namespace kite::headless {

namespace {

// Boxes bigger than this part of the window are backgrounds, not buttons.
constexpr float kLargestButtonShare = 0.45f;
// Places closer than this (view pixels) are one place in a target's key.
constexpr float kKeyGrid = 24.0f;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The four corners of the content rectangle go through the node's transform and the view, and
// their extremes form the box, so a turned or mirrored node gets the upright box around it.
// Clipping comes last: in a window 768 wide, a node spanning 800 to 900 ends with x0 = 800 and x1
// = 768, the inverted box that addTarget rejects.
ViewBox boxOf(const EngineLoop& engine, const Node& node) {
    const View* view = engine.view();
    const View fallback("monkey", engine.windowSize());
    const View& v = view ? *view : fallback;
    const Affine toWorld = node.nodeToWorld();
    const Size s = node.contentSize();
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    // Starts inverted, so the first corner replaces all four sides.
    ViewBox box{1e30f, 1e30f, -1e30f, -1e30f};
    for (Vec2 c : corners) {
        const Vec2 p = v.designToView(toWorld.apply(c));
        box.x0 = std::min(box.x0, p.x);
        box.y0 = std::min(box.y0, p.y);
        box.x1 = std::max(box.x1, p.x);
        box.y1 = std::max(box.y1, p.y);
    }
    const Size window = engine.windowSize();
    box.x0 = std::max(box.x0, 0.0f);
    box.y0 = std::max(box.y0, 0.0f);
    box.x1 = std::min(box.x1, window.width);
    box.y1 = std::min(box.y1, window.height);
    return box;
}

// Rounds the place to the nearest grid cell, so a button that shifts slightly between visits can
// keep its key: any x from 84 to just below 108 gives 4.
std::string placeKey(const std::string& scene, const std::string& picture, Vec2 at) {
    return scene + "|" + picture + "|" + std::to_string(std::lround(at.x / kKeyGrid)) + "," +
           std::to_string(std::lround(at.y / kKeyGrid));
}

// Judges the node by its own flag and scale; hidden ancestors are dealt with by visit, which
// doesn't descend into them.
bool shownAlone(const Node& node) { return node.visible() && node.scaleX() != 0 && node.scaleY() != 0; }

// Walks the scene tree and appends what it finds to the caller's Sight. The scene name must
// already be set there, because the keys and group ids begin with it.
class Looker {
public:
    Looker(const EngineLoop& engine, Sight& sight) : engine_(engine), sight_(sight) {
        const Size w = engine.windowSize();
        largestButton_ = w.width * w.height * kLargestButtonShare;
    }

    void visit(const Node& node, bool isRoot) {
        // Stopping here drops the whole subtree, so nothing below a hidden node becomes a target.
        if (!shownAlone(node) || node.unlisted()) return;
        if (!isRoot) addTarget(node);
        // Looks at the hidden children too, which the loop below would pass over.
        findPages(node);
        for (const auto& child : node.children()) visit(*child, false);
    }

private:
    void addTarget(const Node& node) {
        const std::string kind = node.kind();
        const bool paint = kind == "RenderTarget";
        // A fully transparent node is left out itself, but visit still goes on to its children.
        if ((kind != "Sprite" && !paint) || node.opacity() == 0) return;
        const ViewBox box = boxOf(engine_, node);
        if (!(box.x1 > box.x0 && box.y1 > box.y0)) return;
        // The centre is that of the clipped box, so a node partly off the window is keyed and
        // aimed at by the part still inside.
        Target target{box, placeKey(sight_.scene, node.pictureName(), box.centre()), paint};
        // Paint targets skip the size limit: a canvas may fill the window and still take strokes.
        if (paint) sight_.paintTargets.push_back(target);
        else if (box.area() <= largestButton_) sight_.targets.push_back(target);
    }

    // Sibling pictures at one place, all but one or two of them hidden: pages.
    void findPages(const Node& parent) {
        // Positions are in the parent's space, rounded to whole units. Each list keeps the order
        // of the children, which makes an index into it a page number.
        std::map<std::pair<long, long>, std::vector<const Node*>> byPlace;
        for (const auto& child : parent.children()) {
            if (std::string(child->kind()) != "Sprite" || child->pictureName().empty()) continue;
            const Vec2 p = child->position();
            byPlace[{std::lround(p.x), std::lround(p.y)}].push_back(child.get());
        }
        for (const auto& [place, nodes] : byPlace) {
            if (nodes.size() < 3) continue;
            PageGroup group;
            group.id = sight_.scene + "|pages@" + std::to_string(place.first) + "," + std::to_string(place.second);
            int shownCount = 0;
            for (size_t i = 0; i < nodes.size(); ++i) {
                // The empty place makes the key depend on scene and picture alone. The box comes
                // from the transform, so hidden pages get one as well.
                Target page{boxOf(engine_, *nodes[i]), placeKey(sight_.scene, nodes[i]->pictureName(), {}), false};
                group.pages.push_back(page);
                if (shownAlone(*nodes[i])) {
                    // A later shown sibling overwrites an earlier one: with pages 1 and 2 both
                    // shown, `shown` ends as 2.
                    group.shown = static_cast<int>(i);
                    ++shownCount;
                }
            }
            if (group.shown >= 0 && shownCount <= 2) sight_.pageGroups.push_back(std::move(group));
        }
    }

    const EngineLoop& engine_;
    Sight& sight_;
    float largestButton_ = 0;
};

// Keeps the first failure but still walks the rest of the tree, adding every node to `live`.
void collectLive(const Node& node, std::unordered_set<const Node*>& live, std::string& failure) {
    live.insert(&node);
    if (failure.empty()) {
        if (!node.running()) failure = std::string("a ") + node.kind() + " in the running scene is not running";
        else if (!finite(node.position()) || !std::isfinite(node.scaleX()) || !std::isfinite(node.scaleY()) ||
                 !std::isfinite(node.rotation()))
            failure = std::string("a ") + node.kind() + " \"" + node.pictureName() + "\" has a geometry that is not finite";
    }
    for (const auto& child : node.children()) {
        if (child->parent() != &node && failure.empty())
            failure = std::string("a ") + child->kind() + " does not know its parent";
        collectLive(*child, live, failure);
    }
}

// Owners are compared by address and not dereferenced. An owner listed twice counts twice.
std::string leftOver(const char* what, const std::vector<const Node*>& owners,
                     const std::unordered_set<const Node*>& live) {
    const long outside = std::count_if(owners.begin(), owners.end(), [&](const Node* n) { return !live.count(n); });
    if (outside == 0) return {};
    return std::to_string(outside) + " " + what + " of nodes outside the running scenes";
}

} // namespace

Sight look(const EngineLoop& engine) {
    Sight sight;
    const Scene* scene = engine.runningScene();
    if (!scene) return sight;
    sight.scene = scene->name();
    sight.fading = engine.inTransition();
    // Name and flag are already filled in, so a caller can still tell which scene is fading.
    if (sight.fading) return sight;
    Looker(engine, sight).visit(*scene, true);
    return sight;
}

std::string checkEngine(EngineLoop& engine) {
    const Scene* running = engine.runningScene();
    if (!running) return "no running scene";
    if (!running->running()) return "the running scene " + running->name() + " has not entered";
    std::unordered_set<const Node*> live;
    std::string failure;
    collectLive(*running, live, failure);
    // Without the incoming scene's nodes in `live`, its listeners and actions would count as left
    // over during a fade.
    if (const Scene* incoming = engine.incomingScene()) collectLive(*incoming, live, failure);
    if (!failure.empty()) return failure;
    // These checks need the complete `live` set, so they follow both walks; the first kind with
    // leftovers is the one reported.
    for (const std::string& f : {leftOver("listeners", engine.events().listenerOwners(), live),
                                 leftOver("actions", engine.actionManager().nodes(), live),
                                 leftOver("callbacks", engine.scheduler().nodes(), live)})
        if (!f.empty()) return f;
    return {};
}

} // namespace kite::headless
