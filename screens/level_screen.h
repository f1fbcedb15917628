// The level screen: one picture per level, next and previous to browse, home to the main
// screen; a tapped picture starts its level. Coming back from a level shows that level's
// picture again behind a short loading animation.
#pragma once

#include "common/navigation.h"
#include "common/pager.h"
#include "common/scene_frame.h"

#include <vector>

class LevelScreen : public SceneOf<LevelScreen> {
public:
    static constexpr SceneValues kValues{
        .className = "LevelScreen", .whichLevel = SceneValues::kReadsLevel,
        .registrationDelay = 2.0f, .inputHold = InputHold::Dispatch, .backgroundStretch = 1.32f,
        .logNumberStart = 0, .touchEndFormat = "pos[%d]=Vec2(%0.2f,%0.2f);",
        .backKey = BackKey::toMainScreen(0.5f)};
    // Where the level pictures, one at a time, and the two browsing buttons stand.
    static constexpr kite::Vec2 kPicturePosition{393, 485};
    static constexpr kite::Vec2 kNextButtonPlace{711, 512};
    static constexpr kite::Vec2 kPreviousButtonPlace{62, 512};

    LevelScreen() : SceneOf(kValues) {}

    // Shows the picture at the current index and sets the two buttons' states.
    void NextPreviousMethod();
    // Starts the level whose number is in whichLevel (scheduled after a picture tap).
    void LevelRedirect();

    int currentIndex() const { return pages_.page(); }

protected:
    void buildContent() override;
    void touchBegan(const kite::Touch& touch) override;

private:
    void showReturningLevel();

    std::vector<kite::Sprite*> levelPictures_;   // the level table's cards, in its order
    Pager pages_{levelCount()};   // the current index: the picture shown
    kite::Sprite* nextButton_ = nullptr;
    kite::Sprite* previousButton_ = nullptr;
    kite::Sprite* homeButton_ = nullptr;
    kite::Sprite* loadingOverlay_ = nullptr;
};
