// The leg henna level: its pictures and places, its check points and its buttons.
#include "levels/leg_mehandi.h"

namespace {
constexpr MehandiPlace kSareeHem[] = {{"LM_Saree1.png", {384, 1100}}};
constexpr kite::Vec2 kCheckPoints[] = {
    {211, 928}, {264, 871}, {219, 802}, {274, 749}, {207, 715}, {288, 663}, {218, 632}, {277, 577},
    {202, 545}, {262, 479}, {173, 461}, {250, 410}, {488, 980}, {553, 950}, {499, 890}, {545, 826},
    {484, 781}, {536, 720}, {471, 670}, {536, 627}, {482, 581}, {551, 530}, {488, 489}, {580, 453},
    {493, 413}};
} // namespace

const LevelChrome LegMehandi::kChrome{
    .menu = {.place = {.x = 60}, .depth = 20},
    .next = {.place = {.x = 100, .fromRight = true}, .depth = 20},
    .menuExit = {.advertisement = true, .holdSeconds = 2.0f, .wait = ExitWait::Background,
                 .waitSeconds = 0.5f, .level = 0, .fadeSeconds = 1.0f},
    .nextExit = {.advertisement = true, .nextSound = true, .soundBeforeAdvertisement = true,
                 .holdSeconds = 2.0f, .wait = ExitWait::Background, .waitSeconds = 0.5f, .level = 6,
                 .fadeSeconds = 1.0f},
    .reveal = {.style = RevealStyle::Appear, .pulseSeconds = 0.2f},
};

const MehandiLook LegMehandi::kLook{
    .saree = {"LM_Saree.png", {384, 1050}},
    .limb = {"LM_Leg.png", {379, 654}},
    .decorations = kSareeHem,
    .decorationsOnlyTall = true,
    .panelBottom = -5,
    .designFile = "LM_Mehnadi%d.png",
    .stainFile = "LM_RedMehandi%d.png",
    .designAt = {377, 658},
    .thumbnailFile = "LM_MehandiThumb%d.png",
    .thumbnailY = 200,
    .pickerArrowY = 200,
    .pickerClose = {56, 340},
    .checkPoints = kCheckPoints,
    .coneDoneAt = 25,   // every point
    .waterFromShower = {-65, 60},
};
