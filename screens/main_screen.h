// The title screen: the blinking couple with the garland, play (to the level screen),
// more apps and rate us (host pages), the sound switch; the back key quits the app.
#pragma once

#include "common/scene_frame.h"

#include <array>

class MainScreen : public SceneOf<MainScreen> {
public:
    static constexpr SceneValues kValues{
        .className = "MainScreen", .whichLevel = 0, .registrationDelay = 2.0f,
        .inputHold = InputHold::Dispatch, .backgroundStretch = 1.32f, .logNumberStart = 0,
        .touchEndFormat = "pos[%d]=Vec2(%0.2f,%0.2f);", .backKey = BackKey::quitApp()};
    // Where the play button comes to rest after dropping in.
    static constexpr kite::Vec2 kPlayButtonPlace{441, 250};

    MainScreen() : SceneOf(kValues) {}

protected:
    void buildContent() override;
    void touchBegan(const kite::Touch& touch) override;

private:
    void buildCharacter();
    void buildButtons();

    kite::Sprite* playButton_ = nullptr;
    kite::Sprite* moreAppsButton_ = nullptr;
    kite::Sprite* rateUsButton_ = nullptr;
    kite::Sprite* soundButton_ = nullptr;
    bool soundSwitching_ = false;   // between a press and the end of its fade
    kite::Sprite* character_ = nullptr;
    kite::Sprite* eyeOverlay_ = nullptr;
    kite::Sprite* garland1_ = nullptr;
    kite::Sprite* garland2_ = nullptr;
    std::array<kite::Vec2, 10> positions_{};
};
