// The water of the washing levels (the henna's shower, the spa's showers): the spray that
// follows a shower in the hand, and the drops it leaves running down the skin.
//
//     water_ = createWaterSpray(this, 19);        // stopped; reset() while the shower works
//     runDrip(drop, 0.3f);                        // a drop that runs down and vanishes, again and again
#pragma once

#include "kite.h"

// Adds the stopped spray ("water1.plist": small fast drops in a wide cone, falling down and
// to the left) to `parent` at `depth`; the parent owns it.
kite::ParticleSystem* createWaterSpray(kite::Node* parent, int depth);

// The drop grows to `scale` while it slides 5 down, shrinks away while it slides 5 more,
// then jumps back up: for ever.
void runDrip(kite::Node* drop, float scale);
