// The hint hand: the rest timer, the choice of hint and the hand's tapping.
#include "common/hint_hand.h"

#include "common/game_common.h"
#include "common/tool_tray.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kLookKey = "hintHand";
constexpr float kWaitingLookSeconds = 0.5f;   // how often a hand with nothing to show looks again
constexpr float kShownLookSeconds = 2.0f;     // and a shown one (seldom: a still scene sleeps)
constexpr float kComeFrom = 90.0f;          // the hand comes from this far behind its tip
constexpr int kTaps = 3;
constexpr float kScale = 1.25f;             // big enough to see at once on a phone
constexpr float kPressedScale = 1.05f;
constexpr float kMargin = 40.0f;            // a point near the edge is kept this far inside
// The fingertip in the picture (100 x 120, pointing up), as an anchor.
constexpr kite::Vec2 kFingertip{0.34f, 0.966f};
constexpr float kPictureWidth = 100.0f;
// The tip is kept at least as far inside as the picture's narrow side reaches from it, so that
// the hand, turned that side out, shows whole beside the screen's edge.
constexpr float kTipMargin = std::max(kMargin, kFingertip.x * kPictureWidth * kScale);

// Shown on screen: the node and every parent visible at a scale, the node not transparent.
bool shownOnScreen(const kite::Node& node) {
    if (node.opacity() == 0) return false;
    for (const kite::Node* n = &node; n != nullptr; n = n->parent())
        if (!n->visible() || n->scaleX() == 0 || n->scaleY() == 0) return false;
    return true;
}

// The node's box in the scene's space (the screen's).
kite::Rect worldBox(const kite::Node& node) {
    const kite::Rect box = node.boundingBox();
    const kite::Node* parent = node.parent();
    if (parent == nullptr) return box;
    const kite::Vec2 corners[] = {parent->toWorldSpace({box.minX(), box.minY()}),
                                  parent->toWorldSpace({box.minX() + box.size.width, box.minY()}),
                                  parent->toWorldSpace({box.minX(), box.minY() + box.size.height}),
                                  parent->toWorldSpace({box.minX() + box.size.width, box.minY() + box.size.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const kite::Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// How far a box reaches beyond the screen's left and right edges.
float beyondSides(const kite::Rect& box) {
    return std::max(0.0f, -box.minX()) + std::max(0.0f, box.minX() + box.size.width - designSize().width);
}

// Some of the node shows inside the screen (a panel still off screen does not).
bool insideScreen(const kite::Node& node) {
    const kite::Rect box = worldBox(node);
    const kite::Size screen = designSize();
    return box.minX() < screen.width - kMargin && box.minX() + box.size.width > kMargin &&
           box.minY() < screen.height - kMargin && box.minY() + box.size.height > kMargin;
}

}  // namespace

void HintHand::addTools(const ToolTray& tray, std::initializer_list<ToolId> tools) {
    for (const ToolId tool : tools) {
        const ToolSpec* spec = tray.spec(tool);
        if (spec == nullptr) continue;
        add({.node = spec->icon, .live = [&tray, tool] { return tray.available(tool); }});
    }
}

void HintHand::rest(float extraSeconds) {
    level_.scheduleOnce(kLookKey, kRestSeconds + extraSeconds, [this] { look(); });
}

void HintHand::touched() {
    hide();
    rest();
}

const Hint* HintHand::liveHint() const {
    for (const Hint& hint : hints_) {
        if (hint.node == nullptr || !shownOnScreen(*hint.node) || !insideScreen(*hint.node)) continue;
        if (!hint.live || hint.live()) return &hint;
    }
    return nullptr;
}

kite::Vec2 HintHand::pointOf(const Hint& hint) const {
    // What lies partly beyond the screen is pointed at where it shows.
    const kite::Rect box = worldBox(*hint.node);
    const kite::Size screen = designSize();
    const kite::Vec2 centre{std::clamp(box.minX() + box.size.width / 2, kTipMargin, screen.width - kTipMargin),
                            std::clamp(box.minY() + box.size.height / 2, kMargin, screen.height - kMargin)};
    return level_.toNodeSpace(centre) + hint.shift;
}

void HintHand::look() {
    const Hint* hint = liveHint();
    if (hint == nullptr) {
        hide();
    } else if (!shown() || hint != pointed_ || std::hypot(pointOf(*hint).x - pointedAt_.x,
                                                          pointOf(*hint).y - pointedAt_.y) > 8) {
        showAt(*hint);
    }
    level_.scheduleOnce(kLookKey, shown() ? kShownLookSeconds : kWaitingLookSeconds, [this] { look(); });
}

void HintHand::showAt(const Hint& hint) {
    using namespace kite::act;
    if (sprite_ == nullptr) {
        sprite_ = createSprite(&level_, kPicture, {}, {.depth = depth_});
        sprite_->setUnlisted(true);
    }
    pointed_ = &hint;
    pointedAt_ = pointOf(hint);
    // Under a target in the lower part of the screen the hand would leave it: it points down
    // onto it from above instead.
    const kite::Vec2 onScreen = level_.toWorldSpace(pointedAt_);
    const bool fromAbove = onScreen.y < designSize().height * 0.3f;
    const bool fromRight = onScreen.x < designSize().width * 0.5f;
    const kite::Vec2 behind = hint.fromSide ? kite::Vec2{fromRight ? kComeFrom : -kComeFrom, 0}
                                            : kite::Vec2{0, fromAbove ? kComeFrom : -kComeFrom};
    const float turn = hint.fromSide ? (fromRight ? -90.0f : 90.0f) : (fromAbove ? 180.0f : 0.0f);
    sprite_->stopAllActions();
    sprite_->setRotation(turn);
    sprite_->setVisible(true);
    sprite_->setOpacity(0);
    sprite_->setScale(kScale);
    sprite_->setPosition(pointedAt_);
    faceInward();
    sprite_->setPosition(pointedAt_ + behind);
    std::vector<kite::ActionPtr> steps;
    steps.push_back(spawn(fadeIn(0.25f), moveTo(0.5f, pointedAt_)));
    for (int i = 0; i < kTaps; ++i) {
        steps.push_back(scaleTo(0.12f, kPressedScale));
        steps.push_back(scaleTo(0.12f, kScale));
        steps.push_back(delay(0.36f));
    }
    sprite_->runAction(sequence(std::move(steps)));
}

// Near the screen's left or right edge the hand is mirrored when that keeps more of it inside,
// its wide side then turned toward the middle.
void HintHand::faceInward() {
    sprite_->setFlippedX(false);
    sprite_->setAnchor(kFingertip);
    const float asDrawn = beyondSides(worldBox(*sprite_));
    sprite_->setFlippedX(true);
    sprite_->setAnchor({1.0f - kFingertip.x, kFingertip.y});
    if (beyondSides(worldBox(*sprite_)) < asDrawn) return;
    sprite_->setFlippedX(false);
    sprite_->setAnchor(kFingertip);
}

void HintHand::hide() {
    pointed_ = nullptr;
    if (sprite_ == nullptr) return;
    sprite_->stopAllActions();
    sprite_->setVisible(false);
}
