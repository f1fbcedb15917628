// The bride's dress-up: her full figure with the made-up head, the category column, the
// item panel and the choices.
#include "levels/dressup_view.h"

#include "common/blink.h"
#include "common/game_common.h"
#include "common/numbered_name.h"

namespace {
const char* const kArrow = "setting_next.png";
constexpr std::uint8_t kDimmed = 150;
}

void DressupView::buildContent() {
    kite::Engine::current().audio().stopAllEffects();
    background_ = createSprite(this, "GDV_BG.png", designCentre(), 0, 1, 1);
    CreateCharacter();

    makePanels(panelsSpec());
    CreateBottomPanel();
    CreateSidePanel();

    createMenuButton();
    createNextButton();
    InitMaintain();
}

void DressupView::CreateCharacter() {
    bodyLayer_ = addChild(kite::Layer::create(), 0);
    bodyLayer_->setPosition(isIphone5 ? kTallBodyX : 0.0f, 0.0f);
    createBride(bodyLayer_, kBody, looks_);
    headLayer_ = bodyLayer_->addChild(kite::Layer::create(), 0);
    headLayer_->setPosition(kHeadLayer);
    headLayer_->setScale(kHeadScale);
    createBride(headLayer_, kFace, looks_);
    closedEyes_ = createSprite(headLayer_, "BoySpa_MenEb.png", kClosedEyes, 4, 1, 1);
    closedEyes_->setOpacity(0);
    createBride(headLayer_, kHead, looks_);
    kite::Sprite* lashes = lookSprite(LookPart::EyeLash);
    lashes->setOpacity(255);
    runBlinkPair(lashes, closedEyes_, kBlinkOpenSeconds);
}

DressupSpec DressupView::panelsSpec() {
    DressupSpec spec;
    CategorySide& column = spec.categories;
    column.count = kCategories;
    column.buttonFile = [](int c) { return kCategoryTable.at(static_cast<size_t>(c - 1)).button; };
    column.positions.assign(kCategoryPositions.begin(), kCategoryPositions.end());
    // Set-up shows the first page at full size but for the necklace; paging then gives
    // every button the scale of its category.
    column.initialScales = {1.0f, 1.0f, 0.7f, 1.0f, 0.0f, 0.0f};
    column.pages = {{1, 4}, {5, 6}};
    for (const Category& category : kCategoryTable) column.shownScales.push_back(category.buttonScale);
    column.backdrop = PanelSprite{"Sp_panel.png", {65, 641}, 0.0f, true};
    column.nextArrow = PanelSprite{kArrow, kCategoryDownArrow, 90.0f};
    column.previousArrow = PanelSprite{kArrow, kCategoryUpArrow, -90.0f, false, kDimmed};
    column.slides = true;
    column.away = kPanelsAway;

    ItemSide& items = spec.items;
    items.items = 10;
    items.thumbnailFile = [](int c, int i) {
        return numberedName(kCategoryTable.at(static_cast<size_t>(c - 1)).thumbnail, i);
    };
    items.slots.assign(kSlots.begin(), kSlots.end());
    for (const Category& category : kCategoryTable) items.shownScales.push_back(category.thumbnailScale);
    items.initialThumbnailScale = 0.0f;
    items.start = kItemPanelStart;
    items.away = kPanelsAway;
    items.backdrop = PanelSprite{"Sp_panel.png", {70, 641}, 0.0f, true};
    items.previousArrow = PanelSprite{kArrow, kItemUpArrow, -90.0f, false, kDimmed};
    items.close = PanelSprite{"setting_close.png", kClose};
    items.nextArrow = PanelSprite{kArrow, kItemDownArrow, 90.0f};
    items.order = {ItemPart::Backdrop, ItemPart::PreviousArrow, ItemPart::Close, ItemPart::Thumbnails,
                   ItemPart::NextArrow};
    items.in = {1.0f, 1.0f};
    items.out = {0.5f, 0.5f};
    // The down arrows stand over the fourth place of their columns.
    spec.controlsFirst = true;
    return spec;
}

void DressupView::InitMaintain() { applyLookSelections(looks_); }

void DressupView::wearItem(int, int) { ChangeCharacterItem(); }

void DressupView::ChangeCharacterItem() {
    const int category = panels_->currentCategory();
    const Category& row = kCategoryTable.at(static_cast<size_t>(category - 1));
    setParticle(this, row.sparkle, false);
    wearLookItem(lookSprite(row.part), row.part, panels_->selectedItem());
}
