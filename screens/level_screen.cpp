// The level screen: browsing the level pictures and starting the one tapped.
#include "screens/level_screen.h"

#include "common/game_common.h"

#include <string>

using namespace kite;

namespace {
}

void LevelScreen::buildContent() {
    const Size design = designSize();
    const Vec2 centre = designCentre();

    background_ = createSprite(this, "Level_bg.png", centre);
    loadingOverlay_ = createSprite(this, "Loading_Bg1.png", centre, {.depth = 15});
    loadingOverlay_->setScale(0);
    // The cards are stacked at one place and pushed in number order, so level n sits at index n -
    // 1. Scale 0 hides a card and collapses its bounding box; only card 1 starts visible.
    for (int number = 1; number <= levelCount(); ++number) {
        kite::Sprite* card = createSprite(this, findLevel(number)->card, kPicturePosition);
        card->setScale(number == 1 ? 1.0f : 0.0f);
        levelPictures_.push_back(card);
    }
    nextButton_ = createSprite(this, "setting_next.png", kNextButtonPlace);
    previousButton_ = createSprite(this, "setting_next.png", kPreviousButtonPlace);
    previousButton_->setFlippedX(true);

    // Runs before the two calls below because it may change the page they read; with no matching
    // level the pager keeps its page.
    if (findLevel(whichLevel) != nullptr) showReturningLevel();
    pages_.showEnds(previousButton_, nextButton_);
    preferLevel(pages_.page() + 1);

    homeButton_ = createSprite(this, "home.png", {70, design.height - 70 + offset_});
    // The angles and times are drawn once per build, so the sway repeats unchanged, for example to
    // 3 degrees and then to -4.
    const float angle1 = randomIn(1.0f, 5.0f);
    const float time1 = randomIn(1.0f, 2.0f);
    const float angle2 = randomIn(1.0f, 5.0f);
    const float time2 = randomIn(1.0f, 2.0f);
    homeButton_->runAction(act::repeatForever(
        act::sequence(act::rotateTo(time1, angle1), act::rotateTo(time2, -angle2))));
}

// Back from a level: its picture over picture 1, behind the loading animation.
void LevelScreen::showReturningLevel() {
    // Pages count from 0 and levels from 1: level 3 gives page 2.
    pages_.setPage(whichLevel - 1);
    log("next%d", pages_.page());
    levelPictures_[static_cast<size_t>(pages_.page())]->setScale(1);
    loadingOverlay_->setScale(1);
    // The overlay holds for 0.5 s, plays four frames in 0.8 s, then shrinks to nothing in 1 s.
    loadingOverlay_->runAction(act::sequence(
        act::delay(0.5f),
        act::animate({"Loading_Bg1.png", "Loading_Bg2.png", "Loading_Bg3.png", "Loading_Bg4.png"},
                     0.2f),
        act::scaleTo(1.0f, 0)));
}

// Shows the pager's current page, so the caller steps the pager first.
void LevelScreen::NextPreviousMethod() {
    for (Sprite* picture : levelPictures_) {
        // A scale-up still running from an earlier tap would otherwise enlarge its card again
        // after it is hidden.
        picture->stopAllActions();
        picture->setScale(0);
    }
    pages_.showEnds(previousButton_, nextButton_);
    preferLevel(pages_.page() + 1);
    levelPictures_[static_cast<size_t>(pages_.page())]->runAction(act::elasticOut(act::scaleTo(1.0f, 1.0f), 1.0f));
}

// Reads whichLevel when the delay ends, not when the picture is tapped.
void LevelScreen::LevelRedirect() {
    Engine::current().audio().stopAllEffects();
    startLevel(whichLevel, 1.0f);
}

void LevelScreen::touchBegan(const Touch&) {
    // A button that fails this test does not consume the tap, which goes on to the branches after
    // it.
    const auto usable = [this](Sprite* button) {
        return button->boundingBox().contains(touchPoint_) && !button->busy() &&
               button->opacity() == Pager::kActive;
    };
    if (usable(nextButton_)) {
        TapItem();
        TapEffect(nextButton_);
        pages_.step(+1);
        NextPreviousMethod();
        playSFX("nextbutton.mp3");
    } else if (homeButton_->boundingBox().contains(touchPoint_)) {
        TapItem();
        TapEffect(homeButton_);
        goToMainScreen(1.0f);
    } else if (usable(previousButton_)) {
        TapItem();
        TapEffect(previousButton_);
        pages_.step(-1);
        NextPreviousMethod();
        playSFX("Back.mp3");
    } else {
        // The search continues after a hit, so where full-size pictures overlap the highest number
        // remains: 1 and 3 leave whichLevel at 3.
        for (size_t i = 0; i < levelPictures_.size(); ++i) {
            Sprite* picture = levelPictures_[i];
            if (!picture->boundingBox().contains(touchPoint_)) continue;
            HoldTouchOFF(0.5f);
            setParticle(this, picture->position(), false);
            whichLevel = static_cast<int>(i) + 1;
            scheduleOnce("LevelRedirect", 0.5f, [this] { LevelRedirect(); });
        }
    }
}
