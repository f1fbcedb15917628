// The tool tray: picking up, following the finger, putting back.
#include "common/tool_tray.h"


namespace {
// A node's bounding box holds a point given in `layer`'s space.
bool holds(const kite::Node& layer, const kite::Node* node, kite::Vec2 point) {
    if (node == nullptr) return false;
    const kite::Node* parent = node->parent();
    // A bounding box is given in the space of the node's parent, so the point goes through world
    // space into that space unless the parent is the layer itself.
    const kite::Vec2 local =
        parent == nullptr || parent == &layer ? point : parent->toNodeSpace(layer.toWorldSpace(point));
    return node->boundingBox().contains(local);
}
} // namespace

ToolId ToolTray::add(ToolSpec spec) {
    tools_.push_back(std::move(spec));
    ToolSpec& added = tools_.back();
    // A hand picture starts at rest, hidden or parked, until its tool is picked.
    if (added.inHand != nullptr) rest(added);
    return ToolId::at(count() - 1);
}

ToolSpec* ToolTray::find(ToolId tool) {
    // Refuses "no tool" (index -1) and places past the end, so callers need only test for null.
    if (tool.none() || tool.index() >= count()) {
        kite::log("no tool %d", tool.index());
        return nullptr;
    }
    return &tools_[static_cast<size_t>(tool.index())];
}

const ToolSpec* ToolTray::spec(ToolId tool) const { return const_cast<ToolTray*>(this)->find(tool); }

bool ToolTray::available(ToolId tool) const {
    const ToolSpec* s = spec(tool);
    if (s == nullptr) return false;
    if (s->gate == PickGate::Always) return true;
    // A When gate without a condition counts as closed.
    if (s->gate == PickGate::When) return s->when && s->when();
    const kite::Sprite* icon = s->icon;
    if (icon == nullptr || icon->opacity() != kAvailable) return false;
    // Shown asks only for an icon at full kAvailable opacity; Ready also wants scale 1 and no
    // running action, so an icon still bouncing or waiting out a guard delay cannot be picked.
    return s->gate == PickGate::Shown || (icon->scale() == 1.0f && !icon->busy());
}

bool ToolTray::touches(ToolId tool, kite::Vec2 point) const {
    const ToolSpec* s = spec(tool);
    if (s == nullptr) return false;
    if (holds(layer_, s->icon, point)) return true;
    for (const kite::Node* node : s->alsoPickedBy) {
        if (holds(layer_, node, point)) return true;
    }
    return false;
}

// Tools are tried in the order they were added. Where two overlap, the first one available wins,
// and an unavailable tool lets the tap through to the next. Returns no tool when nothing was
// picked.
ToolId ToolTray::pickAt(kite::Vec2 point) {
    for (int index = 0; index < count(); ++index) {
        const ToolId tool = ToolId::at(index);
        if (!touches(tool, point) || !available(tool)) continue;
        pick(tool);
        ToolSpec& s = tools_[static_cast<size_t>(index)];
        if (s.placeOnPick && s.inHand != nullptr) placeHand(s, point);
        return tool;
    }
    return {};
}

// Does not test the gate; pickAt() does that before calling.
void ToolTray::pick(ToolId tool) {
    ToolSpec* s = find(tool);
    if (s == nullptr) return;
    // Must run before current_ changes, since release() works on the current tool. Picking the
    // held tool again skips the release but still runs onPick.
    if (!current_.none() && current_ != tool) release();
    current_ = tool;
    // A picture still flying back from its last use stays in the hand.
    if (s->back.flySeconds > 0.0f && s->inHand != nullptr) s->inHand->stopAllActions();
    if (s->whileHeld == IconWhileHeld::Hidden && s->icon != nullptr) s->icon->setOpacity(0);
    if (s->onPick) s->onPick();
}

kite::Sprite* ToolTray::inHand() const { return current_.none() ? nullptr : spec(current_)->inHand; }

void ToolTray::placeHand(ToolSpec& s, kite::Vec2 point) {
    s.inHand->setVisible(true);
    // A handShift function takes precedence over the fixed handOffset. With an offset of (10, 20),
    // a finger at (100, 200) puts the picture at (110, 220).
    s.inHand->setPosition(point + (s.handShift ? s.handShift() : s.handOffset));
    if (s.handDepth > 0) s.inHand->setDepth(s.handDepth);
}

void ToolTray::move(kite::Vec2 point, const kite::Touch* touch) {
    if (current_.none()) return;
    ToolSpec& s = tools_[static_cast<size_t>(current_.index())];
    if (s.inHand != nullptr) placeHand(s, point);
    if (s.onMove) s.onMove({.point = point, .touch = touch, .inHand = s.inHand});
}

void ToolTray::rest(ToolSpec& s) {
    if (s.inHand == nullptr) return;
    if (s.rest == HandRest::Hide) {
        s.inHand->setVisible(false);
    } else {
        s.inHand->setPosition(s.parking);
    }
}

void ToolTray::release() {
    if (current_.none()) return;
    const size_t index = static_cast<size_t>(current_.index());
    ToolSpec& s = tools_[index];
    // Cleared before onRelease runs, so the callback already sees an empty hand and a nested
    // release() returns at once.
    current_ = {};
    if (s.onRelease) s.onRelease();
    using namespace kite::act;
    if (s.back.flySeconds > 0.0f && s.inHand != nullptr && s.inHand->parent() != nullptr &&
        s.icon != nullptr && s.icon->parent() != nullptr) {
        kite::Node* handParent = s.inHand->parent();
        // The icon and the hand picture may have different parents, so the icon's place is
        // converted through world space into the space moveTo works in.
        const kite::Vec2 onIcon = handParent->toNodeSpace(s.icon->parent()->toWorldSpace(s.icon->position()));
        s.inHand->stopAllActions();
        s.inHand->runAction(sequence(moveTo(s.back.flySeconds, onIcon),
                                     callFunc([this, index] { rest(tools_[index]); })));
    } else {
        rest(s);
    }
    if (s.whileHeld != IconWhileHeld::Hidden || s.icon == nullptr) return;
    if (s.back.iconSeconds > 0.0f) {
        // The icon stays at opacity 0 during the delay, so the Shown and Ready gates refuse the
        // tool until it is back; the fade of 0 s then sets the opacity in one step.
        s.icon->runAction(sequence(delay(s.back.iconSeconds), fadeTo(0.0f, kAvailable)));
    } else {
        s.icon->setOpacity(kAvailable);
    }
}

// Unlike release(), runs no onRelease and no flight, and works on a tool that is not in hand too.
// An iconOpacity other than kAvailable leaves the tool closed to the Shown and Ready gates.
void ToolTray::putAway(ToolId tool, std::uint8_t iconOpacity) {
    ToolSpec* s = find(tool);
    if (s == nullptr) return;
    if (current_ == tool) current_ = {};
    rest(*s);
    if (s->icon != nullptr) s->icon->setOpacity(iconOpacity);
}

void ToolTray::setIcon(ToolId tool, std::uint8_t opacity) {
    ToolSpec* s = find(tool);
    if (s != nullptr && s->icon != nullptr) s->icon->setOpacity(opacity);
}
