// The haldi ceremony: nodes, the bowl and the leaf, the stroke and its check points, exits.
#include "levels/haldi_ceremony.h"

#include "common/blink.h"
#include "common/game_common.h"

namespace {
constexpr int kTopDepth = 9;          // panel, bowl, bowl leaf, closed eyes
constexpr int kPaintDepth = 3;        // the paint target: above the scene, below the eyes
constexpr int kLeafInHandDepth = 6;
constexpr int kCompletedCount = kHaldiCheckPoints + 1;   // no later mark of this move completes
} // namespace

HaldiCeremony::HaldiCeremony(const SceneValues& values, const HaldiLook& look)
    : LevelFrame(values, look.chrome), look_(look) {}

// The scene's plain nodes come first, because the canvas is given pointers to them, and the tools
// and check points follow. Touch handlers use tools_ and checkPoints_ without a null test, so both
// must exist before the first touch.
void HaldiCeremony::buildContent() {
    background_ = placePicture(this, look_.background, offset_, 0);
    seat_ = placePicture(this, look_.seat, offset_, 0);
    panel_ = placePicture(this, {"BB_panel.png", {383, 113}, 1.0f}, offset_, kTopDepth);
    bowl_ = placePicture(this, look_.bowl, offset_, kTopDepth);
    bowlLeaf_ = placePicture(this, look_.bowlLeaf, offset_, kTopDepth);
    bowlLeaf_->setOpacity(look_.bowlLeafOpacity);
    // A look without a carpet leaves the file null; carpet_ then stays null and is left out of the
    // copied nodes below.
    if (look_.carpet.file != nullptr) carpet_ = placePicture(this, look_.carpet, offset_, 0);
    character_ = placePicture(this, look_.character, offset_, 0);
    closedEyes_ = placePicture(this, look_.closedEyes, offset_, kTopDepth);
    closedEyes_->setScale(look_.closedEyesScale);
    closedEyes_->setOpacity(0);

    canvas_ = std::make_unique<PaintCanvas>(*this, PaintCanvasSpec{.targetDepth = kPaintDepth});
    // Listed from back to front. paintedCharacter_ is left out on purpose: the snapshot has to
    // show the bride without paste, as it lies above her painted picture.
    std::vector<kite::Node*> copied{background_, seat_};
    if (carpet_ != nullptr) copied.push_back(carpet_);
    copied.push_back(character_);
    canvas_->setSnapshotNodes(std::move(copied));

    paintedCharacter_ = placePicture(this, look_.paintedCharacter, offset_, 0);
    paintedCharacter_->setOpacity(0);
    leafInHand_ = placePicture(this, look_.leafInHand, offset_, kLeafInHandDepth);
    // The tool takes the pointers bowl_, bowlLeaf_ and leafInHand_ as they are now, so this has to
    // follow their creation.
    createLeaf();

    checkPoints_ = std::make_unique<CheckPoints>(*this, "brush.png", look_.checkPoints,
                                                 kHaldiCheckPointDepth, kHaldiCheckPoints);
    checkPoints_->onMark = [](int count) { kite::log("level done count%d", count); };
    checkPoints_->onComplete = [this] { completeLevel(); };

    createMenuButton();
    createNextButton();
    // The pause between blinks is drawn once: every cycle of this visit is the same.
    runBlink(closedEyes_, 2.0f + 2.0f * randomReal(0.0f, 1.0f));
}

void HaldiCeremony::reSetDraw() { canvas_->snapshot(); }

// Both ends of the move go in, so the stamp covers the stretch between two touch events; the area
// returned is what cover() checks the points against.
kite::Rect HaldiCeremony::drawTexture(const kite::Touch& touch, kite::Vec2 offset) {
    return canvas_->stampSegment(toLayerSpace(touch.location),
                                 toLayerSpace(touch.previousLocation), offset);
}

void HaldiCeremony::createLeaf() {
    tools_ = std::make_unique<ToolTray>(*this);
    done_ = std::make_unique<Completion>(kToolCount<HaldiTool>, [this] { revealNext(); });
    tools_->add({   // HaldiTool::Leaf
        .icon = bowl_,
        .alsoPickedBy = {bowlLeaf_},
        .inHand = leafInHand_,
        .gate = PickGate::Always,
        .rest = HandRest::Hide,
        .onPick =
            [this] {
                // The painted bride stays opaque from the first pick on. The fresh snapshot must
                // follow in the same callback, or she would show fully painted at once; on a later
                // pick it also hides the paste of an abandoned stroke.
                paintedCharacter_->setOpacity(255);
                reSetDraw();
            },
        .onMove =
            [this](const ToolMove& move) {
                // Hidden on the first move, not on the pick, so a tap without a move leaves the
                // leaf in the bowl.
                bowlLeaf_->setVisible(false);
                checkPoints_->cover(
                    drawTexture(*move.touch, look_.stampOffset(leafInHand_->contentSize())));
            },
        // The stroke is abandoned: its marks go, the paste already shown stays until the
        // bowl is touched again.
        .onRelease =
            [this] {
                // Marks of two strokes never add up: the points have to be covered in one hold.
                checkPoints_->reset();
                bowlLeaf_->setVisible(true);
            },
    });
    hint().add({.node = bowl_});
}

// The bowl is asked first; buttons get the touch only when no tool was picked.
void HaldiCeremony::touchBegan(const kite::Touch&) {
    if (tools_->pickAt(touchPoint_).none()) touchButtons(touchPoint_);
}

// onMove dereferences the touch, so it must be passed along and not be null.
void HaldiCeremony::touchMoved(const kite::Touch& touch) { tools_->move(touchPoint_, &touch); }

void HaldiCeremony::touchEnded(const kite::Touch&) {
    logTouchEnd();
    tools_->release();
}

// Runs from within cover(), while the finger is still moving. Clearing the canvas takes the
// snapshot away, which leaves the painted bride, opaque since the pick, in full view.
void HaldiCeremony::completeLevel() {
    const kite::Vec2 centre{384, 512};
    canvas_->clear();
    setParticle(this, centre, false);
    done_->mark(HaldiTool::Leaf);
    // One above the number of points, so that further points covered by the same move do not bring
    // the count to completion again.
    checkPoints_->setCount(kCompletedCount);
    tools_->putAway(HaldiTool::Leaf, ToolTray::kAvailable);
    // The move that completed the level hid this leaf before covering the points.
    bowlLeaf_->setVisible(true);
    setParticle(this, centre, true);
}
