// Level 3: the groom's dress-up. Three category buttons stand at the right; tapping one
// slides in its item panel of paged thumbnails; a chosen item goes on the groom at once.
// An item from every category completes the level; next leads to the hand henna level.
#pragma once

#include "common/dressup_level.h"

#include <array>

class MenDressup : public SceneOf<MenDressup, DressupLevel> {
public:
    static constexpr SceneValues kValues{
        .className = "MenDressup", .registrationDelay = 2.0f,
        .inputHold = InputHold::Listener, .backgroundStretch = 1.27f, .logNumberStart = 0,
        .touchEndFormat = "pos[%d]=Vec2(%0.2f,%0.2f);",
        .backKey = BackKey::toLevelScreen(0.5f, true)};
    static constexpr LevelChrome kChrome{
        .menu = {.place = {.x = 70}},
        .next = {.place = {.x = 700}, .tallPlace = TopPlace{.x = 700, .belowTop = 190}, .depth = 10},
        .menuExit = {.advertisement = true, .stopAllEffects = true},
        .nextExit = {.advertisement = true, .nextSound = true, .holdSeconds = 2.0f,
                     .wait = ExitWait::Background, .to = ExitTo::NextLevel, .fadeSeconds = 0.5f},
        .reveal = {.style = RevealStyle::Appear, .pulseSeconds = 0.2f}};

    static constexpr int kCategories = 3;
    // The three places of the category buttons, which the item thumbnails take in turn.
    static constexpr std::array<kite::Vec2, kCategories> kSlots{{{664, 720}, {664, 517}, {664, 315}}};
    static constexpr PanelSprite kClose{.file = "setting_close.png", .position = {556, 828}};
    static constexpr PanelSprite kNextPage{.file = "setting_next.png", .position = {656, 167}, .rotation = 90};
    static constexpr PanelSprite kPreviousPage{
        .file = "setting_next.png", .position = {656, 878}, .rotation = -90, .opacity = 150};

    // The groom on his character layer (scaled 1.2 on tall screens): his face, his closed
    // eyes blinking every 3.7 s, and one worn item per category.
    static constexpr kite::Vec2 kFace{250, 830};
    static constexpr kite::Vec2 kClosedEyes{249, 854};
    static constexpr float kClosedEyesScale = 0.35f;
    static constexpr float kTallCharacterScale = 1.2f;
    static constexpr const char* kWornPattern = "MDV_Panel%d_UI%d.png";   // category, item
    struct WornSlot {
        int firstItem;   // the item worn before any choice
        kite::Vec2 at;
        bool shown;      // seen before any choice
    };
    static constexpr std::array<WornSlot, kCategories> kWorn{{
        {0, {249, 410}, true},    // the outfit
        {1, {266, 648}, false},   // the stole
        {1, {261, 940}, false},   // the turban
    }};

    MenDressup() : SceneOf(kValues, kChrome) {}

    kite::Sprite* worn(int category) const { return worn_.at(static_cast<size_t>(category - 1)); }

protected:
    void buildContent() override;
    void wearItem(int category, int item) override;

private:
    static DressupSpec panelsSpec();
    void createCharacter();

    kite::Node* characterLayer_ = nullptr;
    std::array<kite::Sprite*, kCategories> worn_{};
};
