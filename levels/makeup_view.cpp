// The bride's makeup: her head, the category strip, the item panel and the choices.
#include "levels/makeup_view.h"

#include "common/game_common.h"
#include "common/numbered_name.h"

#include <algorithm>

namespace {
const char* const kArrow = "setting_next.png";
}

void MakeupView::buildContent() {
    kite::Engine::current().audio().stopAllEffects();
    background_ = createSprite(this, "MV_BG.jpg", designCentre());
    CreateCharacter();
    buildPanels(panelsSpec());
    InitMaintain();
    // strip_ stays null until CreateBottomPanel has run, so this stretch has to come after
    // buildPanels.
    if (isIphone5) strip_->setScaleY(1.8f);
}

// Hands looks_ to createBride; lookSprite later finds the sprite of a part through it, so the
// bride has to be made before InitMaintain runs or an item is worn.
void MakeupView::CreateCharacter() {
    characterLayer_ = addChild(kite::Layer::create(), 0);
    characterLayer_->setPosition(0, 0);
    createBride(characterLayer_, kBride, looks_);
}

DressupSpec MakeupView::panelsSpec() const {
    std::vector<kite::Vec2> buttons;
    for (const Category& category : kCategoryTable) buttons.push_back({category.button.x, category.button.y - offset_});
    // The first page's buttons show from the start, the others grow in when paged to.
    std::vector<float> initialScales(kCategories, 0.0f);
    std::fill_n(initialScales.begin(), kCategoriesPerPage, 1.0f);
    std::vector<std::pair<int, int>> pages;
    // Each pair holds the first and last category of a page, counted from 1: {1, 2}, {3, 4}, up to
    // {9, 10}. The count has to stay a multiple of kCategoriesPerPage: with 11 categories the last
    // pair would be {11, 12}, past the table's end.
    for (int first = 1; first <= kCategories; first += kCategoriesPerPage)
        pages.push_back({first, first + kCategoriesPerPage - 1});
    return {
        .categories = {.count = kCategories,
                       .buttonFile = [](int c) { return numberedName("MV_panel_tools_%d.png", c); },
                       .positions = std::move(buttons),
                       .initialScales = std::move(initialScales),
                       .pages = std::move(pages),
                       .nextArrow = PanelSprite{.file = kArrow, .position = kCategoryNextArrow},
                       .previousArrow = PanelSprite{.file = kArrow, .position = kCategoryPreviousArrow,
                                                    .flippedX = true, .opacity = 150},
                       .slides = false},
        .items = {.items = 10,
                  .thumbnailFile = [](int c, int i) { return numberedName("MV_panelItem_%d_%d.png", c, i); },
                  .slots = {kItemSlots.begin(), kItemSlots.end()},
                  .initialThumbnailScale = 0.0f,
                  .start = kItemPanelStart,
                  .nextArrow = {.file = kArrow, .position = kItemDownArrow, .rotation = 90.0f},
                  .previousArrow = {.file = kArrow, .position = kItemUpArrow, .rotation = -90.0f},
                  .backdrop = PanelSprite{.file = "Sp_panel.png", .position = {692, 650}},
                  .order = {ItemPart::Backdrop, ItemPart::PreviousArrow, ItemPart::NextArrow, ItemPart::Thumbnails},
                  .in = {1.0f, 1.0f},
                  .settleBeforeSlide = true,
                  .chooseAtFullScaleOnly = true,
                  .soundOnChoose = true},
    };
}

void MakeupView::CreateBottomPanel() {
    // The strip stands on the scene under the buttons, which stay on it.
    strip_ = createSprite(this, "BB_panel.png", {designSize().width / 2, kStripBottom - offset_});
    panels_->createCategoryPanel();
}

void MakeupView::InitMaintain() { applyLookSelections(looks_); }

// Categories count from 1 and the table from 0, so category 6 reads entry 5, the eye ball. A
// category of 0 or 11 makes at() throw. The leading :: is needed because the member hides the free
// function of the same name.
kite::Sprite* MakeupView::lookSprite(int category) const {
    return ::lookSprite(looks_, kCategoryTable.at(static_cast<size_t>(category - 1)).part);
}

// Both arguments are ignored: ChangeCharacterItem asks the panels for the current category and
// item, so they must already hold the new choice when this is called.
void MakeupView::wearItem(int, int) { ChangeCharacterItem(); }

// An item chosen while the wait is still running changes the bride at once but neither restarts
// nor lengthens that wait.
void MakeupView::ChangeCharacterItem() {
    const int category = panels_->currentCategory();
    const int item = panels_->selectedItem();
    // A wait of 3 to 8 s on the background after a change: the back key waits for it.
    if (!background_->busy())
        background_->runAction(kite::act::delay(static_cast<float>(randomBelow(kWaitChoices) + kShortestWait)));
    setParticle(this, kSparkle, false);
    // kEyeColourCategory has to match the place of LookPart::EyeBall in kCategoryTable; reordering
    // the table means changing it too.
    if (category == kEyeColourCategory) setParticle(this, kEyeColourSparkle, false);
    wearLookItem(lookSprite(category), kCategoryTable.at(static_cast<size_t>(category - 1)).part, item);
}
