// The celebration levels' showers.
#include "common/shower.h"

kite::ParticleSystem* createShower(kite::Node* parent, const std::string& file, int particles, kite::Vec2 at) {
    kite::ParticleSystem* shower = parent->addChild(kite::ParticleSystem::create(file), kShowerDepth);
    shower->setTotalParticles(particles);
    shower->setDuration(kShowerSeconds);
    shower->setScaleY(-1.0f);
    shower->stop();
    shower->setPosition(at);
    return shower;
}
