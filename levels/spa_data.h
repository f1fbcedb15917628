// The face spa's own data: the eighteen tools (what kind each is, its icon, page and the
// icons it unlocks once its step is done), the bottles, what each of the six panel pages
// shows, and the timings and sizes of the tools' work. SpaView reads it; the tests take
// their positions from it.
#pragma once

#include "common/face_places.h"
#include "kite.h"

#include <array>
#include <cstdint>

namespace spa {

inline constexpr int kToolCount = 18;
inline constexpr int kPageCount = 6;
inline constexpr int kDropCount = 9;
inline constexpr int kMaskCount = 3;
inline constexpr int kPimpleCount = 8;
inline constexpr int kHairCount = 8;
inline constexpr int kNoIcon = -1;

// Icon opacities: exactly 255 may be picked up, 100 is dimmed and locked.
inline constexpr std::uint8_t kUnlocked = 255;
inline constexpr std::uint8_t kLocked = 100;

enum class ToolKind {
    Brush,      // paints its page's face mask
    Shower,     // wets the drops
    Towel,      // dries them
    Cucumber,   // laid on an eye
    Hold,       // held over the face for a second: steamer, powder, shiner
    Picker,     // pimple remover, tweezers
};

// The effect a tool shows while in hand.
enum class Effect { None, Water, Steam, PinkLight, YellowLight };

// What a picker takes away.
enum class Picks { Nothing, Pimples, Hairs };

// What a towel wipes besides the water.
enum class Wipes { Nothing, Dust, BlackDots };

// The icons a finished step changes, 0.6 s later.
struct Unlock {
    std::array<int, 2> dim{kNoIcon, kNoIcon};      // to 100
    std::array<int, 2> unlock{kNoIcon, kNoIcon};   // to 255
    bool stopsEffect = false;                      // StopSFX first
};

struct Tool {
    ToolKind kind;
    int page;
    const char* icon;
    kite::Vec2 iconAt;   // in the panel's coordinates
    const char* inHand;
    bool mirrored = false;
    int mask = -1;               // brushes and the showers of pages 0, 1, 3: their face mask
    bool held = false;           // held by the lower right corner (else centred on the finger)
    Unlock unlock{};             // brushes, showers and towels: 0.6 s after their step
    std::array<int, 4> finishes{-1, -1, -1, -1};   // step flags set when it is done
    // Brushes: the sound and how long before it may sound again; the stamp's shift along x.
    const char* rubSound = nullptr;
    float rubSeconds = 0.0f;
    float stampX = 0.0f;
    Effect effect = Effect::None;
    Picks picks = Picks::Nothing;
    Wipes wipes = Wipes::Nothing;
    bool upperHalfTouches = false;   // the steamer touches the face with its upper half only
    const char* loopSound = nullptr;   // hold tools: started looping at pick-up
};

inline constexpr const char* kShowerIcon = "SV_PanelShower.png";
inline constexpr const char* kShowerInHand = "SV_UseShower.png";
inline constexpr const char* kTowelIcon = "SV_PanelTowel.png";
inline constexpr const char* kTowelInHand = "SV_UseTowel.png";
inline constexpr kite::Vec2 kShowerIconAt{662, 178};
inline constexpr kite::Vec2 kTowelIconAt{389, 179};

// Unlock callbacks: each page's cycle ends with its first tool free again.
constexpr Unlock unlockNext(int self, int next, bool stopsEffect = false) {
    return {{self, kNoIcon}, {next, kNoIcon}, stopsEffect};
}

constexpr Tool brush(int page, const char* file, kite::Vec2 at, int mask, const char* sound,
                     float seconds, float stampX, int next) {
    return {.kind = ToolKind::Brush, .page = page, .icon = file, .iconAt = at, .inHand = file,
            .mask = mask, .held = true, .unlock = unlockNext(next - 1, next, next == 1),
            .rubSound = sound, .rubSeconds = seconds, .stampX = stampX};
}
constexpr Tool shower(int page, int self, int mask, int next) {
    return {.kind = ToolKind::Shower, .page = page, .icon = kShowerIcon, .iconAt = kShowerIconAt,
            .inHand = kShowerInHand, .mask = mask, .held = true,
            .unlock = unlockNext(self, next), .effect = Effect::Water};
}
constexpr Tool towel(int page, Unlock unlock, std::array<int, 4> finishes,
                     Wipes wipes = Wipes::Nothing) {
    return {.kind = ToolKind::Towel, .page = page, .icon = kTowelIcon, .iconAt = kTowelIconAt,
            .inHand = kTowelInHand, .unlock = unlock, .finishes = finishes,
            .wipes = wipes};
}
constexpr Tool cucumber(kite::Vec2 at, bool mirrored) {
    return {.kind = ToolKind::Cucumber, .page = 4, .icon = "SV_cucumberPlate.png", .iconAt = at,
            .inHand = "SV_cucumberUSe.png", .mirrored = mirrored};
}
constexpr Tool hold(int self, int page, const char* icon, kite::Vec2 at, const char* inHand,
                    Effect effect, const char* sound, bool upperHalf) {
    return {.kind = ToolKind::Hold, .page = page, .icon = icon, .iconAt = at, .inHand = inHand,
            .finishes = {self, -1, -1, -1}, .effect = effect, .upperHalfTouches = upperHalf,
            .loopSound = sound};
}
constexpr Tool picker(int self, const char* icon, kite::Vec2 at, const char* inHand, Picks picks) {
    return {.kind = ToolKind::Picker, .page = 2, .icon = icon, .iconAt = at, .inHand = inHand,
            .held = true, .finishes = {self, -1, -1, -1}, .picks = picks};
}

inline constexpr std::array<Tool, kToolCount> kTools = {
    brush(0, "SV_SpaBrush1_Panel.png", {168, 240}, 0, "Rub Sound3.mp3", 1.1f, 25, 1),
    shower(0, 1, 0, 2),
    towel(0, unlockNext(2, 0), {0, 1, 2, -1}, Wipes::Dust),
    brush(1, "SV_SpaBrush2_Panel.png", {134, 256}, 1, "Rub Sound4.mp3", 0.82f, 35, 4),
    shower(1, 4, 1, 5),
    towel(1, unlockNext(5, 3), {3, 4, 5, -1}, Wipes::BlackDots),
    hold(6, 2, "SV_PanelStimmer.png", {170, 216}, "SV_UseStimmer.png", Effect::Steam, "blower.mp3", true),
    picker(7, "SV_panelPimplerRemover.png", {395, 179}, "SV_usePimpleRemover.png", Picks::Pimples),
    picker(8, "SV_PanelEyebrow.png", {675, 171}, "SV_tweezerUse_1.png", Picks::Hairs),
    brush(3, "SV_SpaBrush3_Panel.png", {220, 220}, 2, "Rub Sound4.mp3", 4.0f, 25, 10),
    shower(3, 10, 2, 11),
    towel(3, unlockNext(11, 9), {9, 10, 11, -1}),
    cucumber({99, 169}, false),
    cucumber({152, 169}, true),
    shower(4, 14, -1, 15),
    towel(4, {{14, 15}, {12, 13}}, {12, 13, 14, 15}),
    hold(16, 5, "SV_PowderPanel.png", {230, 210}, "SV_PowderUse.png", Effect::PinkLight,
         "View Complate Particle.mp3", false),
    hold(17, 5, "SV_Shinerpanel.png", {538, 220}, "SV_ShinerUse.png", Effect::YellowLight,
         "View Complate Particle.mp3", false),
};

// The page-4 shower finishes near the face's centre instead of by its drops; it and the
// page-4 towel also take the cucumbers' marks off the eyes and the drops.
inline constexpr int kCentreShower = 14;
inline constexpr int kCucumberTowel = 15;
inline constexpr float kCentreShowerReach = 100.0f;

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
    int tool;
    std::uint8_t opacity;
};
struct Page {
    std::array<PageIcon, 4> icons;
    int iconCount;
    float iconScale = 1.0f;
};
inline constexpr std::array<Page, kPageCount> kPages = {{
    {{{{0, kUnlocked}, {1, kLocked}, {2, kLocked}}}, 3},
    {{{{3, kUnlocked}, {4, kLocked}, {5, kLocked}}}, 3},
    {{{{6, kUnlocked}, {7, kUnlocked}, {8, kUnlocked}}}, 3},
    {{{{9, kUnlocked}, {10, kUnlocked}, {11, kUnlocked}}}, 3},
    // The cucumbers start the page's cycle again, as the first tools of pages 0 and 1 do.
    {{{{12, kUnlocked}, {13, kUnlocked}, {14, kLocked}, {15, kLocked}}}, 4},
    {{{{16, 0}, {17, 0}}}, 2, 0.7f},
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
