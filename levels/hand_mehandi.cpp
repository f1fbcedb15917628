// The hand henna level: its pictures and places, its check points and its buttons.
#include "levels/hand_mehandi.h"

namespace {
constexpr MehandiPlace kBangles[] = {
    {"HM_bangle.png", {153, 1100}},
    {"HM_Bangle2.png", {620, 1100}},
};
constexpr kite::Vec2 kCheckPoints[] = {
    {126, 847}, {186, 813}, {130, 767}, {195, 734}, {126, 691}, {187, 669}, {248, 666}, {100, 633},
    {160, 613}, {228, 608}, {288, 617}, {323, 574}, {85, 570},  {140, 553}, {202, 543}, {56, 515},
    {107, 488}, {90, 424},  {157, 495}, {149, 432}, {212, 480}, {217, 419}, {587, 849}, {649, 852},
    {577, 784}, {640, 790}, {560, 711}, {530, 659}, {487, 617}, {451, 579}, {625, 735}, {608, 674},
    {581, 620}, {563, 568}, {564, 498}, {556, 435}, {552, 390}, {666, 681}, {639, 626}, {617, 565},
    {680, 594}, {615, 505}, {622, 439}, {628, 383}, {660, 533}, {671, 476}, {681, 423}, {706, 549},
    {726, 501}};
} // namespace

const LevelChrome HandMehandi::kChrome{
    .menu = {.place = {.x = 60}, .depth = 19},
    .next = {.place = {.x = 700}, .depth = 19},
    .menuExit = {.advertisement = true, .holdSeconds = 2.0f, .wait = ExitWait::Background,
                 .waitSeconds = 0.5f, .level = 0, .fadeSeconds = 1.0f},
    .nextExit = {.advertisement = true, .nextSound = true, .holdSeconds = 2.0f,
                 .wait = ExitWait::Background, .waitSeconds = 0.5f, .level = 5, .fadeSeconds = 1.0f},
    .reveal = {.style = RevealStyle::GrowIn, .pulseSeconds = 0.2f},
};

const MehandiLook HandMehandi::kLook{
    .saree = {},
    .limb = {"HM_Hand.png", {385, 703}},
    .decorations = kBangles,
    .panelBottom = 0,
    .designFile = "HM_Mehandi%d.png",
    .stainFile = "HM_RedMehandi%d.png",
    .designAt = {385, 696},
    .thumbnailFile = "HM_MehandiThumb%d.png",
    .thumbnailY = 230,
    .pickerArrowY = 177,
    .pickerClose = {56, 297},
    .checkPoints = kCheckPoints,
    .coneDoneAt = 48,   // one point may stay uncovered
    .waterFromShower = {-45, 30},
};
