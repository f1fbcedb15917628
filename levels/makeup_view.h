// Level 7: the bride's makeup. Ten categories stand two at a time on a strip at the bottom;
// the first category tapped slides in an item panel that stays, three thumbnails a page.
// A tapped item goes on the bride at once and into her look selection, which the bride's
// dress-up shows next. An item of every category completes the level.
#pragma once

#include "common/bride_look.h"
#include "common/dressup_level.h"
#include "common/face_places.h"

#include <array>

class MakeupView : public SceneOf<MakeupView, DressupLevel> {
public:
    static constexpr SceneValues kValues{
        .className = "MakeupView", .registrationDelay = 1.0f,
        .inputHold = InputHold::Listener, .backgroundStretch = 1.27f, .logNumberStart = 0,
        .touchEndFormat = "pos[%d]=Vec2(%0.2f,%0.2f);",
        .backKey = BackKey::toLevelScreen(0.0f, true)};
    static constexpr LevelChrome kChrome{
        .menu = {.place = {.x = 60}},
        .next = {.place = {.x = 600}},
        .menuExit = {.advertisement = true, .holdSeconds = 0.5f},
        .nextExit = {.advertisement = true, .nextSound = true, .to = ExitTo::NextLevel, .fadeSeconds = 1.0f},
        .reveal = {.style = RevealStyle::Appear, .pulseSeconds = 1.0f}};

    // The bride's head and shoulders on the character layer, in the order they are made; the
    // face and what lies on it stand where the art pack's fit tests check them.
    static constexpr auto kBride = std::to_array<BridePiece>({
        {.file = kMakeupFace.file, .position = kMakeupFace.at, .depth = 1},
        {.look = LookPart::EyeBall, .position = kMakeupEyeBall.at, .depth = 4},
        {.file = "SV_Character1.png", .position = {348, 375}, .depth = 2},
        {.file = "SV_Character5.png", .position = {348, 375}, .depth = 3},
        {.look = LookPart::Lipstick, .position = kMakeupLipstick.at, .depth = 3},
        {.look = LookPart::Blush, .position = kMakeupBlush.at, .depth = 3},
        {.look = LookPart::EyeShadow, .position = kMakeupEyeShadow.at, .depth = 3},
        {.look = LookPart::EyeLash, .position = kMakeupEyeLash.at, .depth = 4},
        {.look = LookPart::Necklace, .position = {370, 218}, .depth = 4},
        {.look = LookPart::Earing, .position = kMakeupEarrings.at, .depth = 5},
        {.look = LookPart::Bindi, .position = kMakeupBindi.at, .depth = 4},
        {.look = LookPart::Hair, .position = {288, 484}, .depth = 4},
        {.look = LookPart::NoseRing, .position = {469, 595}, .depth = 3},
    });

    static constexpr int kCategories = 10;
    // Category c: the part of the bride's look it changes, and where its button stands
    // (y above the bottom edge, so the tall-screen offset is taken off it).
    struct Category {
        LookPart part;
        kite::Vec2 button;
    };
    static constexpr std::array<Category, kCategories> kCategoryTable{{
        {LookPart::Hair, {213, 230}},     {LookPart::Blush, {501, 250}},
        {LookPart::EyeShadow, {245, 232}}, {LookPart::EyeLash, {508, 250}},
        {LookPart::Lipstick, {219, 250}},  {LookPart::EyeBall, {504, 214}},
        {LookPart::Earing, {221, 250}},    {LookPart::Necklace, {527, 259}},
        {LookPart::Bindi, {213, 252}},     {LookPart::NoseRing, {506, 255}},
    }};
    static constexpr int kCategoriesPerPage = 2;
    static constexpr kite::Vec2 kCategoryNextArrow{718, 190};
    static constexpr kite::Vec2 kCategoryPreviousArrow{49, 190};
    static constexpr float kStripBottom = 100;   // the strip's y above the bottom edge

    static constexpr std::array<kite::Vec2, 3> kItemSlots{{{702, 826}, {702, 646}, {702, 464}}};
    static constexpr kite::Vec2 kItemUpArrow{700, 980};
    static constexpr kite::Vec2 kItemDownArrow{700, 301};
    static constexpr kite::Vec2 kItemPanelStart{1300, 0};

    static constexpr kite::Vec2 kSparkle{359, 581};
    static constexpr kite::Vec2 kEyeColourSparkle{454, 627};   // the eye colour's second burst
    static constexpr int kEyeColourCategory = 6;
    static constexpr int kShortestWait = 3;   // seconds after an item in which back is ignored
    static constexpr int kWaitChoices = 6;    // 3 to 8 s

    MakeupView() : SceneOf(kValues, kChrome) {}

    void CreateCharacter();
    void CreateBottomPanel() override;
    void InitMaintain();
    void ChangeCharacterItem();

    kite::Sprite* lookSprite(int category) const;

protected:
    void buildContent() override;
    void wearItem(int category, int item) override;

private:
    DressupSpec panelsSpec() const;

    kite::Node* characterLayer_ = nullptr;
    kite::Sprite* strip_ = nullptr;
    BrideLooks looks_{};
};
