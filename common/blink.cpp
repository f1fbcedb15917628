// The blink loops.
#include "common/blink.h"

namespace {
kite::ActionPtr showThenHide(float shownSeconds, float hiddenSeconds) {
    using namespace kite::act;
    // The zero-length fades switch the picture in one step, so a cycle lasts shownSeconds +
    // hiddenSeconds: 0.2 + 3.5 = 3.7 s.
    return repeatForever(sequence(fadeTo(0.0f, 255), delay(shownSeconds), fadeTo(0.0f, 0),
                                  delay(hiddenSeconds)));
}
kite::ActionPtr hideThenShow(float hiddenSeconds, float shownSeconds) {
    using namespace kite::act;
    return repeatForever(sequence(fadeTo(0.0f, 0), delay(hiddenSeconds), fadeTo(0.0f, 255),
                                  delay(shownSeconds)));
}
} // namespace

void runBlink(kite::Node* closedEyes, float openSeconds, float closedSeconds) {
    closedEyes->runAction(showThenHide(closedSeconds, openSeconds));
}

void runBlinkPair(kite::Node* open, kite::Node* closed, float openSeconds, float closedSeconds) {
    // Both loops get the two durations in the same order; with 3.5 and 0.2 both switch at 0, 3.5
    // and 3.7 s, one to 255 as the other goes to 0.
    open->runAction(showThenHide(openSeconds, closedSeconds));
    closed->runAction(hideThenShow(openSeconds, closedSeconds));
}
