// The bride's dress-up: her full figure with the made-up head, the category column, the
// item panel and the choices.
#include "levels/dressup_view.h"

#include "common/blink.h"
#include "common/game_common.h"
#include "common/numbered_name.h"

namespace {
// One picture serves all four arrows: turned by 90 degrees it leads to the next page, by -90 to
// the previous one.
const char* const kArrow = "setting_next.png";
// Opacity out of 255 for the two previous arrows, since both columns open on their first page.
constexpr std::uint8_t kDimmed = 150;
}

// CreateCharacter must run before InitMaintain, which works on the looks_ that createBride fills.
void DressupView::buildContent() {
    kite::Engine::current().audio().stopAllEffects();
    background_ = createSprite(this, "GDV_BG.png", designCentre());
    CreateCharacter();
    buildPanels(panelsSpec());
    InitMaintain();
}

// The head layer is a child of the body layer, so the tall-screen shift moves both: with isIphone5
// set the head's offset across is -50 - 10 = -60.
void DressupView::CreateCharacter() {
    bodyLayer_ = addChild(kite::Layer::create(), 0);
    bodyLayer_->setPosition(isIphone5 ? kTallBodyX : 0.0f, 0.0f);
    createBride(bodyLayer_, kBody, looks_);
    headLayer_ = bodyLayer_->addChild(kite::Layer::create(), 0);
    headLayer_->setPosition(kHeadLayer);
    headLayer_->setScale(kHeadScale);
    createBride(headLayer_, kFace, looks_);
    // The closed eyes share depth 4 with the eye colour before them and the lashes after, so only
    // the place of this call between the two createBride calls orders them.
    closedEyes_ = createSprite(headLayer_, kMakeupClosedEyes.file, kMakeupClosedEyes.at, {.depth = 4});
    closedEyes_->setOpacity(0);
    createBride(headLayer_, kHead, looks_);
    // The lashes exist only once the kHead pieces are made. The pair starts with open eyes: lashes
    // opaque, closed eyes at opacity 0.
    kite::Sprite* lashes = lookSprite(LookPart::EyeLash);
    lashes->setOpacity(255);
    runBlinkPair(lashes, closedEyes_, kBlinkOpenSeconds);
}

// Categories count from 1 while the table and the scale lists count from 0, hence c - 1
// throughout. Pages name their first and last category, so 5 and 6 form the second page and start
// at scale 0. Bindi, category 4, starts at 1.0 and takes its 0.6 from shownScales.
DressupSpec DressupView::panelsSpec() {
    std::vector<float> buttonScales, thumbnailScales;
    for (const Category& category : kCategoryTable) {
        buttonScales.push_back(category.buttonScale);
        thumbnailScales.push_back(category.thumbnailScale);
    }
    return {
        .categories = {.count = kCategories,
                       .buttonFile = [](int c) { return kCategoryTable.at(static_cast<size_t>(c - 1)).button; },
                       .positions = {kCategoryPositions.begin(), kCategoryPositions.end()},
                       // Set-up shows the first page at full size but for the necklace; paging
                       // then gives every button the scale of its category.
                       .initialScales = {1.0f, 1.0f, 0.7f, 1.0f, 0.0f, 0.0f},
                       .pages = {{1, 4}, {5, 6}},
                       .shownScales = std::move(buttonScales),
                       .backdrop = PanelSprite{.file = "Sp_panel.png", .position = {65, 641}, .flippedX = true},
                       .nextArrow = PanelSprite{.file = kArrow, .position = kCategoryDownArrow, .rotation = 90.0f},
                       .previousArrow = PanelSprite{.file = kArrow, .position = kCategoryUpArrow,
                                                    .rotation = -90.0f, .opacity = kDimmed},
                       .slides = true,
                       .away = kPanelsAway},
        .items = {.items = 10,
                  .thumbnailFile =
                      [](int c, int i) {
                          // Category 2, item 3 gives "GDV_Dress3.png". The lambda captures
                          // nothing, so it stays valid after this function's locals are gone.
                          return numberedName(kCategoryTable.at(static_cast<size_t>(c - 1)).thumbnail, i);
                      },
                  .slots = {kSlots.begin(), kSlots.end()},
                  .shownScales = std::move(thumbnailScales),
                  .initialThumbnailScale = 0.0f,
                  .start = kItemPanelStart,
                  .away = kPanelsAway,
                  .nextArrow = {.file = kArrow, .position = kItemDownArrow, .rotation = 90.0f},
                  .previousArrow = {.file = kArrow, .position = kItemUpArrow, .rotation = -90.0f, .opacity = kDimmed},
                  .backdrop = PanelSprite{.file = "Sp_panel.png", .position = {70, 641}, .flippedX = true},
                  .close = PanelSprite{.file = "setting_close.png", .position = kClose},
                  .order = {ItemPart::Backdrop, ItemPart::PreviousArrow, ItemPart::Close, ItemPart::Thumbnails,
                            ItemPart::NextArrow},
                  .in = {1.0f, 1.0f},
                  .out = {0.5f, 0.5f}},
        // The down arrows stand over the fourth place of their columns.
        .controlsFirst = true,
    };
}

void DressupView::InitMaintain() { applyLookSelections(looks_); }

// The arguments are ignored: category and item are read back from panels_, which must already hold
// the tapped choice when this is called.
void DressupView::wearItem(int, int) { ChangeCharacterItem(); }

void DressupView::ChangeCharacterItem() {
    const int category = panels_->currentCategory();
    // Category 3 reads row 2, the necklace. A category of 0 would wrap to a huge index, and at()
    // would throw rather than read outside the table.
    const Category& row = kCategoryTable.at(static_cast<size_t>(category - 1));
    setParticle(this, row.sparkle, false);
    wearLookItem(lookSprite(row.part), row.part, panels_->selectedItem());
}
