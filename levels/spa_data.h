// The face spa's own data: the eighteen tools (their icons and pages, the icons each
// unlocks once its step is done, and what each kind of tool does), the bottles, what each
// of the six panel pages shows, and the timings and sizes of the tools' work. SpaView
// reads it; the tests take their positions from it.
#pragma once

#include "common/face_places.h"
#include "common/tool_id.h"
#include "kite.h"

#include <array>
#include <variant>
#include <cstdint>

namespace spa {

// The eighteen tools, page by page in the order each page plays them.
enum class SpaTool {
    FirstMaskBrush, FirstMaskShower, FirstMaskTowel,      // page 0
    SecondMaskBrush, SecondMaskShower, SecondMaskTowel,   // page 1
    Steamer, PimpleRemover, Tweezers,                     // page 2
    ThirdMaskBrush, ThirdMaskShower, ThirdMaskTowel,      // page 3
    LeftCucumber, RightCucumber, CentreShower, CucumberTowel,   // page 4
    Powder, Shiner,                                       // page 5
    Count
};

inline constexpr int kToolCount = ::kToolCount<SpaTool>;
inline constexpr int kPageCount = 6;
inline constexpr int kDropCount = 9;
inline constexpr int kMaskCount = 3;
inline constexpr int kPimpleCount = 8;
inline constexpr int kHairCount = 8;

// Icon opacities: exactly 255 may be picked up, 100 is dimmed and locked.
inline constexpr std::uint8_t kUnlocked = 255;
inline constexpr std::uint8_t kLocked = 100;

// The light a hold tool shows while in hand (a shower shows its water).
enum class Effect { Steam, PinkLight, YellowLight };

// What a picker takes away.
enum class Picks { Nothing, Pimples, Hairs };

// What a towel wipes besides the water.
enum class Wipes { Nothing, Dust, BlackDots };

// The icons a finished step changes, 0.6 s later.
struct Unlock {
    std::array<ToolId, 2> dim{};      // to 100
    std::array<ToolId, 2> unlock{};   // to 255
    bool stopsEffect = false;         // StopSFX first
};

// What each kind of tool does, with what only that kind needs.
// Paints its page's face mask; the rub sounds, and may sound again after `rubSeconds`; the
// stamp lands `stampX` in from the brush's left edge.
struct Brush {
    int mask;
    const char* rubSound;
    float rubSeconds;
    float stampX;
};
// Wets the drops, washing its page's mask off (-1: none) as they get wet.
struct Shower {
    int mask = -1;
};
// Dries the drops (and wipes the dust or the black dots with them); its wipe finishes the
// page's steps.
struct Towel {
    std::array<ToolId, 4> finishes{};
    Wipes wipes = Wipes::Nothing;
};
// Laid on an eye.
struct Cucumber {};
// Held over the face for a second: the steamer (touching with its upper half), powder, shiner.
struct Hold {
    Effect effect;
    const char* loopSound;   // started looping at pick-up
    bool upperHalfTouches = false;
    const FacePart* leaves = nullptr;   // the picture its finished second leaves on the face
};
// Takes the pimples or the stray hairs away.
struct Picker {
    Picks picks;
};
using ToolWork = std::variant<Brush, Shower, Towel, Cucumber, Hold, Picker>;

struct Tool {
    int page;
    const char* icon;
    kite::Vec2 iconAt;   // in the panel's coordinates
    const char* inHand;
    bool mirrored = false;
    bool held = false;   // held by the lower right corner (else centred on the finger)
    Unlock unlock{};     // brushes, showers and towels: 0.6 s after their step
    ToolWork work;
};

inline constexpr const char* kShowerIcon = "SV_PanelShower.png";
inline constexpr const char* kShowerInHand = "SV_UseShower.png";
inline constexpr const char* kTowelIcon = "SV_PanelTowel.png";
inline constexpr const char* kTowelInHand = "SV_UseTowel.png";
inline constexpr kite::Vec2 kShowerIconAt{662, 178};
inline constexpr kite::Vec2 kTowelIconAt{389, 179};
inline constexpr const char* kCucumberIcon = "SV_cucumberPlate.png";
inline constexpr const char* kCucumberInHand = "SV_cucumberUSe.png";
inline constexpr const char* kLightSound = "View Complate Particle.mp3";

// Each mask page: the brush paints, the shower washes, the towel dries and finishes the
// three, and the brush is free again. Page 4 lays both cucumbers before its shower and
// towel; pages 2 and 5 take their tools in any order.
inline constexpr std::array<Tool, kToolCount> kTools = {{
    {.page = 0, .icon = "SV_SpaBrush1_Panel.png", .iconAt = {168, 240},
     .inHand = "SV_SpaBrush1_Panel.png", .held = true,
     .unlock = {.dim = {SpaTool::FirstMaskBrush}, .unlock = {SpaTool::FirstMaskShower}, .stopsEffect = true},
     .work = Brush{.mask = 0, .rubSound = "Rub Sound3.mp3", .rubSeconds = 1.1f, .stampX = 25}},
    {.page = 0, .icon = kShowerIcon, .iconAt = kShowerIconAt, .inHand = kShowerInHand, .held = true,
     .unlock = {.dim = {SpaTool::FirstMaskShower}, .unlock = {SpaTool::FirstMaskTowel}},
     .work = Shower{.mask = 0}},
    {.page = 0, .icon = kTowelIcon, .iconAt = kTowelIconAt, .inHand = kTowelInHand,
     .unlock = {.dim = {SpaTool::FirstMaskTowel}, .unlock = {SpaTool::FirstMaskBrush}},
     .work = Towel{.finishes = {SpaTool::FirstMaskBrush, SpaTool::FirstMaskShower, SpaTool::FirstMaskTowel}, .wipes = Wipes::Dust}},

    {.page = 1, .icon = "SV_SpaBrush2_Panel.png", .iconAt = {134, 256},
     .inHand = "SV_SpaBrush2_Panel.png", .held = true,
     .unlock = {.dim = {SpaTool::SecondMaskBrush}, .unlock = {SpaTool::SecondMaskShower}},
     .work = Brush{.mask = 1, .rubSound = "Rub Sound4.mp3", .rubSeconds = 0.82f, .stampX = 35}},
    {.page = 1, .icon = kShowerIcon, .iconAt = kShowerIconAt, .inHand = kShowerInHand, .held = true,
     .unlock = {.dim = {SpaTool::SecondMaskShower}, .unlock = {SpaTool::SecondMaskTowel}},
     .work = Shower{.mask = 1}},
    {.page = 1, .icon = kTowelIcon, .iconAt = kTowelIconAt, .inHand = kTowelInHand,
     .unlock = {.dim = {SpaTool::SecondMaskTowel}, .unlock = {SpaTool::SecondMaskBrush}},
     .work = Towel{.finishes = {SpaTool::SecondMaskBrush, SpaTool::SecondMaskShower, SpaTool::SecondMaskTowel}, .wipes = Wipes::BlackDots}},

    {.page = 2, .icon = "SV_PanelStimmer.png", .iconAt = {170, 216},
     .inHand = "SV_UseStimmer.png",
     .work = Hold{.effect = Effect::Steam, .loopSound = "blower.mp3", .upperHalfTouches = true}},
    {.page = 2, .icon = "SV_panelPimplerRemover.png", .iconAt = {395, 179},
     .inHand = "SV_usePimpleRemover.png", .held = true,
     .work = Picker{.picks = Picks::Pimples}},
    {.page = 2, .icon = "SV_PanelEyebrow.png", .iconAt = {675, 171},
     .inHand = "SV_tweezerUse_1.png", .held = true,
     .work = Picker{.picks = Picks::Hairs}},

    {.page = 3, .icon = "SV_SpaBrush3_Panel.png", .iconAt = {220, 220},
     .inHand = "SV_SpaBrush3_Panel.png", .held = true,
     .unlock = {.dim = {SpaTool::ThirdMaskBrush}, .unlock = {SpaTool::ThirdMaskShower}},
     .work = Brush{.mask = 2, .rubSound = "Rub Sound4.mp3", .rubSeconds = 4.0f, .stampX = 25}},
    {.page = 3, .icon = kShowerIcon, .iconAt = kShowerIconAt, .inHand = kShowerInHand, .held = true,
     .unlock = {.dim = {SpaTool::ThirdMaskShower}, .unlock = {SpaTool::ThirdMaskTowel}},
     .work = Shower{.mask = 2}},
    {.page = 3, .icon = kTowelIcon, .iconAt = kTowelIconAt, .inHand = kTowelInHand,
     .unlock = {.dim = {SpaTool::ThirdMaskTowel}, .unlock = {SpaTool::ThirdMaskBrush}},
     .work = Towel{.finishes = {SpaTool::ThirdMaskBrush, SpaTool::ThirdMaskShower, SpaTool::ThirdMaskTowel}}},

    {.page = 4, .icon = kCucumberIcon, .iconAt = {99, 169}, .inHand = kCucumberInHand,
     .work = Cucumber{}},
    {.page = 4, .icon = kCucumberIcon, .iconAt = {152, 169}, .inHand = kCucumberInHand,
     .mirrored = true,
     .work = Cucumber{}},
    {.page = 4, .icon = kShowerIcon, .iconAt = kShowerIconAt, .inHand = kShowerInHand,
     .held = true, .unlock = {.dim = {SpaTool::CentreShower}, .unlock = {SpaTool::CucumberTowel}},
     .work = Shower{}},
    {.page = 4, .icon = kTowelIcon, .iconAt = kTowelIconAt, .inHand = kTowelInHand,
     .unlock = {.dim = {SpaTool::CentreShower, SpaTool::CucumberTowel},
                .unlock = {SpaTool::LeftCucumber, SpaTool::RightCucumber}},
     .work = Towel{.finishes = {SpaTool::LeftCucumber, SpaTool::RightCucumber, SpaTool::CentreShower, SpaTool::CucumberTowel}}},

    {.page = 5, .icon = "SV_PowderPanel.png", .iconAt = {230, 210},
     .inHand = "SV_PowderUse.png",
     .work = Hold{.effect = Effect::PinkLight, .loopSound = kLightSound, .leaves = &kSpaPowderMatte}},
    {.page = 5, .icon = "SV_Shinerpanel.png", .iconAt = {538, 220},
     .inHand = "SV_ShinerUse.png",
     .work = Hold{.effect = Effect::YellowLight, .loopSound = kLightSound, .leaves = &kSpaShine}},
}};

constexpr const Tool& toolData(SpaTool tool) { return kTools[static_cast<size_t>(tool)]; }

// The page-4 shower finishes near the face's centre instead of by its drops; it and the
// page-4 towel also take the cucumbers' marks off the eyes and the drops.
inline constexpr float kCentreShowerReach = 100.0f;
inline constexpr std::array<SpaTool, 2> kCucumbers{SpaTool::LeftCucumber, SpaTool::RightCucumber};

struct Bottle {
    const char* file;
    kite::Vec2 at;   // in the panel's coordinates
    int page;
};
inline constexpr std::array<Bottle, 4> kBottles = {{
    {"SV_MaskBottle1.png", {140, 234}, 0},
    {"SV_MaskBottle2.png", {137, 254}, 1},
    {"SV_MaskBottle3.png", {170, 216}, 3},
    {"SV_panel_plate.png", {119, 166}, 4},
}};

// An icon a page shows, with its opacity on entering the page (0 = left as it is).
struct PageIcon {
    SpaTool tool;
    std::uint8_t opacity;
};
struct Page {
    std::array<PageIcon, 4> icons;
    int iconCount;
    float iconScale = 1.0f;
};
inline constexpr std::array<Page, kPageCount> kPages = {{
    {{{{SpaTool::FirstMaskBrush, kUnlocked}, {SpaTool::FirstMaskShower, kLocked}, {SpaTool::FirstMaskTowel, kLocked}}}, 3},
    {{{{SpaTool::SecondMaskBrush, kUnlocked}, {SpaTool::SecondMaskShower, kLocked}, {SpaTool::SecondMaskTowel, kLocked}}}, 3},
    {{{{SpaTool::Steamer, kUnlocked}, {SpaTool::PimpleRemover, kUnlocked}, {SpaTool::Tweezers, kUnlocked}}}, 3},
    {{{{SpaTool::ThirdMaskBrush, kUnlocked}, {SpaTool::ThirdMaskShower, kUnlocked}, {SpaTool::ThirdMaskTowel, kUnlocked}}}, 3},
    // The cucumbers start the page's cycle again, as the first tools of pages 0 and 1 do.
    {{{{SpaTool::LeftCucumber, kUnlocked}, {SpaTool::RightCucumber, kUnlocked}, {SpaTool::CentreShower, kLocked}, {SpaTool::CucumberTowel, kLocked}}}, 4},
    {{{{SpaTool::Powder, 0}, {SpaTool::Shiner, 0}}}, 2, 0.7f},
}};

// The face's places are shared with the art pack's fit tests (common/face_places.h).
inline constexpr const char* kDarkPartFile = "SV_eyeDarkPart_%d.png";   // 1, 2
// A cucumber laid on an eye sits this far above its dark circle, over the eyes.
inline constexpr kite::Vec2 kCucumberOnEye{0, 25};
inline constexpr int kOnEyeDepth = 8;
// A tool in hand passes over the face, under the water and steam.
inline constexpr int kInHandDepth = 10;

// Timings.
inline constexpr float kRegistrationSeconds = 2.0f;
inline constexpr float kPageHoldSeconds = 1.0f;
inline constexpr float kStepHoldSeconds = 1.0f;
inline constexpr float kReturnHoldSeconds = 0.5f;
inline constexpr float kUnlockSeconds = 0.6f;
inline constexpr float kHoldToolSeconds = 1.0f;
inline constexpr float kReturnSeconds = 0.5f;
inline constexpr float kIconBackSeconds = 0.49f;
inline constexpr float kShowerSoundSeconds = 1.1f;
inline constexpr float kTowelSoundSeconds = 0.68f;
inline constexpr float kEyeOpenSeconds = 3.5f;

}  // namespace spa
