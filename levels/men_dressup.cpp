// The groom's dress-up: his layer, the panels' data and the worn items.
#include "levels/men_dressup.h"

#include "common/blink.h"
#include "common/game_common.h"
#include "common/numbered_name.h"

namespace {
constexpr std::uint8_t kChosenMark = 254;   // shown on a worn item of a category chosen this visit
constexpr kite::Vec2 kPanelsAway{1500, 0};
} // namespace

// One list of three slots serves both the category buttons and the item thumbnails, so a panel's
// items appear where the buttons stand. File names are built on request from the numbers passed
// in: category 2, item 4 gives "MDV_Panel2_Thumb4.png".
DressupSpec MenDressup::panelsSpec() {
    const std::vector<kite::Vec2> slots(kSlots.begin(), kSlots.end());
    return {
        .categories = {.count = kCategories,
                       .buttonFile = [](int c) { return numberedName("MDV_Panel_item_%d.png", c); },
                       .positions = slots,
                       .slides = true,
                       .away = kPanelsAway},
        .items = {.items = 10,
                  .thumbnailFile = [](int c, int i) { return numberedName("MDV_Panel%d_Thumb%d.png", c, i); },
                  .slots = slots,
                  .start = {1300, 0},
                  .away = kPanelsAway,
                  .nextArrow = kNextPage,
                  .previousArrow = kPreviousPage,
                  .close = kClose,
                  .order = {ItemPart::NextArrow, ItemPart::PreviousArrow, ItemPart::Thumbnails, ItemPart::Close},
                  .in = {1.0f, 1.0f},
                  .out = {0.5f, 0.5f}},
    };
}

void MenDressup::buildContent() {
    background_ = createSprite(this, "MD_Bg.png", designCentre());
    createCharacter();
    buildPanels(panelsSpec());
    // Scaling the layer rather than its sprites keeps face, eyes and worn items aligned; the layer
    // exists only after createCharacter().
    if (isIphone5) characterLayer_->setScale(kTallCharacterScale);
}

void MenDressup::createCharacter() {
    characterLayer_ = addChild(kite::Layer::create(), 0);
    characterLayer_->setPosition(0, 0);
    createSprite(characterLayer_, "MD_Face.png", kFace, {.depth = 2});
    kite::Sprite* closedEyes =
        createSprite(characterLayer_, "GSV_Character3.png", kClosedEyes, {.depth = 3, .scale = kClosedEyesScale});
    // Starts unseen, so the groom's eyes look open until the blink runs.
    closedEyes->setOpacity(0);
    runBlink(closedEyes, 3.5f);
    // Categories count from 1 but the arrays from 0. Category 1 starts as "MDV_Panel1_UI0.png",
    // shown; category 2 as "MDV_Panel2_UI1.png", hidden. Hidden pieces are created too, so
    // wearItem() always has a sprite to change.
    for (int c = 1; c <= kCategories; ++c) {
        const WornSlot& slot = kWorn.at(static_cast<size_t>(c - 1));
        kite::Sprite* item = createSprite(characterLayer_, numberedName(kWornPattern, c, slot.firstItem), slot.at, {.depth = 3});
        item->setVisible(slot.shown);
        worn_.at(static_cast<size_t>(c - 1)) = item;
    }
}

// Changes the category's one sprite instead of adding another, so a new choice replaces the old
// one at the same place. A category outside 1 to 3 throws from at().
void MenDressup::wearItem(int category, int item) {
    kite::Sprite* piece = worn(category);
    // The burst takes the worn item's place as it is, although that is in the character
    // layer's space.
    setParticle(this, piece->position(), false);
    // One step below 255, so the piece still looks solid while its opacity records the choice.
    piece->setOpacity(kChosenMark);
    piece->setVisible(true);
    piece->setTexture(numberedName(kWornPattern, category, item));
}
