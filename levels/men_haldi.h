// Level 1: the groom's haldi. The groom sits on a low stool; he, his closed eyes, his
// turmeric picture and the check points keep their places on tall screens. The menu, next
// and back exits ask the host for an advertisement first; next leads to the bride's haldi.
#pragma once

#include "levels/haldi_ceremony.h"

class MenHaldi : public SceneOf<MenHaldi, HaldiCeremony> {
public:
    static constexpr SceneValues kValues{
        .className = "MenHaldi", .registrationDelay = 2.0f,
        .inputHold = InputHold::Listener, .backgroundStretch = 1.27f, .logNumberStart = 1,
        .touchEndFormat = "Dumy[%d]->setPosition(Vec2(%0.2f, %0.2f));",
        .backKey = BackKey::toLevelScreen(0.5f, true)};
    static const HaldiLook kLook;
    MenHaldi() : SceneOf(kValues, kLook) {}
};
