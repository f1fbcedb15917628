// Level 5: henna on the bride's feet and lower legs, below the hem of her saree. Ads on
// every exit; the next button pulses unseen from the start, shows when the level is done
// and leads to the face spa.
#pragma once

#include "levels/mehandi_ceremony.h"

class LegMehandi : public SceneOf<LegMehandi, MehandiCeremony> {
public:
    static constexpr SceneValues kValues{"LegMehandi", 5, 0.2f, InputHold::Listener, 1.27f, 1,
                                         "DumyPos[%d]=Vec2(%0.2f,%0.2f);",
                                         BackKey::toLevelScreen(0.5f, true)};
    static const LevelChrome kChrome;
    static const MehandiLook kLook;
    LegMehandi() : SceneOf(kValues, kChrome, kLook) {}
};
