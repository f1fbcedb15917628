// The bride's look as the makeup and dress-up levels show it: the eleven parts of her look,
// each with its selection global, its default picture and the picture of item n. Both
// levels build her sprites from this table, so a choice made in one shows in the other.
//
//     kite::Sprite* hair = createLookSprite(head, LookPart::Hair, {288, 484}, 4);
//     applyLookSelection(hair, LookPart::Hair);   // InitMaintain: the item chosen so far
//     wearLookItem(hair, LookPart::Hair, 3);      // a tapped thumbnail: shown and stored
#pragma once

#include "kite.h"

#include <array>
#include <optional>
#include <span>

enum class LookPart {
    Hair, Blush, EyeShadow, EyeLash, Lipstick, EyeBall, Earing, Necklace, Bindi, NoseRing, Dress,
};
inline constexpr int kLookPartCount = 11;

struct LookPartInfo {
    int* selection;             // the global: 0 = default look, 1..10 = that item
    const char* defaultFile;    // the picture while nothing is chosen
    bool shownByDefault;        // false: hidden until an item is chosen
    const char* itemPattern;    // picture of item n, with %d for n
};

const LookPartInfo& lookPartInfo(LookPart part);

// The part's sprite in its default state, added to `parent` at `depth`.
kite::Sprite* createLookSprite(kite::Node* parent, LookPart part, kite::Vec2 position, int depth);
// Shows item `item` (1..10) on the part's sprite and stores it in the part's global.
void wearLookItem(kite::Sprite* sprite, LookPart part, int item);
// Shows the item the part's global holds, if any; a default look is left as it is.
void applyLookSelection(kite::Sprite* sprite, LookPart part);

// One sprite of the bride as a level lays her out: a part of her look, or a fixed picture.
struct BridePiece {
    std::optional<LookPart> look;
    const char* file = nullptr;   // for a fixed picture
    kite::Vec2 position;
    int depth = 0;
};
// The bride's sprites by look part; null for a part the level does not show.
using BrideLooks = std::array<kite::Sprite*, kLookPartCount>;

// Makes `pieces` on `parent` in their order; the look sprites go into `looks`.
void createBride(kite::Node* parent, std::span<const BridePiece> pieces, BrideLooks& looks);
// InitMaintain: applies every selection the level has a sprite for.
void applyLookSelections(const BrideLooks& looks);
inline kite::Sprite* lookSprite(const BrideLooks& looks, LookPart part) {
    return looks[static_cast<size_t>(part)];
}
