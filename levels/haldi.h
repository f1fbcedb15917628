// Level 2: the bride's haldi. The bride sits on a chair on a carpet; the bowl's leaf is
// never seen but touching it takes up the paste. No advertisement on any exit; next leads
// to the groom's dress-up.
#pragma once

#include "levels/haldi_ceremony.h"

class Haldi : public SceneOf<Haldi, HaldiCeremony> {
public:
    static constexpr SceneValues kValues{
        .className = "Haldi", .registrationDelay = 2.0f,
        .inputHold = InputHold::Listener, .backgroundStretch = 1.27f, .logNumberStart = 1,
        .touchEndFormat = "Dumy[%d]->setPosition(Vec2(%0.2f, %0.2f));",
        .backKey = BackKey::toLevelScreen(0.5f, false)};
    static const HaldiLook kLook;
    Haldi() : SceneOf(kValues, kLook) {}
};
