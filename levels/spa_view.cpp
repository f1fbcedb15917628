// The face spa's scene: set-up, the face and its blemishes, the panel and its pages, the
// blink, the buttons, the completion and the tools' way back to the panel.
#include "levels/spa_view.h"

#include "common/blink.h"
#include "common/game_common.h"
#include "common/numbered_name.h"
#include "common/water.h"

namespace {
// Builds the face, the panel and all the tools once, then shows a page by scaling its icons up
// from zero. A touch goes to the buttons, then the arrows, then the tool tray, which passes later
// moves to the tool in hand until toolTouchEnd releases it. Turning a page resets masks, cucumbers
// and drops through setPanel, while finished steps and removed blemishes stay as they are. The
// order in buildContent matters: the tray must exist before the panel registers its tools, and
// setPanel needs everything in place.
constexpr int kPaintDepth = 3;
constexpr int kEyesDepth = 8;
constexpr int kDropDepth = 5;
constexpr int kPanelDepth = 5;
constexpr int kArrowDepth = 1;
constexpr int kIconDepth = 5;
constexpr int kBottleDepth = 0;
constexpr int kWaterDepth = 11;
constexpr int kLightDepth = 9;
constexpr float kDropStartScale = 0.2f;
// Far outside the view. Sprites that must exist but not be seen wait here, such as the tools not
// in hand.
const kite::Vec2 kParking{100000, 100000};

kite::ParticleSystem* addStopped(kite::Node* parent, const char* file, int depth) {
    kite::ParticleSystem* system = parent->addChild(kite::ParticleSystem::create(file), depth);
    // Keeps the effect quiet until startTool resets it at the tool's position.
    system->stop();
    return system;
}
} // namespace

void SpaView::buildContent() {
    const kite::Vec2 centre = designCentre();
    kite::Engine::current().audio().stopAllEffects();
    clearLookSelection();

    // Must come before createPanel, which calls addTool for each tool.
    tools_ = std::make_unique<ToolTray>(*this);
    steps_ = std::make_unique<Completion>(spa::kToolCount, [this] { completeSpa(); });
    // Never seen; it exists to run the delay that rubSound checks.
    soundTimer_ = createSprite(this, "SV_bg.png", kParking);
    background_ = createSprite(this, "SV_bg.png", centre);
    createCharacter();
    createPanel();

    canvas_ = std::make_unique<PaintCanvas>(*this, PaintCanvasSpec{.targetDepth = kPaintDepth});
    // What the paint canvas copies as the bare face. Masks and drops are left out: a mask in the
    // copy would show before it is painted. Few tools leave anything on the skin, so the null
    // entries are skipped.
    std::vector<kite::Node*> bareFace{face_};
    for (kite::Sprite* left : leftOnFace_)
        if (left != nullptr) bareFace.push_back(left);
    bareFace.insert(bareFace.end(), {openEyes_, closedEyes_, dust_, blackDots_, darkParts_[0], darkParts_[1]});
    bareFace.insert(bareFace.end(), hairs_.begin(), hairs_.end());
    bareFace.insert(bareFace.end(), pimples_.begin(), pimples_.end());
    canvas_->setSnapshotNodes(std::move(bareFace));

    createMenuButton();
    createNextButton();
    // The first tool that is unlocked and not used yet, else the arrow to the next page.
    for (int t = 0; t < spa::kToolCount; ++t) {
        const ToolId tool = static_cast<spa::SpaTool>(t);
        // The tool is captured by value, as the condition is tested long after this loop has
        // ended.
        hint().add({.node = icon(tool), .live = [this, tool] { return tools_->available(tool) && !steps_->marked(tool); }});
    }
    hint().add({.node = forwardArrow_, .live = [this] { return !steps_->complete(); }});
    // Comes last because it touches the canvas, masks, drops, icons and bottles made above.
    setPanel();
}

void SpaView::createCharacter() {
    face_ = createSprite(this, kSpaFace.file, kSpaFace.at);
    // The powder's matte and the shiner's gloss lie on the skin, under the blemishes; they
    // hold none of the level's state, so the dump and the monkey leave them out.
    for (int t = 0; t < spa::kToolCount; ++t) {
        const auto* hold = std::get_if<spa::Hold>(&spa::kTools[static_cast<size_t>(t)].work);
        // Only hold tools can leave something on the skin. Every other entry of leftOnFace_ stays
        // null, and its users test for that.
        if (hold == nullptr || hold->leaves == nullptr) continue;
        kite::Sprite* left = createSprite(this, hold->leaves->file, hold->leaves->at);
        left->setOpacity(0);
        left->setUnlisted(true);
        leftOnFace_[static_cast<size_t>(t)] = left;
    }
    openEyes_ = createSprite(this, kSpaOpenEyes.file, kSpaOpenEyes.at, {.depth = kEyesDepth});
    closedEyes_ = createSprite(this, kSpaClosedEyes.file, kSpaClosedEyes.at, {.depth = kEyesDepth});
    startEyeBlink();

    dust_ = createSprite(this, kSpaDust.file, kSpaDust.at);
    blackDots_ = createSprite(this, kSpaBlackDots.file, kSpaBlackDots.at);
    for (size_t i = 0; i < darkParts_.size(); ++i)
        darkParts_[i] = createSprite(this, numberedName(spa::kDarkPartFile, static_cast<int>(i) + 1),
                                     kSpaDarkParts[i]);
    for (size_t i = 0; i < pimples_.size(); ++i)
        pimples_[i] = createSprite(this, "SV_pimple.png", kSpaPimples[i]);
    for (size_t i = 0; i < hairs_.size(); ++i) {
        hairs_[i] = createSprite(this, numberedName("SV_Eyebrow%d.png", static_cast<int>(i) + 1),
                                 kSpaHairCorners[i]);
        // The places in the table are the hairs' lower right corners, and a picked hair turns
        // round this point.
        hairs_[i]->setAnchor({1, 0});
    }
    for (size_t i = 0; i < drops_.size(); ++i) {
        drops_[i] = createSprite(this, "Drop.png", kSpaDrops[i], {.depth = kDropDepth, .scale = kDropStartScale});
        // Invisible but in use from the start: the drops' boxes are the zones that brushes,
        // showers and hold tools test against.
        drops_[i]->setOpacity(0);
    }
    for (size_t i = 0; i < masks_.size(); ++i) {
        masks_[i] = createSprite(this, numberedName("SV_FaceMask%d.png", static_cast<int>(i) + 1),
                                 kSpaMaskAt);
        // Below 255, so the first brush picked up shows the mask and takes a copy of the face.
        masks_[i]->setOpacity(0);
    }
}

void SpaView::createPanel() {
    const kite::Size design = designSize();
    panel_ = createSprite(this, "BB_panel.png", {design.width / 2, 0}, {.depth = kPanelDepth});
    panel_->setAnchor({0.5f, 0});
    if (isIphone5) {
        // The panel mirrored fills the strip below it on tall screens. It lies behind the
        // panel: the panel picture is taller than that strip, and the mirror must not cover
        // the panel's icons.
        kite::Sprite* below = createSprite(this, "BB_panel.png", {design.width / 2, -offset_}, {.depth = kPanelDepth - 1});
        below->setAnchor({0.5f, 0});
        below->setFlippedY(true);
    }
    const kite::Size panel = panel_->contentSize();
    backArrow_ = createSprite(panel_, "btn_next.png", {50, panel.height + 50}, {.depth = kArrowDepth});
    backArrow_->setFlippedX(true);
    forwardArrow_ = createSprite(panel_, "btn_next.png", {panel.width - 50, panel.height + 50}, {.depth = kArrowDepth});

    for (int t = 0; t < spa::kToolCount; ++t) {
        const spa::Tool& tool = spa::kTools[static_cast<size_t>(t)];
        const auto i = static_cast<size_t>(t);
        icons_[i] = createSprite(panel_, tool.icon, tool.iconAt, {.depth = kIconDepth});
        icons_[i]->setFlippedX(tool.mirrored);
        // The first tools in the table own the bottles, matched by index; the later ones have
        // none.
        if (i < bottles_.size()) {
            bottles_[i] = createSprite(panel_, spa::kBottles[i].file, spa::kBottles[i].at, {.depth = kBottleDepth});
        }
        // A child of the scene, not of the panel, so its position shares the layer's coordinates
        // with the face and the finger.
        inHand_[i] = createSprite(this, tool.inHand, kParking, {.depth = spa::kInHandDepth});
        // Follows the creation of both sprites, which addTool looks up.
        addTool(static_cast<spa::SpaTool>(t));
    }
    createParticles();
    pages_.setPage(0);
}

void SpaView::createParticles() {
    water_ = createWaterSpray(this, kWaterDepth);
    steam_ = addStopped(this, "steam.plist", kWaterDepth);
    yellowLight_ = addStopped(this, "yellowlight1.plist", kLightDepth);
    pinkLight_ = addStopped(this, "pinklight1.plist", kLightDepth);
}

void SpaView::setPanel() {
    HoldTouchOFF(spa::kPageHoldSeconds);
    // Drops the copy of the face along with the masks; left in place, it would go on covering the
    // face with an old picture.
    canvas_->clear();
    for (kite::Sprite* mask : masks_) mask->setOpacity(0);

    // Leaving the page before the shower has finished takes the cucumbers off, and their icons are
    // unlocked so that they can be laid on again.
    if (eyeCovered_[0] || eyeCovered_[1]) {
        // The cucumbers are taken off the eyes.
        startEyeBlink();
        eyeCovered_ = {false, false};
        for (const spa::SpaTool cucumber : spa::kCucumbers) {
            inHand(cucumber)->setPosition(kParking);
            icon(cucumber)->setOpacity(spa::kUnlocked);
        }
    }

    for (int d = 0; d < spa::kDropCount; ++d) {
        kite::Sprite* drop = drops_[static_cast<size_t>(d)];
        // A drop may still be dripping or pulsing from the page before, and the new pulse must not
        // run alongside that.
        drop->stopAllActions();
        drop->setPosition(kSpaDrops[static_cast<size_t>(d)]);
        dropMarks_[static_cast<size_t>(d)] = DropMark::None;
        drop->setOpacity(0);
        startDropPulse(d);
    }

    logNumber_ = 0;
    // Zero scale hides an icon without touching its opacity, which holds whether the tool is
    // locked.
    for (kite::Sprite* i : icons_) i->setScale(0);
    for (kite::Sprite* bottle : bottles_) {
        bottle->setScale(0);
        bottle->setOpacity(255);
    }
    const spa::Page& page = spa::kPages[static_cast<size_t>(pages_.page())];
    for (int n = 0; n < page.iconCount; ++n) {
        const spa::PageIcon& shown = page.icons[static_cast<size_t>(n)];
        icon(shown.tool)->setScale(page.iconScale);
        // Zero in the table means leave the opacity alone, so what runUnlock has locked or
        // unlocked survives a page turn.
        if (shown.opacity != 0) icon(shown.tool)->setOpacity(shown.opacity);
    }
    // Bottles name their own page and show at full size, whatever scale the page gives its icons.
    for (size_t b = 0; b < bottles_.size(); ++b)
        if (spa::kBottles[b].page == pages_.page()) bottles_[b]->setScale(1);
}

void SpaView::startDropPulse(int drop) {
    using namespace kite::act;
    // Even drops breathe faster than odd ones, so the zones never pulse in step.
    const float k = drop % 2 == 0 ? 1.0f : 2.0f;
    // An even drop takes 0.3 seconds to reach 0.95 and 0.6 to reach 1, an odd one 0.6 and 0.9. The
    // first step also grows the drop from its small starting scale, which widens its zone.
    drops_[static_cast<size_t>(drop)]->runAction(
        repeatForever(sequence(scaleTo(0.3f * k, 0.95f), scaleTo(0.3f * (k + 1), 1.0f))));
}

void SpaView::startEyeBlink() {
    // Both eyes' old actions go first, so that calling this during a blink does not leave two
    // blinks running.
    openEyes_->stopAllActions();
    closedEyes_->stopAllActions();
    openEyes_->setOpacity(255);
    closedEyes_->setOpacity(0);
    runBlinkPair(openEyes_, closedEyes_, spa::kEyeOpenSeconds);
}

void SpaView::stopEyeBlink(bool open) {
    openEyes_->stopAllActions();
    closedEyes_->stopAllActions();
    openEyes_->setOpacity(open ? 255 : 0);
    closedEyes_->setOpacity(open ? 0 : 255);
}

kite::Vec2 SpaView::toPanel(kite::Vec2 layerPoint) const {
    // The arrows are children of the panel, so their boxes can only be compared with a point in
    // its coordinates.
    return panel_->toNodeSpace(toWorldSpace(layerPoint));
}

void SpaView::touchBegan(const kite::Touch&) {
    // The first rub or water sound of a new stroke plays at once.
    soundTimer_->stopAllActions();
    if (touchButtons(touchPoint_)) return;
    if (touchArrows()) return;
    // No second tool is picked while one is still in hand.
    if (checkWhichTool({})) tools_->pickAt(touchPoint_);
}

bool SpaView::touchArrows() {
    const kite::Vec2 point = toPanel(touchPoint_);
    if (backArrow_->boundingBox().contains(point)) {
        turnPage(backArrow_, -1);
        return true;
    }
    if (forwardArrow_->boundingBox().contains(point)) {
        turnPage(forwardArrow_, +1);
        return true;
    }
    return false;
}

void SpaView::turnPage(kite::Sprite* arrow, int delta) {
    using namespace kite::act;
    arrow->runAction(sequence(scaleTo(0.2f, 1.1f), scaleTo(0.2f, 1.0f)));
    TapButton();
    // Must come before setPanel, which reads the page number. The pager wraps, so going back from
    // page 0 leads to the last page.
    pages_.step(delta);
    setPanel();
}

// The touch goes along by pointer because onMove dereferences it; brushes need its previous
// location as well.
void SpaView::touchMoved(const kite::Touch& touch) { tools_->move(touchPoint_, &touch); }

void SpaView::touchEnded(const kite::Touch&) {
    logTouchEnd();
    playSFX("");
    toolTouchEnd();
}

kite::Vec2 SpaView::adjustPosition() const {
    const kite::Vec2 lift{0, offset_ / 3};
    const ToolId tool = currentTool();
    // With no tool, or one not marked as held, the sprite is centred above the finger.
    if (tool.none() || !spa::toolData(tool.as<spa::SpaTool>()).held) return lift;
    const kite::Size size = inHand(tool)->contentSize();
    // Puts the tool's lower right corner just above the finger. A tool of 80 by 120 with a lift of
    // 10 is shifted by (-40, 70).
    return kite::Vec2{-size.width / 2, size.height / 2} + lift;
}

void SpaView::reSetDraw() { canvas_->snapshot(); }

void SpaView::drawTexture(const kite::Touch& touch, kite::Vec2 shift) {
    // Both ends of the move are converted to layer coordinates, so the stamps can follow the whole
    // stretch and not just its end.
    canvas_->stampSegment(toLayerSpace(touch.location), toLayerSpace(touch.previousLocation), shift);
}

void SpaView::toolTouchEnd() {
    playSFX("");
    // A finished step has often released its tool before the finger lifts, and a cucumber on an
    // eye was let go. There is then nothing to send back and no hold is needed.
    if (checkWhichTool({})) return;
    HoldTouchOFF(spa::kReturnHoldSeconds);
    tools_->release();
}

void SpaView::completeSpa() {
    setParticle(this, {0, 0}, true);
    setParticle(this, {0, 0}, true);
    revealNext();
}
