// Where the spa and makeup levels put the bride's face and what lies on it: the levels and
// the art pack's fit tests read them from here, so the pictures are checked where the game
// shows them. Positions are in portrait design points, before any tall-screen offset.
#pragma once

#include "kite.h"

#include <array>

struct FacePart {
    const char* file;
    kite::Vec2 at;
};

// ---- the spa close-up -------------------------------------------------------------------
inline constexpr FacePart kSpaFace{"GSV_Character1.png", {382, 622}};
inline constexpr FacePart kSpaOpenEyes{"GSV_Character2.png", {383, 692}};
inline constexpr FacePart kSpaClosedEyes{"GSV_Character3.png", {382, 682}};
inline constexpr FacePart kSpaDust{"SV_dust.png", {384, 676}};
inline constexpr FacePart kSpaBlackDots{"SV_blackDot.png", {377, 556}};
// What the powder and the shiner leave on the face once held there for their second.
inline constexpr FacePart kSpaPowderMatte{"SV_PowderMatte.png", {384, 676}};
inline constexpr FacePart kSpaShine{"SV_ShinerGlow.png", {384, 676}};
inline constexpr kite::Vec2 kSpaMaskAt{382, 632};   // "SV_FaceMask%d.png", masks 1..3
// The eye dark parts "SV_eyeDarkPart_1.png" and "SV_eyeDarkPart_2.png", where the cucumbers go.
inline constexpr std::array<kite::Vec2, 2> kSpaDarkParts{{{303, 665}, {458, 667}}};
inline constexpr std::array<kite::Vec2, 2> kSpaOpenEyeCentres{{{307, 680}, {457, 680}}};
// The nine drops: the hit zones of the brushes, showers and towels.
inline constexpr std::array<kite::Vec2, 9> kSpaDrops{{{271, 612}, {333, 615}, {301, 571},
                                                      {343, 507}, {463, 552}, {437, 615},
                                                      {500, 625}, {344, 760}, {344, 790}}};
inline constexpr std::array<kite::Vec2, 8> kSpaPimples{{{381, 764}, {435, 624}, {490, 633},
                                                        {279, 628}, {343, 622}, {300, 572},
                                                        {362, 503}, {460, 543}}};
// The stray eyebrow hairs "SV_Eyebrow%d.png" 1..8, each placed by its lower right corner.
inline constexpr std::array<kite::Vec2, 8> kSpaHairCorners{{{359, 704}, {335, 716}, {307, 725},
                                                            {270, 704}, {513, 705}, {464, 705},
                                                            {487, 715}, {508, 722}}};

// ---- the makeup close-up ----------------------------------------------------------------
inline constexpr FacePart kMakeupFace{"SV_Character2.png", {373, 640}};
inline constexpr std::array<kite::Vec2, 2> kMakeupEyeCentres{{{322, 642}, {421, 642}}};
inline constexpr FacePart kMakeupClosedEyes{"BoySpa_MenEb.png", {370, 648}};
// The looks laid on the face ("%d" = item 1..10) and whether the item 0 look exists.
struct FaceLook {
    const char* pattern;
    kite::Vec2 at;
    int firstItem;
};
inline constexpr FaceLook kMakeupEyeBall{"MV_EyeBallUsed%d.png", {375, 639}, 0};
inline constexpr FaceLook kMakeupBlush{"MV_UseItem_2_%d.png", {375, 537}, 1};
inline constexpr FaceLook kMakeupEyeShadow{"MV_UseItem_3_%d.png", {375, 650}, 1};
inline constexpr FaceLook kMakeupEyeLash{"MV_UseItem_4_%d.png", {376, 644}, 0};
inline constexpr FaceLook kMakeupLipstick{"MV_UseItem_5_%d.png", {376, 500}, 0};
inline constexpr FaceLook kMakeupBindi{"MV_Bindi%d.png", {388, 696}, 1};
inline constexpr std::array<FaceLook, 6> kMakeupFaceLooks{
    {kMakeupEyeBall, kMakeupBlush, kMakeupEyeShadow, kMakeupEyeLash, kMakeupLipstick, kMakeupBindi}};
inline constexpr FaceLook kMakeupEarrings{"MV_Earing%d.png", {370, 501}, 1};
