// The shower's spray and the running drops.
#include "common/water.h"

// Builds and tunes the spray emitter and starts the endless drip on a node that already exists;
// the two share no state.
kite::ParticleSystem* createWaterSpray(kite::Node* parent, int depth) {
    kite::ParticleSystem* water = parent->addChild(kite::ParticleSystem::create("water1.plist"), depth);
    water->setStartSize(10);
    water->setAngleVariance(70);
    water->setSpeedVariance(100);
    water->setGravity({-500, -500});
    water->setPositionVariance({20, 20});
    water->stop();
    return water;
}

void runDrip(kite::Node* drop, float scale) {
    using namespace kite::act;
    // The slides of -5 and -5 and the instant +10 sum to zero, so repeated rounds don't creep
    // downwards.
    drop->runAction(repeatForever(sequence(spawn(scaleTo(1.0f, scale), moveBy(1.0f, {0, -5})),
                                           spawn(scaleTo(1.0f, 0.0f), moveBy(1.0f, {0, -5})),
                                           moveBy(0.0f, {0, 10}))));
}
