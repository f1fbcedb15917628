// The level screen: one picture per level, next and previous to browse, home to the main
// screen; a tapped picture starts its level. Coming back from a level shows that level's
// picture again behind a short loading animation.
#pragma once

#include "common/level_table.h"
#include "common/scene_frame.h"

#include <array>

class LevelScreen : public SceneOf<LevelScreen> {
public:
    static constexpr SceneValues kValues{"LevelScreen", SceneValues::kReadsLevel, 2.0f,
                                         InputHold::Dispatch, 1.32f, 0,
                                         "pos[%d]=Vec2(%0.2f,%0.2f);",
                                         BackKey::toMainScreen(0.5f)};
    LevelScreen() : SceneOf(kValues) {}

    // Shows the picture at the current index and sets the two buttons' states.
    void NextPreviousMethod();
    // Starts the level whose number is in whichLevel (scheduled after a picture tap).
    void LevelRedirect();

    int currentIndex() const { return currentIndex_; }

protected:
    void buildContent() override;
    void touchBegan(const kite::Touch& touch) override;

private:
    void showReturningLevel();

    std::array<kite::Sprite*, kLevelCount> levelPictures_{};
    int currentIndex_ = 0;
    kite::Sprite* nextButton_ = nullptr;
    kite::Sprite* previousButton_ = nullptr;
    kite::Sprite* homeButton_ = nullptr;
    kite::Sprite* loadingOverlay_ = nullptr;
};
