// The characters' blink, as endless instant-fade loops on their eye pictures.
//
//     runBlink(closedEyes, 3.5f);                 // closed for 0.2 s every 3.7 s
//     runBlinkPair(openEyes, closedEyes, 3.5f);   // the open eyes vanish while closed show
#pragma once

#include "kite.h"

inline constexpr float kBlinkClosedSeconds = 0.2f;

// A closed-eye overlay: shown at once for `closedSeconds`, then hidden for `openSeconds`,
// for ever; it starts shown.
void runBlink(kite::Node* closedEyes, float openSeconds, float closedSeconds = kBlinkClosedSeconds);

// Two halves that start together: `open` shows for `openSeconds` and hides for
// `closedSeconds`; `closed` does the opposite.
void runBlinkPair(kite::Node* open, kite::Node* closed, float openSeconds,
                  float closedSeconds = kBlinkClosedSeconds);
