// The showers of the celebration levels: particle systems above the top edge, flipped so
// that they fall, emitting for 2 s each time they are restarted. The procession and the
// stage programme both have a flower fall and three money falls.
//
//     CelebrationShowers showers = createCelebrationShowers(this, offset_);
//     showers.flowers->reset();                          // a tool was tapped: the petals fall
//     for (kite::ParticleSystem* fall : showers.money) fall->reset();
//     if (pressShowerTool(flowerTool_, touchPoint_)) showers.flowers->reset();
//     tray.add({.icon = flowerTool_, .onPick = [this] { startShowerTool(flowerTool_); ... }});
#pragma once

#include "kite.h"

#include <array>
#include <string>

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

// The tap on a tool that starts a shower: when `point` (in the tool's parent's space) lies on
// the tool and it runs no action, the tool ignores taps for kShowerToolGuardSeconds, clicks
// and bounces. True when it took the tap; the level then starts its shower.
bool pressShowerTool(kite::Sprite* tool, kite::Vec2 point);
// The same once a tool tray has taken the tap (its Ready gate: the tool runs no action).
void startShowerTool(kite::Sprite* tool);
