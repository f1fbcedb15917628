// Level 4: henna on the bride's hands, under two bangles. Ads on every exit; the next button
// grows in when the level is done and leads to the leg henna level.
#pragma once

#include "levels/mehandi_ceremony.h"

class HandMehandi : public SceneOf<HandMehandi, MehandiCeremony> {
public:
    static constexpr SceneValues kValues{
        .className = "HandMehandi", .registrationDelay = 0.2f,
        .inputHold = InputHold::Listener, .backgroundStretch = 1.27f, .logNumberStart = 1,
        .touchEndFormat = "Bubble[%d]->setPosition(Vec2(%0.2f,%0.2f));",
        .backKey = BackKey::toLevelScreen(0.5f, true)};
    static const LevelChrome kChrome;
    static const MehandiLook kLook;
    HandMehandi() : SceneOf(kValues, kChrome, kLook) {}
};
