// Where the henna levels put the limb, the design and the cone's check points: the levels
// and the art pack's fit tests read them from here, so the pictures are checked where the
// game shows them. Positions are in portrait design points, before any tall-screen offset.
#pragma once

#include "kite.h"

#include <array>
#include <span>

struct HennaPlaces {
    const char* limb;            // the bare hand or leg
    kite::Vec2 limbAt;
    const char* pastePattern;    // "%d" = design 1..10: the green paste
    const char* stainPattern;    // the red stain left after the wash
    kite::Vec2 designAt;
    std::span<const kite::Vec2> checkPoints;
};

inline constexpr int kHennaDesigns = 10;

inline constexpr std::array<kite::Vec2, 49> kHandCheckPoints{{
    {126, 847}, {186, 813}, {130, 767}, {195, 734}, {126, 691}, {187, 669}, {248, 666}, {100, 633},
    {160, 613}, {228, 608}, {288, 617}, {323, 574}, {85, 570},  {140, 553}, {202, 543}, {56, 515},
    {107, 488}, {90, 424},  {157, 495}, {149, 432}, {212, 480}, {217, 419}, {587, 849}, {649, 852},
    {577, 784}, {640, 790}, {560, 711}, {530, 659}, {487, 617}, {451, 579}, {625, 735}, {608, 674},
    {581, 620}, {563, 568}, {564, 498}, {556, 435}, {552, 390}, {666, 681}, {639, 626}, {617, 565},
    {680, 594}, {615, 505}, {622, 439}, {628, 383}, {660, 533}, {671, 476}, {681, 423}, {706, 549},
    {726, 501},
}};

inline constexpr std::array<kite::Vec2, 25> kLegCheckPoints{{
    {211, 928}, {264, 871}, {219, 802}, {274, 749}, {207, 715}, {288, 663}, {218, 632}, {277, 577},
    {202, 545}, {262, 479}, {173, 461}, {250, 410}, {488, 980}, {553, 950}, {499, 890}, {545, 826},
    {484, 781}, {536, 720}, {471, 670}, {536, 627}, {482, 581}, {551, 530}, {488, 489}, {580, 453},
    {493, 413},
}};

inline constexpr HennaPlaces kHandHenna{"HM_Hand.png", {385, 703}, "HM_Mehandi%d.png",
                                        "HM_RedMehandi%d.png", {385, 696}, kHandCheckPoints};
// The saree's fold that tall screens lay over the tops of the legs, above them and their designs.
inline constexpr const char* kLegSareeFoldFile = "LM_Saree1.png";
inline constexpr kite::Vec2 kLegSareeFoldAt{384, 1100};
inline constexpr HennaPlaces kLegHenna{"LM_Leg.png", {379, 654}, "LM_Mehnadi%d.png",
                                       "LM_RedMehandi%d.png", {377, 658}, kLegCheckPoints};
