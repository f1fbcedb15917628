// Level 3: the groom's dress-up. Three category buttons stand at the right; tapping one
// slides in its item panel of paged thumbnails; a chosen item goes on the groom at once.
// An item from every category completes the level; next leads to the hand henna level.
#pragma once

#include "common/completion.h"
#include "common/dressup_panels.h"
#include "common/game_common.h"
#include "common/level_frame.h"

#include <array>
#include <memory>

class MenDressup : public SceneOf<MenDressup, LevelFrame> {
public:
    static constexpr SceneValues kValues{
        .className = "MenDressup", .whichLevel = 3, .registrationDelay = 2.0f,
        .inputHold = InputHold::Listener, .backgroundStretch = 1.27f, .logNumberStart = 0,
        .touchEndFormat = "pos[%d]=Vec2(%0.2f,%0.2f);",
        .backKey = BackKey::toLevelScreen(0.5f, true)};
    static constexpr int kCategories = 3;
    // The three places of the category buttons, which the item thumbnails take in turn.
    static constexpr std::array<kite::Vec2, kCategories> kSlots{{{664, 720}, {664, 517}, {664, 315}}};
    static constexpr PanelSprite kClose{.file = "setting_close.png", .position = {556, 828}};
    static constexpr LevelChrome kChrome{
        .menu = {.place = {.x = 70}},
        .next = {.place = {.x = 700}, .tallPlace = TopPlace{.x = 700, .belowTop = 190}, .depth = 10},
        .menuExit = {.advertisement = true, .stopAllEffects = true},
        .nextExit = {.advertisement = true, .nextSound = true, .holdSeconds = 2.0f,
                     .wait = ExitWait::Background, .level = 4, .fadeSeconds = 0.5f},
        .reveal = {.style = RevealStyle::Appear, .pulseSeconds = 0.2f}};
    MenDressup() : SceneOf(kValues, kChrome) {}

    void CreateBottomPanel();
    void CreateSidePanel();
    void BottomPanelTouchManage();

    const DressupPanels& panels() const { return *panels_; }

protected:
    void buildContent() override;
    void touchBegan(const kite::Touch& touch) override;

private:
    void createCharacter();
    void wear(int category, int item);

    std::unique_ptr<DressupPanels> panels_;
    kite::Node* characterLayer_ = nullptr;
    kite::Sprite* face_ = nullptr;
    kite::Sprite* blinkOverlay_ = nullptr;
    std::array<kite::Sprite*, kCategories> worn_{};   // [category - 1]
    // An item of every category worn this visit: the next button and the phase burst, once.
    Completion completion_{kCategories, [this] {
                               revealNext();
                               const kite::Size design = designSize();
                               setParticle(this, {design.width / 2, design.height / 2}, true);
                           }};
};
