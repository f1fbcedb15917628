// The showers of the celebration levels: a particle system above the top edge, flipped so
// that it falls, emitting for 2 s each time it is restarted.
//
//     kite::ParticleSystem* petals = createShower(this, "flowerFall_Main1.plist", 500, top);
//     petals->reset();   // a tool was tapped: the petals fall
#pragma once

#include "kite.h"

#include <string>

inline constexpr int kShowerDepth = 5;
inline constexpr float kShowerSeconds = 2.0f;

// Adds the stopped shower to `parent` at `at`; the parent owns it.
kite::ParticleSystem* createShower(kite::Node* parent, const std::string& file, int particles, kite::Vec2 at);
