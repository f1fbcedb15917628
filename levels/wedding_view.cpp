// The wedding rituals: the couple and the havan, the tool panel, the three drags, the two
// pop pictures, the tika close-up and the end of the level.
#include "levels/wedding_view.h"

#include "common/game_common.h"
#include "common/numbered_name.h"

#include <string>
#include <vector>

namespace {
constexpr int kPopDepth = 5;
constexpr int kPanelDepth = 2;
constexpr int kItemInHandDepth = 4;
constexpr float kFrameSeconds = 0.1f;
constexpr float kPanelSlideSeconds = 1.0f;
constexpr float kPopSeconds = 2.0f;
constexpr int kFireFrames = 25;
// The tools stand on the panel from here; the far-off places hold done tools and tools to come.
constexpr kite::Vec2 kPlateHome{0, 170};
constexpr float kAwayX = 1000;
constexpr kite::Vec2 kPlateAway{0, 200}, kToolAway{0, 170};
constexpr kite::Vec2 kStartOnPanel{1000, 150};
constexpr kite::BlendFunc kClearUnderBrush{kite::BlendFactor::Zero, kite::BlendFactor::OneMinusSrcAlpha};

// Eyes open for a run of frames as long as the count added stays below a fresh draw from
// 30 to 40 before each addition, then one closed frame.
std::vector<std::string> blinkFrames(const char* open, const char* closed) {
    std::vector<std::string> frames;
    while (frames.size() < 30 + randomBelow(11)) frames.emplace_back(open);
    frames.emplace_back(closed);
    return frames;
}
} // namespace

void WeddingView::buildContent() {
    const kite::Vec2 centre = designCentre();
    background_ = createSprite(this, "WV_Bg_1.png", centre);
    createCouple();
    item1a_ = createSprite(this, "WV_Use_1_Item_1.png", kItem1aPlace);
    item1b_ = createSprite(this, "WV_Use_1_Item_2.png", kItem1bPlace);
    item2_ = createSprite(this, "WV_Use_2_Item_1.png", kItem2Place);
    pop3_ = createSprite(this, "WV_Use_3_Item_1.png", centre, {.depth = kPopDepth});
    item4_ = createSprite(this, "WV_Use_4_Item_1.png", kItem4Place);
    item5_ = createSprite(this, "WV_Use_5_Item_1.png", kItem5Place);
    pop6_ = createSprite(this, "WV_Use_6_Item_1.png", centre, {.depth = kPopDepth});
    for (kite::Sprite* item : {item1a_, item1b_, item2_, item4_, item5_}) item->setOpacity(0);
    pop3_->setScale(0);
    pop6_->setScale(0);
    createHavan();
    createPopup();
    // The tools' hand: an empty sprite that takes the picture of the item carried.
    itemInHand_ = addChild(std::make_unique<kite::Sprite>(), kItemInHandDepth);
    createBottomPanel();
    setPanelItem(1);
    createMenuButton();
    createNextButton();
}

void WeddingView::createCouple() {
    using namespace kite::act;
    bride_ = createSprite(this, "WV_Girl_1.png", {519, 476});
    bride_->runAction(repeatForever(animate(blinkFrames("WV_Girl_1.png", "WV_Girl_2.png"), kFrameSeconds)));
    groom_ = createSprite(this, "WV_Boy_1.png", {210, 549});
    groom_->runAction(repeatForever(animate(blinkFrames("WV_Boy_1.png", "WV_Boy_2.png"), kFrameSeconds)));
}

void WeddingView::createHavan() {
    createSprite(this, "WV_Havan_2.png", {371, 253 - offset_});
    kite::Sprite* fire = createSprite(this, "WV_Havan_Fire_1.png", {344, 299 - offset_});
    fire->setAnchor({0.5f, 0});
    std::vector<std::string> flames;
    for (int i = 1; i <= kFireFrames; ++i) flames.push_back(numberedName("WV_Havan_Fire_%d.png", i));
    fire->runAction(kite::act::repeatForever(kite::act::animate(std::move(flames), kFrameSeconds)));
    createSprite(this, "WV_Havan_1.png", {371, 253 - offset_});
}

// The close-up over a dimmed scene: the forehead, the tika beneath a copy of the forehead
// held in the paint target, the frame twice over them, and the invisible points along the
// parting. It waits off screen until its tool is tapped.
void WeddingView::createPopup() {
    const kite::Vec2 centre = designCentre();
    popupLayer_ = addChild(kite::Layer::create(), kPopDepth);
    kite::Sprite* dimmer = createSprite(popupLayer_, "WV_Bg_1.png", centre, {.scale = 3});
    dimmer->setOpacity(150);
    dimmer->setColor({0, 0, 0});
    kite::Sprite* closeUp = createSprite(popupLayer_, "WV_Popup_Item_1.png", centre);
    createSprite(popupLayer_, "WV_Popup_Tika.png", {386, 768});
    tikaCanvas_ = std::make_unique<PaintCanvas>(
        *popupLayer_, PaintCanvasSpec{.targetDepth = 0, .brushScale = 2.0f, .brushBlend = kClearUnderBrush});
    tikaCanvas_->setSnapshotNodes({closeUp});
    tikaCanvas_->snapshot();
    createSprite(popupLayer_, "WV_Popup_Item_2.png", centre);
    createSprite(popupLayer_, "WV_Popup_Item_2.png", centre);
    tikaPoints_ = std::make_unique<CheckPoints>(*popupLayer_, "brush.png", kTikaPointPlaces, 0, kTikaPoints);
    tikaPoints_->onComplete = [this] { revealTika(); };
    popupLayer_->setPosition(kPopupAway);
}

void WeddingView::createBottomPanel() {
    const kite::Size design = designSize();
    bottomPanel_ = createSprite(this, "BB_panel.png", {design.width / 2, -offset_}, {.depth = kPanelDepth});
    bottomPanel_->setAnchor({0.5f, 0});
    if (isIphone5) {
        kite::Sprite* lower = createSprite(this, "BB_panel.png", {design.width / 2, -60}, {.depth = 1});
        lower->setFlippedY(true);
    }
    const kite::Vec2 start = bottomPanel_->position() + kStartOnPanel;
    for (int k = 0; k < kTools; ++k) {
        plates_[static_cast<size_t>(k)] = createSprite(this, "WV_PanelPlate.png", start, {.depth = kPanelDepth});
        kite::Sprite* tool = createSprite(this, numberedName("WV_PanelTool_%d.png", k + 1), start, {.depth = kPanelDepth});
        tool->setAnchor({0.5f, 0.2f});
        tools_[static_cast<size_t>(k)] = tool;
        const bool dragged = k == 0 || k == 1 || k == 4;
        tray_.add({.icon = tool,
                   .inHand = dragged ? itemInHand_ : nullptr,
                   .onPick = [this, k] { takeTool(k); },
                   .onMove = [this](const ToolMove&) { drag(); }});
    }
}

void WeddingView::setPanelItem(int position) {
    panelPosition_ = position;
    const kite::Vec2 panel = bottomPanel_->position();
    for (int k = 0; k < kTools; ++k) {
        kite::Vec2 plate = panel + kPlateHome, tool = panel + WeddingView::kToolOnPanel;
        if (k != position - 1) {
            const float side = k < position - 1 ? -kAwayX : kAwayX;
            plate = panel + kPlateAway + kite::Vec2{side, 0};
            tool = panel + kToolAway + kite::Vec2{side, 0};
        }
        plates_[static_cast<size_t>(k)]->runAction(kite::act::moveTo(kPanelSlideSeconds, plate));
        tools_[static_cast<size_t>(k)]->runAction(kite::act::moveTo(kPanelSlideSeconds, tool));
    }
}

bool WeddingView::popPictureShowing() const { return pop3_->scaleX() != 0 || pop6_->scaleX() != 0; }

void WeddingView::touchBegan(const kite::Touch&) {
    touchButtons(touchPoint_);
    reSetWhichItem();
    // While a pop picture shows or closes the touch is left unclaimed.
    if (popPictureShowing()) {
        declineTouch();
        return;
    }
    if (popupLayer_->position().x == 0) return;   // the close-up is open: this touch rubs
    // Only the current tool stands on screen; one that is sliding cannot be taken.
    tray_.pickAt(touchPoint_);
}

// The tool is no longer in hand; its picture (if it has one) goes out of sight.
void WeddingView::putDown(int k) { tray_.putAway(k + 1, ToolTray::kAvailable); }

void WeddingView::takeTool(int k) {
    TapItem();
    switch (k) {
    case 0:
    case 1:
    case 4:
        itemInHand_->setTexture(currentDrag().picture);
        break;
    case 2:
        popUp(pop3_, 4, false);
        putDown(k);
        break;
    case 3:
        popupLayer_->setPosition(0, 0);
        putDown(k);
        break;
    case 5:
        popUp(pop6_, kLastPanelPosition, true);
        putDown(k);
        break;
    }
}

// A picture pops up for 2 s; once it has closed the ritual counts as done and the panel
// moves on. After the last ritual the level ends a second later.
void WeddingView::popUp(kite::Sprite* picture, int panelAfter, bool lastRitual) {
    using namespace kite::act;
    std::vector<kite::ActionPtr> steps;
    steps.push_back(scaleTo(0.1f, 1.0f));
    steps.push_back(delay(kPopSeconds));
    steps.push_back(scaleTo(0.1f, 0.0f));
    steps.push_back(callFunc([this, panelAfter] {
        setParticle(this, designCentre(), false);
        setPanelItem(panelAfter);
    }));
    if (lastRitual) {
        steps.push_back(delay(1.0f));
        steps.push_back(callFunc([this] { endLevel(); }));
    }
    picture->runAction(sequence(std::move(steps)));
}

void WeddingView::touchMoved(const kite::Touch& touch) {
    if (popupLayer_->position().x == 0) {
        rub(touch);
    } else {
        tray_.move(touchPoint_, &touch);   // the item follows the finger, then drag()
    }
}

WeddingView::Drag WeddingView::currentDrag() const {
    switch (toolInHand()) {
    case 0:
        if (tools_[0]->tag() == kPlacedTag) return {"WV_Use_1_Item_2.png", item1b_, 2};
        return {"WV_Use_1_Item_1.png", item1a_, 0};
    case 1:
        return {"WV_Use_2_Item_1.png", item2_, 3};
    case 4:
        return {"WV_Use_5_Item_1.png", item5_, 6};
    default:
        return {nullptr, nullptr, 0};
    }
}

// A drop counts as soon as the carried picture covers the centre of its place, while the
// finger is still moving.
void WeddingView::drag() {
    const Drag current = currentDrag();
    if (current.target == nullptr || !itemInHand_->boundingBox().contains(current.target->position())) return;
    putDown(toolInHand());
    current.target->setOpacity(255);
    if (current.target == item1a_) tools_[0]->setTag(kPlacedTag);
    setParticle(this, current.target->position(), false);
    if (current.panelAfter != 0) setPanelItem(current.panelAfter);
}

// Clears the copy of the forehead along the finger's path so that the tika below shows,
// and marks the points the finger passes; they stay marked from stroke to stroke.
void WeddingView::rub(const kite::Touch& touch) {
    tikaCanvas_->stampSegment(toLayerSpace(touch.location), toLayerSpace(touch.previousLocation), {});
    tikaPoints_->coverPoint(touchPoint_);
}

void WeddingView::revealTika() {
    setParticle(this, designCentre(), false);
    item4_->setOpacity(255);
    setPanelItem(5);
    popupLayer_->setPosition(kPopupGone);
}

void WeddingView::endLevel() {
    if (nextButton()->busy()) return;
    setParticle(this, {0, 0}, true);
    revealNext();
}

void WeddingView::touchEnded(const kite::Touch&) {
    reSetWhichItem();
    logTouchEnd();
}
