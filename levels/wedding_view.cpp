// The wedding rituals: the couple and the havan, the tool panel, the three drags, the two
// pop pictures, the tika close-up and the end of the level.
#include "levels/wedding_view.h"

#include "common/game_common.h"
#include "common/numbered_name.h"

#include <algorithm>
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
    rituals_ = std::make_unique<Completion>(kTools, [this] { endLevel(); });
    createCouple();
    // What each ritual shows, in the rituals' order: the items hidden, the pictures at scale 0.
    for (int k = 0; k < kTools; ++k) {
        const Ritual& ritual = kRituals[static_cast<size_t>(k)];
        std::vector<Item> shown;
        for (const std::optional<Item>& drop : ritual.drops)
            if (drop) shown.push_back(*drop);
        if (ritual.reveals) shown.push_back(*ritual.reveals);
        for (const Item i : shown) {
            const RitualItemLook& look = kRitualItems[static_cast<size_t>(i)];
            items_[static_cast<size_t>(i)] = createSprite(this, look.picture, look.place);
        }
        if (ritual.picture != nullptr)
            popPictures_[static_cast<size_t>(k)] = createSprite(this, ritual.picture, centre, {.depth = kPopDepth});
    }
    for (kite::Sprite* i : items_) i->setOpacity(0);
    for (kite::Sprite* picture : popPictures_)
        if (picture != nullptr) picture->setScale(0);
    createHavan();
    createPopup();
    // The tools' hand: an empty sprite that takes the picture of the item carried.
    itemInHand_ = addChild(std::make_unique<kite::Sprite>(), kItemInHandDepth);
    createBottomPanel();
    setPanelItem(1);
    createMenuButton();
    createNextButton();
    // The ritual's tool in the middle of the panel once it has stopped there, while no
    // picture or close-up covers the scene.
    for (int t = 0; t < kTools; ++t) {
        const Tool ritual = static_cast<Tool>(t);
        hint().add({.node = tool(ritual), .live = [this, ritual, t] {
                        return panelPosition_ == t + 1 && !rituals_->marked(ritual) && !tool(ritual)->busy() &&
                               !popPictureShowing() && popupLayer_->position() != kite::Vec2{0, 0};
                    }});
    }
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
        const Tool t = static_cast<Tool>(k);
        const bool dragged = kRituals[static_cast<size_t>(k)].use == RitualUse::Drag;
        tray_.add({.icon = tool,
                   .inHand = dragged ? itemInHand_ : nullptr,
                   .onPick = [this, t] { takeTool(t); },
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

bool WeddingView::popPictureShowing() const {
    for (const kite::Sprite* picture : popPictures_)
        if (picture != nullptr && picture->scaleX() != 0) return true;
    return false;
}

void WeddingView::touchBegan(const kite::Touch&) {
    touchButtons(touchPoint_);
    reSetWhichItem();
    // While a pop picture shows or closes the touch is left unclaimed.
    if (popPictureShowing()) {
        declineTouch();
        return;
    }
    if (closeUpOpen()) return;   // this touch rubs
    // Only the current tool stands on screen; one that is sliding cannot be taken.
    tray_.pickAt(touchPoint_);
}

// The tool is no longer in hand; its picture (if it has one) goes out of sight.
void WeddingView::putDown(Tool t) { tray_.putAway(t, ToolTray::kAvailable); }

void WeddingView::takeTool(Tool t) {
    TapItem();
    switch (kRituals[static_cast<size_t>(t)].use) {
    case RitualUse::Drag:
        itemInHand_->setTexture(kRitualItems[static_cast<size_t>(*currentDrop())].picture);
        break;
    case RitualUse::PopUp:
        popUp(t);
        putDown(t);
        break;
    case RitualUse::CloseUp:
        // The forehead's copy is taken as the close-up opens rather than while the level is
        // built, so the build frame does not wait for the close-up's picture to decode.
        tikaCanvas_->snapshot();
        popupLayer_->setPosition(kPopupOpen);
        putDown(t);
        break;
    }
}

void WeddingView::finishRitual(Tool t) {
    setPanelItem(static_cast<int>(t) + 2);
    rituals_->mark(t);
}

// The ritual's picture pops up for 2 s; once it has closed the next tool comes, and the
// ritual counts as done after its settling time (the last ritual's second before the end).
void WeddingView::popUp(Tool t) {
    using namespace kite::act;
    const Ritual& ritual = kRituals[static_cast<size_t>(t)];
    std::vector<kite::ActionPtr> steps;
    steps.push_back(scaleTo(0.1f, 1.0f));
    steps.push_back(delay(kPopSeconds));
    steps.push_back(scaleTo(0.1f, 0.0f));
    if (ritual.settleSeconds > 0.0f) {
        steps.push_back(callFunc([this, t] {
            setParticle(this, designCentre(), false);
            setPanelItem(static_cast<int>(t) + 2);
        }));
        steps.push_back(delay(ritual.settleSeconds));
        steps.push_back(callFunc([this, t] { rituals_->mark(t); }));
    } else {
        steps.push_back(callFunc([this, t] {
            setParticle(this, designCentre(), false);
            finishRitual(t);
        }));
    }
    popPictures_[static_cast<size_t>(t)]->runAction(sequence(std::move(steps)));
}

void WeddingView::touchMoved(const kite::Touch& touch) {
    if (closeUpOpen()) {
        rub(touch);
    } else {
        tray_.move(touchPoint_, &touch);   // the item follows the finger, then drag()
    }
}

std::optional<RitualItem> WeddingView::currentDrop() const {
    const ToolId held = toolInHand();
    if (held.none()) return std::nullopt;
    for (const std::optional<Item>& drop : kRituals[static_cast<size_t>(held.index())].drops)
        if (drop && item(*drop)->opacity() == 0) return drop;
    return std::nullopt;
}

// A drop counts as soon as the carried picture covers the centre of its place, while the
// finger is still moving. A ritual of two drops marks its tool once the first is placed.
void WeddingView::drag() {
    const std::optional<Item> drop = currentDrop();
    if (!drop || !itemInHand_->boundingBox().contains(item(*drop)->position())) return;
    const Tool t = toolInHand().as<Tool>();
    putDown(t);
    item(*drop)->setOpacity(255);
    const auto& drops = kRituals[static_cast<size_t>(t)].drops;
    const bool more = std::any_of(drops.begin(), drops.end(),
                                  [this](const std::optional<Item>& d) { return d && item(*d)->opacity() == 0; });
    if (more) tool(t)->setTag(kPlacedTag);
    setParticle(this, item(*drop)->position(), false);
    if (!more) finishRitual(t);
}

// Clears the copy of the forehead along the finger's path so that the tika below shows,
// and marks the points the finger passes; they stay marked from stroke to stroke.
void WeddingView::rub(const kite::Touch& touch) {
    tikaCanvas_->stampSegment(toLayerSpace(touch.location), toLayerSpace(touch.previousLocation), {});
    tikaPoints_->coverPoint(touchPoint_);
}

void WeddingView::revealTika() {
    setParticle(this, designCentre(), false);
    item(*kRituals[static_cast<size_t>(Tool::Sindoor)].reveals)->setOpacity(255);
    finishRitual(Tool::Sindoor);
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
