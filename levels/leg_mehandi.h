// Level 5: henna on the bride's feet and lower legs, below the hem of her saree. Ads on
// every exit; the next button pulses unseen from the start, shows when the level is done
// and leads to the face spa.
#pragma once

#include "levels/mehandi_ceremony.h"

class LegMehandi : public SceneOf<LegMehandi, MehandiCeremony> {
public:
    static constexpr SceneValues kValues{
        .className = "LegMehandi", .registrationDelay = 0.2f,
        .inputHold = InputHold::Listener, .backgroundStretch = 1.27f, .logNumberStart = 1,
        .touchEndFormat = "DumyPos[%d]=Vec2(%0.2f,%0.2f);",
        .backKey = BackKey::toLevelScreen(0.5f, true)};
    static const LevelChrome kChrome;
    static const MehandiLook kLook;
    LegMehandi() : SceneOf(kValues, kChrome, kLook) {}
};
