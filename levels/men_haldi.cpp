// The groom's haldi: what it looks like and where its check points lie.
#include "levels/men_haldi.h"

// Supplies the look that the constructor hands to the shared haldi ceremony: pictures with their
// places, the closed eyes' scale, the check points and the chrome, with no behaviour beyond one
// small function. That function derives the stamp's offset from the leaf's width, so a leaf 300
// wide gives {20, -10}. The carpet entry is left empty, and the initialisers must keep the
// struct's field order.
const HaldiLook MenHaldi::kLook{
    .background = {"MH_BG.png", {384, 512}, 0.0f},
    .seat = {"H_Patiya.png", {385, 282}, 0.2f},
    .carpet = {},
    .bowl = {"MH_haldi-bowl.png", {394, 200}, 1.0f},
    .bowlLeaf = {"MH_lefe.png", {473, 260}, 1.0f},
    .bowlLeafOpacity = 255,
    .character = {"MH_Carecter1.png", {340, 625}, 0.0f},
    .closedEyes = {"BoySpa_MenEb.png", {334, 903}, 0.0f},
    .closedEyesScale = 0.45f,
    .paintedCharacter = {"MH_haldi.png", {327, 576}, 0.0f},
    .leafInHand = {"MH_leaf.png", {393, 549}, 0.0f},
    .stampOffset = [](kite::Size leaf) { return kite::Vec2{leaf.width / 2 - 130, -10}; },
    .checkPoints = {{{333, 860}, {433, 862}, {357, 758}, {417, 757}, {192, 540}, {170, 494},
                     {150, 458}, {146, 422}, {195, 345}, {171, 300}, {233, 309}, {290, 301},
                     {310, 359}, {354, 341}, {402, 337}, {453, 326}, {516, 342}, {602, 416},
                     {588, 464}, {576, 512}, {185, 524}, {565, 532}, {577, 507}, {584, 475},
                     {595, 442}, {489, 329}, {427, 329}, {377, 337}, {333, 346}, {266, 304},
                     {199, 316}}},
    .chrome = haldiChrome(true),
};
