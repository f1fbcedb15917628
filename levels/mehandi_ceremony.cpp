// The henna ceremony's nodes, its tool panel with two pages, the design picker with five
// pages of two, the refill of the paint target and the order in which a touch is tested.
#include "levels/mehandi_ceremony.h"

#include "common/game_common.h"
#include "common/numbered_name.h"
#include "common/water.h"

namespace {
// Lies between kPatternDepth (5) and kOverlayDepth (9): the snapshot covers the pattern until the
// brush erases it, while the paste, the stain and the drops stay on top.
constexpr int kPaintDepth = 7;
constexpr int kPanelDepth = 10;
constexpr int kDecorationDepth = 11;
constexpr int kToolInHandDepth = 15;
constexpr int kEffectDepth = 19;
constexpr float kBrushScale = 0.8f;
// A layer counts as open only when its y is exactly 0, which is what touchBegan and the hints
// compare with; any other y would do for hiding as long as it is out of sight.
constexpr float kHidden = -1000.0f;        // a layer's y while it is out of sight
constexpr float kSlideSeconds = 0.5f;      // the panel and the picker change places
constexpr float kConeToRestSeconds = 0.2f;

kite::ActionPtr slideTo(float y) {
    using namespace kite::act;
    return elasticOut(moveTo(kSlideSeconds, {0, y}), kSlideSeconds);
}
} // namespace

// look_ is a copy, but its decorations span still points at the level's own array, so that array
// has to outlive the ceremony.
MehandiCeremony::MehandiCeremony(const SceneValues& values, const LevelChrome& chrome,
                                 const MehandiLook& look)
    : LevelFrame(values, chrome), look_(look) {}

// The order matters: createTools puts its icons on the layer made by createPanel, and addHints
// copies node pointers, so it comes after the panel, the tools and the picker.
void MehandiCeremony::buildContent() {
    designNumber_ = 1;
    background_ = createSprite(this, "HM_Bg1.jpg", designCentre());
    // The saree and the limb share depth 1, so the saree is added first to lie behind the limb.
    if (look_.saree.file != nullptr) saree_ = placePicture(this, look_.saree, offset_, 1);
    limb_ = createSprite(this, look_.places.limb, look_.places.limbAt, {.depth = 1});
    kite::Sprite* panel = createSprite(this, "BB_panel.png", {385, look_.panelBottom - offset_}, {.depth = kPanelDepth});
    // With the anchor on the lower edge, the y given above is the panel's bottom: for the leg
    // level and an offset of 90 that is -5 - 90 = -95.
    panel->setAnchor({0.5f, 0.0f});
    if (!look_.decorationsOnlyTall || isIphone5)
        for (const ScenePicture& decoration : look_.decorations) placePicture(this, decoration, offset_, kDecorationDepth);

    patternLayer_ = createSprite(this, numberedName(look_.places.pastePattern, 1), look_.places.designAt, {.depth = kPatternDepth});
    greenOverlay_ = createSprite(this, numberedName(look_.places.pastePattern, 1), look_.places.designAt, {.depth = kOverlayDepth});
    redOverlay_ = createSprite(this, numberedName(look_.places.stainPattern, 1), look_.places.designAt, {.depth = kOverlayDepth});
    // The overlays lie above the paint target, so without this design 1 would show in paste and
    // stain before the cone is ever used.
    for (kite::Sprite* s : {patternLayer_, greenOverlay_, redOverlay_}) s->setOpacity(0);

    yellowLight_ = addChild(kite::ParticleSystem::create("yellowlight1.plist"), kEffectDepth);
    yellowLight_->stop();
    createPanel();
    createTools();
    water_ = createWaterSpray(this, kEffectDepth);
    createPicker();

    canvas_ = std::make_unique<PaintCanvas>(
        *this, PaintCanvasSpec{.targetDepth = kPaintDepth, .brushScale = kBrushScale});
    // Listed from back to front. The pattern layer is left out on purpose: if it were in the
    // snapshot, erasing would uncover nothing new.
    std::vector<kite::Node*> copied{background_};
    if (saree_ != nullptr) copied.push_back(saree_);
    copied.push_back(limb_);
    canvas_->setSnapshotNodes(std::move(copied));

    // The level's coneDoneAt sets how many marks end the cone phase: 48 for the hand, 25 for the
    // leg.
    checkPoints_ = std::make_unique<CheckPoints>(*this, "brush.png", look_.places.checkPoints,
                                                 kCheckPointDepth, look_.coneDoneAt);
    checkPoints_->onComplete = [this] { endConePhase(); };
    // One drop stands on each check point, invisible for now.
    for (kite::Vec2 at : look_.places.checkPoints) {
        kite::Sprite* drop = createSprite(this, "Drop.png", at, {.depth = kOverlayDepth});
        drop->setOpacity(0);
        drops_.push_back(drop);
    }

    createMenuButton();
    createNextButton();
    addHints();
}

// Each hint pairs a node with a condition that is evaluated later, long after this method has
// returned. The lambdas therefore capture the small helpers by value; captured by reference they
// would dangle.
void MehandiCeremony::addHints() {
    const auto pickerOpen = [this] { return pickerLayer_->position().y == 0.0f; };
    const auto done = [this](Tool t) { return completion_->marked(t); };
    const auto next = [this, done](Tool t, Tool before) {
        return !done(t) && done(before) && tools_->available(t);
    };
    // designNumber_ is 1 at first and 0 after the picker is closed without a choice, so on a
    // reopened picker this hint waits until a design is tapped.
    hint().add({.node = tool(Tool::Cone).inHand,
                .live = [=, this] { return pickerOpen() && designNumber_ != 0 && !done(Tool::Cone); }});
    hint().add({.node = tool(Tool::Cone).icon, .live = [=] { return !pickerOpen() && !done(Tool::Cone); }});
    hint().add({.node = tool(Tool::Shower).icon, .live = [=] { return next(Tool::Shower, Tool::Cone); }});
    hint().add({.node = tool(Tool::Towel).icon, .live = [=] { return next(Tool::Towel, Tool::Shower); }});
    hint().add({.node = tool(Tool::Dryer).icon, .live = [=] { return next(Tool::Dryer, Tool::Towel); }});
    // The dryer waits on the panel's second page, the others on the first.
    hint().add({.node = pageForwardArrow_, .live = [=] { return done(Tool::Towel) && !done(Tool::Dryer); }});
    // Leads the player back when the second page is open although the towel, which is on the
    // first, still has work to do.
    hint().add({.node = pageBackArrow_, .live = [=, this] { return panelPages_.atLast() && !done(Tool::Towel); }});
}

void MehandiCeremony::createPanel() {
    panelLayer_ = addChild(kite::Layer::create(), kPanelDepth);
    // The arrows move by less than the icons: with an offset of 90 they go from 278 to 203, while
    // the icons drop by the full 90.
    const kite::Vec2 lift{0, -offset_ / 1.2f};
    pageBackArrow_ = createSprite(panelLayer_, "btn_next.png", kMehandiPageArrows[0] + lift, {.depth = 1});
    pageBackArrow_->setFlippedX(true);
    pageForwardArrow_ = createSprite(panelLayer_, "btn_next.png", kMehandiPageArrows[1] + lift, {.depth = 1});
}

// Row n of kMehandiToolLooks belongs to the tool with enum value n, so the table and MehandiTool
// must keep the same order. Icons are children of the panel layer and slide with it; the pictures
// in hand belong to the scene and do not.
void MehandiCeremony::createTools() {
    for (int n = 0; n < kTools; ++n) {
        const MehandiToolLook& looks = kMehandiToolLooks[n];
        ToolNodes& t = toolNodes_[static_cast<size_t>(n)];
        // Has to be set before parking() is called below, which adds 1000 to it: the cone rests at
        // y 600 and waits at 1600.
        t.rest = looks.rest;
        t.icon = createSprite(panelLayer_, looks.icon, {looks.iconAt.x, looks.iconAt.y - offset_});
        t.inHand = createSprite(this, looks.inHand, t.parking(), {.depth = kToolInHandDepth});
    }
    tool(Tool::Shower).icon->setOpacity(ToolTray::kUsedUp);
    tool(Tool::Towel).icon->setOpacity(ToolTray::kUsedUp);
    // The dryer's icon has the same place as the shower's, so only one of the two may be visible
    // at a time.
    tool(Tool::Dryer).icon->setScale(0.0f);   // on the second panel page
    addTools();
}


void MehandiCeremony::createPicker() {
    pickerLayer_ = addChild(kite::Layer::create(), kPanelDepth);
    pickerLayer_->setPosition(0, kHidden);
    for (int n = 1; n <= kDesigns; ++n) {
        // Designs alternate between the two columns: n = 1 gives index 0 (x 263), n = 2 index 1 (x
        // 530), n = 3 index 0 again.
        const kite::Vec2 at{kMehandiThumbnailX[(n - 1) % 2], look_.thumbnailY - offset_};
        kite::Sprite* thumbnail = createSprite(pickerLayer_, numberedName(look_.thumbnailFile, n), at);
        if (n > 2) thumbnail->setScale(0.0f);
        thumbnails_[static_cast<size_t>(n - 1)] = thumbnail;
    }
    pickerForward_ = createSprite(pickerLayer_, "setting_next.png", {kMehandiPickerArrowX[1], look_.pickerArrowY});
    pickerBack_ = createSprite(pickerLayer_, "setting_next.png", {kMehandiPickerArrowX[0], look_.pickerArrowY});
    pickerBack_->setFlippedX(true);
    // touchPicker accepts an arrow only at opacity 255, so this also disables the back arrow on
    // the first page.
    pickerBack_->setOpacity(150);
    pickerClose_ = createSprite(pickerLayer_, "setting_close.png", look_.pickerClose);
}

// Needs designNumber_ between 1 and 10; the 0 left by closePicker names no design.
void MehandiCeremony::reSetDraw() {
    patternLayer_->setTexture(numberedName(look_.places.pastePattern, designNumber_));
    canvas_->snapshot();
}

kite::Rect MehandiCeremony::drawTexture(const kite::Touch& touch, kite::Vec2 offset) {
    return canvas_->stampSegment(toLayerSpace(touch.location), toLayerSpace(touch.previousLocation), offset);
}

void MehandiCeremony::M_NextPreviousManage() {
    kite::log("Mnextprevious%d", pickerPages_.page());
    for (kite::Sprite* thumbnail : thumbnails_) {
        // Stopped before the scale is set, or a growth still running would undo the zero.
        thumbnail->stopAllActions();
        thumbnail->setScale(0.0f);
    }
    // Pages count from 0 and designs from 1: page 0 shows 1 and 2, page 4 shows 9 and 10.
    firstThumbnailShown_ = pickerPages_.page() * 2 + 1;
    lastThumbnailShown_ = firstThumbnailShown_ + 1;
    pickerPages_.showEnds(pickerBack_, pickerForward_);
    using namespace kite::act;
    for (int n = firstThumbnailShown_; n <= lastThumbnailShown_; ++n)
        thumbnails_[static_cast<size_t>(n - 1)]->runAction(elasticIn(scaleTo(0.2f, 1.1f), 0.2f));
}

// ---- a touch that begins --------------------------------------------------------------

void MehandiCeremony::touchBegan(const kite::Touch&) {
    const kite::Vec2 point = touchPoint_;
    if (panelLayer_->position().y == 0.0f) {
        touchPanel(point);
    } else if (pickerLayer_->position().y == 0.0f) {
        touchPicker(point);
    }
    // Tested after the panel or picker, so one touch can both choose there and start a stroke. The
    // return keeps a touch on the cone from also pressing a button beneath it.
    if (tool(Tool::Cone).inHand->boundingBox().contains(point)) {
        beginConeStroke();
        return;
    }
    touchButtons(point);
}

void MehandiCeremony::touchPanel(kite::Vec2 point) {
    const ToolId picked = tools_->pickAt(point);
    if (!picked.none()) {
        TapItem();
        TapEffect(tool(picked).icon);
        if (picked == Tool::Dryer) {
            yellowLight_->setPosition(point);   // lit where the finger is, not at a corner
            yellowLight_->reset();
        }
        if (picked == Tool::Cone) openPicker();
    }
    if (pageForwardArrow_->boundingBox().contains(point) && pageForwardArrow_->opacity() == 255) {
        turnPanelPage(true);
    } else if (pageBackArrow_->boundingBox().contains(point) && pageBackArrow_->opacity() == 255) {
        turnPanelPage(false);
    }
}

void MehandiCeremony::turnPanelPage(bool forward) {
    TapItem();
    TapEffect(forward ? pageForwardArrow_ : pageBackArrow_);
    for (ToolNodes& t : toolNodes_) {
        t.icon->stopAllActions();
        t.icon->setScale(0.0f);
    }
    panelPages_.step(forward ? +1 : -1);
    panelPages_.showEnds(pageBackArrow_, pageForwardArrow_);
    using namespace kite::act;
    for (int n = 0; n < kTools; ++n) {
        const ToolId t = ToolId::at(n);
        // True when both sides agree: on the first page for every tool but the dryer, on the last
        // page for the dryer alone.
        if ((t == Tool::Dryer) == panelPages_.atLast()) tool(t).icon->runAction(elasticOut(scaleTo(1.0f, 1.0f), 1.0f));
    }
}

void MehandiCeremony::openPicker() {
    panelLayer_->runAction(slideTo(kHidden));
    pickerLayer_->runAction(slideTo(0));
    pickerPages_.setPage(0);
    M_NextPreviousManage();
    // Only the first opening brings the cone down unasked, with design 1 still set; after a close
    // it returns when a design is chosen.
    if (!firstOpenDone_) {
        firstOpenDone_ = true;
        tool(Tool::Cone).inHand->runAction(kite::act::moveTo(kConeToRestSeconds, tool(Tool::Cone).rest));
    }
}

void MehandiCeremony::showPanel() {
    pickerLayer_->runAction(slideTo(kHidden));
    // Closing the picker early can find the panel still sliding out; without this the two moves
    // would pull against each other.
    panelLayer_->stopAllActions();
    panelLayer_->runAction(slideTo(0));
}

void MehandiCeremony::touchPicker(kite::Vec2 point) {
    if (pickerClose_->boundingBox().contains(point) && !pickerClose_->busy()) {
        closePicker();
    } else if (pickerForward_->boundingBox().contains(point) && pickerForward_->opacity() == 255 &&
               !pickerForward_->busy()) {
        TapItem();
        TapEffect(pickerForward_);
        pickerPages_.step(+1);
        M_NextPreviousManage();
    } else if (pickerBack_->boundingBox().contains(point) && pickerBack_->opacity() == 255 &&
               !pickerBack_->busy()) {
        TapItem();
        TapEffect(pickerBack_);
        pickerPages_.step(-1);
        M_NextPreviousManage();
    }
    // Also runs after a page turn in the same touch, but the new thumbnails are then still at
    // scale 0 and fail the test below.
    for (int n = 1; n <= kDesigns; ++n) {
        const kite::Sprite* thumbnail = thumbnails_[static_cast<size_t>(n - 1)];
        if (thumbnail->boundingBox().contains(point) && thumbnail->scale() > 0.0f && !thumbnail->busy())
            chooseDesign(n);
    }
}

void MehandiCeremony::closePicker() {
    TapEffect(pickerClose_);
    TapButton();
    showPanel();
    tool(Tool::Cone).inHand->runAction(kite::act::moveTo(kConeToRestSeconds, tool(Tool::Cone).parking()));
    // 0 stands for no design chosen.
    designNumber_ = 0;
}

// Starts the design afresh, even halfway through another: new pictures, a full snapshot, no paste
// or stain, no marks and no drops. designNumber_ is set first because reSetDraw reads it.
void MehandiCeremony::chooseDesign(int number) {
    designNumber_ = number;
    TapButton();
    TapEffect(thumbnails_[static_cast<size_t>(number - 1)]);
    patternLayer_->setTexture(numberedName(look_.places.pastePattern, number));
    greenOverlay_->setTexture(numberedName(look_.places.pastePattern, number));
    redOverlay_->setTexture(numberedName(look_.places.stainPattern, number));
    reSetDraw();
    greenOverlay_->setOpacity(0);
    redOverlay_->setOpacity(0);
    checkPoints_->reset();
    for (kite::Sprite* drop : drops_) {
        drop->stopAllActions();
        drop->setOpacity(0);
    }
    kite::Sprite* cone = tool(Tool::Cone).inHand;
    if (cone->position() != tool(Tool::Cone).rest)
        cone->runAction(kite::act::moveTo(kConeToRestSeconds, tool(Tool::Cone).rest));
}
