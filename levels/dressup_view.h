// Level 8: the bride's dress-up. She stands full length, the head made up in the makeup
// level small above her body. Six categories stand four at a time in a column on the left;
// tapping one slides the column away and the category's thumbnails in, four a page. A
// tapped item goes on the bride and into her look selection. An item of every category
// completes the level; next leads to the horse procession.
#pragma once

#include "common/bride_look.h"
#include "common/dressup_level.h"
#include "common/face_places.h"

#include <array>

class DressupView : public SceneOf<DressupView, DressupLevel> {
public:
    static constexpr SceneValues kValues{
        .className = "DressupView", .registrationDelay = 2.0f,
        .inputHold = InputHold::Listener, .backgroundStretch = 1.27f, .logNumberStart = 0,
        .touchEndFormat = "pos[%d]=Vec2(%0.2f,%0.2f);",
        .backKey = BackKey::toLevelScreen(0.0f, true)};
    static constexpr LevelChrome kChrome{
        .menu = {.place = {.x = 280}, .tallPlace = TopPlace{.x = 60}},
        .next = {.place = {.x = 60, .fromRight = true}, .tallPlace = TopPlace{.x = 100, .fromRight = true}},
        .menuExit = {.stopAllEffects = true},
        .nextExit = {.nextSound = true, .to = ExitTo::NextLevel, .fadeSeconds = 1.0f},
        .reveal = {.style = RevealStyle::GrowIn, .pulseSeconds = 1.0f}};

    static constexpr kite::Vec2 kHeadLayer{-10, 360};
    static constexpr float kHeadScale = 0.3f;
    static constexpr float kTallBodyX = -50;
    // The body layer's pieces, in the order they are made; the head layer follows them.
    static constexpr auto kBody = std::to_array<BridePiece>({
        {.file = "GDV_bodyLower.png", .position = {368, 792}, .depth = 0},
        {.look = LookPart::Dress, .position = {406, 457}, .depth = 0},
    });
    // The made-up head on the head layer (the makeup's face, as the fit tests check it); the
    // closed eyes come after the eye colour.
    static constexpr auto kFace = std::to_array<BridePiece>({
        {.file = kMakeupFace.file, .position = kMakeupFace.at, .depth = 1},
        {.look = LookPart::EyeBall, .position = kMakeupEyeBall.at, .depth = 4},
    });
    static constexpr auto kHead = std::to_array<BridePiece>({
        {.file = "SV_Character5.png", .position = {348, 375}, .depth = 3},
        {.look = LookPart::Lipstick, .position = {376, 500}, .depth = 3},
        {.look = LookPart::Blush, .position = {375, 542}, .depth = 3},
        {.look = LookPart::EyeShadow, .position = {375, 655}, .depth = 3},
        {.look = LookPart::EyeLash, .position = {376, 644}, .depth = 4},
        {.look = LookPart::Necklace, .position = {370, 218}, .depth = 4},
        {.look = LookPart::Earing, .position = {370, 501}, .depth = 5},
        {.look = LookPart::Bindi, .position = {388, 696}, .depth = 4},
        {.look = LookPart::Hair, .position = {288, 484}, .depth = 4},
        {.look = LookPart::NoseRing, .position = {469, 595}, .depth = 3},
    });
    static constexpr float kBlinkOpenSeconds = 3.5f;

    static constexpr int kCategories = 6;
    // Category c: its button, its thumbnails (%d = item), the look part it changes, the
    // scale its button and its thumbnails are shown at, and where its sparkle bursts.
    struct Category {
        const char* button;
        const char* thumbnail;
        LookPart part;
        float buttonScale;
        float thumbnailScale;
        kite::Vec2 sparkle;
    };
    static constexpr std::array<Category, kCategories> kCategoryTable{{
        {"MV_panel_tools_1.png", "MV_panelItem_1_%d.png", LookPart::Hair, 1.0f, 1.0f, {388, 906}},
        {"GDV_Panel_item_2.png", "GDV_Dress%d.png", LookPart::Dress, 1.0f, 0.2f, {389, 545}},
        {"MV_panel_tools_8.png", "MV_panelItem_8_%d.png", LookPart::Necklace, 0.7f, 1.0f, {386, 738}},
        {"MV_panel_tools_9.png", "MV_panelItem_9_%d.png", LookPart::Bindi, 0.6f, 1.0f, {349, 853}},
        {"MV_panel_tools_10.png", "MV_panelItem_10_%d.png", LookPart::NoseRing, 0.6f, 1.0f, {357, 794}},
        {"MV_panel_tools_7.png", "MV_panelItem_7_%d.png", LookPart::Earing, 0.6f, 1.0f, {357, 794}},
    }};
    // Buttons stand at these places; a page of thumbnails at the same four.
    static constexpr std::array<kite::Vec2, 4> kSlots{{{48, 880}, {52, 711}, {53, 526}, {56, 326}}};
    static constexpr std::array<kite::Vec2, kCategories> kCategoryPositions{
        {{48, 880}, {52, 711}, {53, 526}, {56, 326}, {54, 880}, {53, 701}}};
    static constexpr kite::Vec2 kCategoryDownArrow{62, 240};
    static constexpr kite::Vec2 kCategoryUpArrow{62, 995};
    static constexpr kite::Vec2 kItemDownArrow{62, 279};
    static constexpr kite::Vec2 kItemUpArrow{62, 999};
    static constexpr kite::Vec2 kClose{160, 952};
    static constexpr kite::Vec2 kPanelsAway{-500, 0};
    static constexpr kite::Vec2 kItemPanelStart{1300, 0};

    DressupView() : SceneOf(kValues, kChrome) {}

    void CreateCharacter();
    void InitMaintain();
    void ChangeCharacterItem();

    kite::Sprite* lookSprite(LookPart part) const { return ::lookSprite(looks_, part); }

protected:
    void buildContent() override;
    void wearItem(int category, int item) override;

private:
    static DressupSpec panelsSpec();

    kite::Node* bodyLayer_ = nullptr;
    kite::Node* headLayer_ = nullptr;
    kite::Sprite* closedEyes_ = nullptr;
    BrideLooks looks_{};
};
