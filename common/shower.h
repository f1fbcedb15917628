// The showers of the celebration levels: particle systems above the top edge, flipped so
// that they fall, emitting for 2 s each time they are restarted. The procession and the
// stage programme both have a flower fall and three money falls.
//
//     CelebrationShowers showers = createCelebrationShowers(this, offset_);
//     showers.flowers->reset();                          // a tool was tapped: the petals fall
//     for (kite::ParticleSystem* fall : showers.money) fall->reset();
//     tray.add(showerTool({.icon = flowerTool_,          // a shower tool on the tool tray
//                          .falls = {showers.flowers},
//                          .use = [this] { useTool(Tool::Flowers); }}));
#pragma once

#include "common/tool_tray.h"
#include "kite.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

inline constexpr int kShowerDepth = 5;
inline constexpr float kShowerSeconds = 2.0f;
inline constexpr int kMoneyFalls = 3;
inline constexpr float kShowerToolGuardSeconds = 1.0f;

// Adds the stopped shower to `parent` at `at`; the parent owns it.
kite::ParticleSystem* createShower(kite::Node* parent, const std::string& file, int particles, kite::Vec2 at);

struct CelebrationShowers {
    kite::ParticleSystem* flowers = nullptr;                  // "flowerFall_Main1.plist", 500 petals
    std::array<kite::ParticleSystem*, kMoneyFalls> money{};   // "Moeny1.plist" to 3, 100 each
};
// Both kinds, stopped, centred above the top edge (raised by the tall-screen `offset`).
CelebrationShowers createCelebrationShowers(kite::Node* parent, float offset);

struct ShowerToolDesc {
    kite::Sprite* icon = nullptr;
    std::vector<kite::ParticleSystem*> falls;   // restarted when the tool is picked
    std::function<void()> beforeFalls;          // the level's set-up of the falls (their pictures)
    std::function<void()> use;                  // the level's own use of the tool, after the falls
};
// A shower tool for the tool tray (whose Ready gate wants it to run no action): picked, it
// ignores taps for kShowerToolGuardSeconds, clicks and bounces, then its falls start.
ToolSpec showerTool(ShowerToolDesc desc);
