// The celebration levels' showers.
#include "common/shower.h"

#include "common/game_common.h"
#include "common/numbered_name.h"

kite::ParticleSystem* createShower(kite::Node* parent, const std::string& file, int particles, kite::Vec2 at) {
    kite::ParticleSystem* shower = parent->addChild(kite::ParticleSystem::create(file), kShowerDepth);
    shower->setTotalParticles(particles);
    shower->setDuration(kShowerSeconds);
    // Mirrors the effect vertically, which turns its motion downwards.
    shower->setScaleY(-1.0f);
    // Nothing falls at creation; emission waits for a later reset().
    shower->stop();
    shower->setPosition(at);
    return shower;
}

ToolSpec showerTool(ShowerToolDesc desc) {
    // The description is captured by copy because the tray runs onPick long after this call has
    // returned; the sprites and falls it points to must still exist then.
    return {.icon = desc.icon,
            .onPick = [desc] {
                // An empty action that makes the icon busy for 1 s, which is what the Ready gate
                // tests.
                desc.icon->runAction(kite::act::delay(kShowerToolGuardSeconds));
                TapItem();
                TapEffect(desc.icon);
                if (desc.beforeFalls) desc.beforeFalls();
                for (kite::ParticleSystem* fall : desc.falls) fall->reset();
                if (desc.use) desc.use();
            }};
}

CelebrationShowers createCelebrationShowers(kite::Node* parent, float offset) {
    const kite::Size design = designSize();
    const kite::Vec2 aboveTop{design.width / 2, design.height + offset};
    CelebrationShowers showers;
    showers.flowers = createShower(parent, "flowerFall_Main1.plist", 500, aboveTop);
    // Files count from 1 and the array from 0: j = 3 loads "Moeny3.plist" into money[2].
    for (int j = 1; j <= kMoneyFalls; ++j)
        showers.money[static_cast<size_t>(j - 1)] = createShower(parent, numberedName("Moeny%d.plist", j), 100, aboveTop);
    return showers;
}
