// The leg henna level: its pictures and places and its buttons (its limb, designs and
// check points are shared with the art pack's fit tests, in common/henna_places.h).
#include "levels/leg_mehandi.h"

namespace {
constexpr ScenePicture kSareeHem[] = {{kLegSareeFoldFile, kLegSareeFoldAt}};
} // namespace

const LevelChrome LegMehandi::kChrome{
    .menu = {.place = {.x = 60}, .depth = 20},
    .next = {.place = {.x = 100, .fromRight = true}, .depth = 20},
    .menuExit = {.advertisement = true, .holdSeconds = 2.0f, .wait = ExitWait::Background,
                 .waitSeconds = 0.5f, .fadeSeconds = 1.0f},
    .nextExit = {.advertisement = true, .nextSound = true, .soundBeforeAdvertisement = true,
                 .holdSeconds = 2.0f, .wait = ExitWait::Background, .waitSeconds = 0.5f, .to = ExitTo::NextLevel,
                 .fadeSeconds = 1.0f},
    .reveal = {.style = RevealStyle::Appear, .pulseSeconds = 0.2f},
};

const MehandiLook LegMehandi::kLook{
    .places = kLegHenna,
    .saree = {"LM_Saree.png", {384, 1050}},
    .decorations = kSareeHem,
    .decorationsOnlyTall = true,
    .panelBottom = -5,
    .thumbnailFile = "LM_MehandiThumb%d.png",
    .thumbnailY = 200,
    .pickerArrowY = 200,
    .pickerClose = {56, 340},
    .coneDoneAt = 25,   // every point
    .waterFromShower = {-65, 60},
};
