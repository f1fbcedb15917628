// Level 11: the stage programme. The bride and groom sit on a sofa on the wedding stage;
// five tap tools celebrate them: a flower shower, crackers, a photographer's camera that
// slides in, flashes and slides out, and the two garlands of the garland exchange. All
// five used complete the level; next leads back to the rituals.
#pragma once

#include "common/completion.h"
#include "common/level_frame.h"
#include "common/shower.h"
#include "common/tool_tray.h"

#include <array>
#include <memory>

class StageProgram : public SceneOf<StageProgram, LevelFrame> {
public:
    // No busy test on the back key: a second press while the fade runs is refused by the
    // engine, which carries out one replacement at a time.
    static constexpr SceneValues kValues{
        .className = "StageProgram", .registrationDelay = 2.0f,
        .inputHold = InputHold::Listener, .backgroundStretch = 1.32f, .logNumberStart = 0,
        .touchEndFormat = "pos[%d]=Vec2(%0.2f,%0.2f);",
        .backKey = BackKey::toLevelScreen(0.5f, false, false)};
    static constexpr LevelChrome kChrome{
        .menuExit = {.press = ExitPress::Squeeze, .fadeSeconds = 1.0f},
        .nextExit = {.nextSound = true, .press = ExitPress::Squeeze, .to = ExitTo::NextLevel,
                     .fadeSeconds = 1.0f},
        .reveal = {.style = RevealStyle::GrowIn, .pulseScale = 0.9f, .pulseSeconds = 0.2f}};

    // The five tap tools; all used complete the level.
    enum class Tool { Flowers, Crackers, Camera, FirstGarland, SecondGarland, Count };
    static constexpr int kGarlands = 2;
    static constexpr int kCrackerPictures = 10;
    static constexpr int kUsedTag = 2;   // marks a used tool's node
    static constexpr kite::Vec2 kCrackersToolPlace{47, 408}, kFlowerToolPlace{746, 417},
        kCameraToolPlace{758, 239};
    static constexpr std::array<kite::Vec2, kGarlands> kGarlandToolPlaces{{{43, 584}, {762, 585}}};
    // Where each garland lands on the couple.
    static constexpr std::array<kite::Vec2, kGarlands> kGarlandTargets{{{538, 454}, {320, 462}}};
    // The camera in use waits off screen to the right and slides in to its target.
    static constexpr kite::Vec2 kCameraTarget{404, 243};
    static constexpr kite::Vec2 kCameraAway{404 + 800, 243};
    static constexpr float kCameraHoldSeconds = 3.0f;
    // Each tool stands on a plate whose picture is drawn toward its inner side, mirrored on
    // the screen's right half so that it faces the middle there too.
    static constexpr const char* kPlate = "Plate.png";
    static bool plateMirrored(kite::Vec2 toolPlace, float screenWidth) { return toolPlace.x * 2 > screenWidth; }

    StageProgram() : SceneOf(kValues, kChrome) {}

    // The first time every tool has been used (the completion rule's end): the
    // phase-complete burst and the next button.
    void CheckToolDone();

    kite::Sprite* flowerTool() const { return flowerTool_; }
    kite::Sprite* crackersTool() const { return crackersTool_; }
    kite::Sprite* cameraTool() const { return cameraTool_; }
    kite::Sprite* cameraInUse() const { return cameraInUse_; }
    kite::Sprite* cameraFlash() const { return cameraFlash_; }
    kite::Sprite* garlandTool(int i) const { return garlandTools_[static_cast<size_t>(i - 1)]; }
    kite::Sprite* garland(int i) const { return garlands_[static_cast<size_t>(i - 1)]; }

protected:
    void buildContent() override;
    void touchBegan(const kite::Touch& touch) override;

private:
    void createCouple();
    kite::Sprite* createTool(const char* file, kite::Vec2 at);
    void addTools();
    // Whether the tap at the touch point brings the camera in (else it may take the photo).
    bool bringsCameraIn() const;
    void chooseCrackerPictures();
    void takePhoto();
    void giveGarland(int i);
    // Marks `node` (the tool, or the camera in use) used and the rule's step `t` done.
    void useTool(Tool t, kite::Sprite* node);

    kite::Sprite* couple_ = nullptr;
    kite::Sprite* groomBlink_ = nullptr;
    kite::Sprite* crackerHolder_ = nullptr;
    std::array<kite::Sprite*, kGarlands> garlandTools_{};
    std::array<kite::Sprite*, kGarlands> garlands_{};
    kite::Sprite* crackersTool_ = nullptr;
    kite::Sprite* cameraTool_ = nullptr;
    kite::Sprite* flowerTool_ = nullptr;
    CelebrationShowers showers_;   // the crackers light the money falls with cracker pictures
    kite::Sprite* cameraInUse_ = nullptr;
    kite::Sprite* cameraFlash_ = nullptr;
    std::unique_ptr<ToolTray> tray_;   // tap tools: a tap picks one, which does its work at once
    std::unique_ptr<Completion> used_;
};
