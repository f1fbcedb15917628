// The hand henna level: its pictures and places and its buttons (its limb, designs and
// check points are shared with the art pack's fit tests, in common/henna_places.h).
#include "levels/hand_mehandi.h"

namespace {
constexpr ScenePicture kBangles[] = {
    {"HM_bangle.png", {153, 1100}},
    {"HM_Bangle2.png", {620, 1100}},
};
} // namespace

const LevelChrome HandMehandi::kChrome{
    .menu = {.place = {.x = 60}, .depth = 19},
    .next = {.place = {.x = 700}, .depth = 19},
    .menuExit = {.advertisement = true, .holdSeconds = 2.0f, .wait = ExitWait::Background,
                 .waitSeconds = 0.5f, .fadeSeconds = 1.0f},
    .nextExit = {.advertisement = true, .nextSound = true, .holdSeconds = 2.0f,
                 .wait = ExitWait::Background, .waitSeconds = 0.5f, .to = ExitTo::NextLevel, .fadeSeconds = 1.0f},
    .reveal = {.style = RevealStyle::GrowIn, .pulseSeconds = 0.2f},
};

const MehandiLook HandMehandi::kLook{
    .places = kHandHenna,
    .saree = {},
    .decorations = kBangles,
    .panelBottom = 0,
    .thumbnailFile = "HM_MehandiThumb%d.png",
    .thumbnailY = 230,
    .pickerArrowY = 177,
    .pickerClose = {56, 297},
    .coneDoneAt = 48,   // one point may stay uncovered
    .waterFromShower = {-45, 30},
};
