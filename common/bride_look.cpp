// The bride's look parts, their pictures and their selections.
#include "common/bride_look.h"

#include "common/game_common.h"
#include "common/numbered_name.h"

#include <array>

namespace {
// Holds one row per look part and builds, changes and restores the bride's sprites from it. The
// rows must stay in the order of LookPart, whose value is the index. Each row points at the global
// that stores the choice, so a sprite created later can pick it up: creation shows the default
// look, and applying the selections afterwards puts the chosen items on.
const std::array<LookPartInfo, kLookPartCount> kParts{{
    {&WhichHairTouch, "MV_Hair0.png", true, "MV_Hair%d.png"},
    {&WhichBlushTouch, "MV_UseItem_2_1.png", false, "MV_UseItem_2_%d.png"},
    {&WhichEyeShadowTouch, "MV_UseItem_3_1.png", false, "MV_UseItem_3_%d.png"},
    {&WhichEyeLashTouch, "MV_UseItem_4_0.png", true, "MV_UseItem_4_%d.png"},
    {&WhichLipstickTouch, "MV_UseItem_5_0.png", true, "MV_UseItem_5_%d.png"},
    {&WhichEyeBallTouch, "MV_EyeBallUsed0.png", true, "MV_EyeBallUsed%d.png"},
    {&WhichEaringTouch, "MV_Earing1.png", false, "MV_Earing%d.png"},
    {&WhichNecklaceTouch, "MV_Necklace1.png", false, "MV_Necklace%d.png"},
    {&WhichBindiTouch, "MV_Bindi1.png", false, "MV_Bindi%d.png"},
    {&WhichNoseRingTouch, "MV_NoseRing1.png", false, "MV_NoseRing%d.png"},
    {&WhichDressTouch, "GDV_Dress0.png", true, "GDV_Dress%d.png"},
}};
} // namespace

const LookPartInfo& lookPartInfo(LookPart part) { return kParts.at(static_cast<size_t>(part)); }

kite::Sprite* createLookSprite(kite::Node* parent, LookPart part, kite::Vec2 position, int depth) {
    const LookPartInfo& info = lookPartInfo(part);
    kite::Sprite* sprite = createSprite(parent, info.defaultFile, position, {.depth = depth});
    sprite->setVisible(info.shownByDefault);
    return sprite;
}

// For Hair, item 3 loads MV_Hair3.png and leaves 3 in WhichHairTouch. Showing the sprite matters
// for parts such as Blush that start hidden.
void wearLookItem(kite::Sprite* sprite, LookPart part, int item) {
    const LookPartInfo& info = lookPartInfo(part);
    sprite->setTexture(numberedName(info.itemPattern, item));
    sprite->setVisible(true);
    *info.selection = item;
}

void applyLookSelection(kite::Sprite* sprite, LookPart part) {
    const LookPartInfo& info = lookPartInfo(part);
    // Zero or less means nothing was chosen, so the default picture and its visibility stay.
    if (*info.selection <= 0) return;
    sprite->setTexture(numberedName(info.itemPattern, *info.selection));
    sprite->setVisible(true);
}

void createBride(kite::Node* parent, std::span<const BridePiece> pieces, BrideLooks& looks) {
    for (const BridePiece& piece : pieces) {
        if (piece.look) {
            // Only slots named in the pieces are written, so the caller must pass the others as
            // null for applyLookSelections to skip them. If a part is listed twice, the later
            // sprite takes the slot.
            looks[static_cast<size_t>(*piece.look)] =
                createLookSprite(parent, *piece.look, piece.position, piece.depth);
        } else {
            createSprite(parent, piece.file, piece.position, {.depth = piece.depth});
        }
    }
}

void applyLookSelections(const BrideLooks& looks) {
    for (int p = 0; p < kLookPartCount; ++p) {
        if (looks[static_cast<size_t>(p)] != nullptr)
            applyLookSelection(looks[static_cast<size_t>(p)], static_cast<LookPart>(p));
    }
}
