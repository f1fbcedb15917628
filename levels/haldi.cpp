// The bride's haldi: what it looks like and where its check points lie.
#include "levels/haldi.h"

// HaldiCeremony builds its nodes from these values. The carpet's file is set, so a carpet is made
// and copied into the canvas snapshot too. stampOffset is asked on each move with the size of the
// leaf in hand: a leaf of 200 by 300 would give (100 - 50, 150 - 100) = (50, 50). Check points are
// design positions along the painted body.
const HaldiLook Haldi::kLook{
    .background = {"H_BG.png", {384, 512}, 0.0f},
    .seat = {"H_Chair.png", {386, 707}, 1.0f},
    .carpet = {"Carpet.png", {389, 279}, 1.0f},
    .bowl = {"H_haldi-bowl.png", {394, 240}, 1.0f},
    .bowlLeaf = {"MH_leaf.png", {473, 280}, 1.0f},
    .bowlLeafOpacity = 0,
    .character = {"H_Carecter1.png", {383, 645}, 1.0f},
    .closedEyes = {"H_GirlEb.png", {380, 940}, 1.0f},
    .closedEyesScale = 1.0f,
    .paintedCharacter = {"H_haldi.png", {379, 608}, 1.0f},
    .leafInHand = {"H_leaf.png", {393, 549}, 0.0f},
    .stampOffset = [](kite::Size leaf) { return kite::Vec2{leaf.width / 2 - 50, leaf.height / 2 - 100}; },
    .checkPoints = {{{383, 946}, {346, 877}, {418, 876}, {298, 779}, {300, 737}, {303, 693},
                     {305, 654}, {305, 612}, {301, 572}, {302, 529}, {296, 487}, {336, 615},
                     {345, 570}, {346, 521}, {349, 470}, {352, 415}, {359, 366}, {357, 336},
                     {476, 776}, {472, 724}, {469, 677}, {472, 625}, {472, 570}, {471, 520},
                     {472, 480}, {428, 599}, {425, 549}, {424, 498}, {425, 445}, {414, 393},
                     {416, 343}}},
    .chrome = haldiChrome(false),
};
