// The haldi ceremony: nodes, the bowl and the leaf, the stroke and its check points, exits.
#include "levels/haldi_ceremony.h"

#include "common/blink.h"
#include "common/game_common.h"

namespace {
constexpr int kTopDepth = 9;          // panel, bowl, bowl leaf, closed eyes
constexpr int kPaintDepth = 3;        // the paint target: above the scene, below the eyes
constexpr int kLeafInHandDepth = 6;
constexpr int kCheckPointDepth = 15;
constexpr int kCompletedCount = kHaldiCheckPoints + 1;   // no later mark of this move completes
constexpr int kLeaf = 1;   // the one tool
} // namespace

HaldiCeremony::HaldiCeremony(const SceneValues& values, const HaldiLook& look)
    : LevelFrame(values, look.chrome), look_(look) {}

kite::Sprite* HaldiCeremony::place(const HaldiPlace& where, int depth) {
    const kite::Vec2 at{where.at.x, where.at.y - offset_ * where.offsetShare};
    return createSprite(this, where.file, at, depth, 1.0f, 1.0f);
}

void HaldiCeremony::buildContent() {
    background_ = place(look_.background, 0);
    seat_ = place(look_.seat, 0);
    panel_ = place({"BB_panel.png", {383, 113}}, kTopDepth);
    bowl_ = place(look_.bowl, kTopDepth);
    bowlLeaf_ = place(look_.bowlLeaf, kTopDepth);
    bowlLeaf_->setOpacity(look_.bowlLeafOpacity);
    if (look_.carpet.file != nullptr) carpet_ = place(look_.carpet, 0);
    character_ = place(look_.character, 0);
    closedEyes_ = place(look_.closedEyes, kTopDepth);
    closedEyes_->setScale(look_.closedEyesScale);
    closedEyes_->setOpacity(0);

    canvas_ = std::make_unique<PaintCanvas>(*this, PaintCanvasSpec{.targetDepth = kPaintDepth});
    std::vector<kite::Node*> copied{background_, seat_};
    if (carpet_ != nullptr) copied.push_back(carpet_);
    copied.push_back(character_);
    canvas_->setSnapshotNodes(std::move(copied));

    paintedCharacter_ = place(look_.paintedCharacter, 0);
    paintedCharacter_->setOpacity(0);
    leafInHand_ = place(look_.leafInHand, kLeafInHandDepth);
    createLeaf();

    checkPoints_ = std::make_unique<CheckPoints>(*this, "brush.png", look_.checkPoints,
                                                 kCheckPointDepth, kHaldiCheckPoints);
    checkPoints_->onMark = [](int count) { kite::log("level done count%d", count); };
    checkPoints_->onComplete = [this] { completeLevel(); };

    createMenuButton();
    createNextButton();
    // The pause between blinks is drawn once: every cycle of this visit is the same.
    runBlink(closedEyes_, 2.0f + 2.0f * randomReal(0.0f, 1.0f));
}

void HaldiCeremony::reSetDraw() { canvas_->snapshot(); }

kite::Rect HaldiCeremony::drawTexture(const kite::Touch& touch, kite::Vec2 offset) {
    return canvas_->stampSegment(toLayerSpace(touch.location),
                                 toLayerSpace(touch.previousLocation), offset);
}

void HaldiCeremony::createLeaf() {
    tools_ = std::make_unique<ToolTray>(*this);
    tools_->add({
        .icon = bowl_,
        .alsoPickedBy = {bowlLeaf_},
        .inHand = leafInHand_,
        .gate = PickGate::Always,
        .rest = HandRest::Hide,
        .onPick =
            [this] {
                paintedCharacter_->setOpacity(255);
                reSetDraw();
            },
        .onMove =
            [this](const ToolMove& move) {
                bowlLeaf_->setVisible(false);
                checkPoints_->cover(
                    drawTexture(*move.touch, look_.stampOffset(leafInHand_->contentSize())));
            },
        // The stroke is abandoned: its marks go, the paste already shown stays until the
        // bowl is touched again.
        .onRelease =
            [this] {
                checkPoints_->reset();
                bowlLeaf_->setVisible(true);
            },
    });
}

void HaldiCeremony::touchBegan(const kite::Touch&) {
    if (tools_->pickAt(touchPoint_) == 0) touchButtons(touchPoint_);
}

void HaldiCeremony::touchMoved(const kite::Touch& touch) { tools_->move(touchPoint_, &touch); }

void HaldiCeremony::touchEnded(const kite::Touch&) {
    logTouchEnd();
    tools_->release();
}

void HaldiCeremony::completeLevel() {
    const kite::Vec2 centre{384, 512};
    canvas_->clear();
    setParticle(this, centre, false);
    revealNext();
    checkPoints_->setCount(kCompletedCount);
    tools_->putAway(kLeaf, ToolTray::kAvailable);
    bowlLeaf_->setVisible(true);
    setParticle(this, centre, true);
}
