// The haldi ceremony shared by the groom's (MenHaldi, level 1) and the bride's (Haldi,
// level 2) scenes: the character on a seat before a bowl of turmeric paste; touching the
// bowl takes up a leaf, rubbing it over the character erases the snapshot of the plain
// scene so the turmeric-covered character beneath shows; one stroke over all 31 check
// points completes the level.
//
// A level states its row of frame values and its look (HaldiLook) and derives through
// SceneOf<Level, HaldiCeremony>; everything else is here.
#pragma once

#include "common/check_points.h"
#include "common/completion.h"
#include "common/paint_canvas.h"
#include "common/scene_picture.h"
#include "common/tool_tray.h"
#include "common/level_frame.h"

#include <array>
#include <memory>

inline constexpr int kHaldiCheckPoints = 31;
inline constexpr int kHaldiCheckPointDepth = 15;   // above the scene, where the tests find them

// What one haldi level has of its own; each picture states its share of the tall-screen
// offset (most move down the whole offset, the background stays).
struct HaldiLook {
    ScenePicture background;
    ScenePicture seat;
    ScenePicture carpet;            // file null: no carpet
    ScenePicture bowl;
    ScenePicture bowlLeaf;
    std::uint8_t bowlLeafOpacity = 255;
    ScenePicture character;
    ScenePicture closedEyes;
    float closedEyesScale = 1.0f;
    ScenePicture paintedCharacter;
    ScenePicture leafInHand;
    // Where the paste leaves the leaf relative to the finger, from the leaf's content size.
    kite::Vec2 (*stampOffset)(kite::Size leaf) = nullptr;
    std::array<kite::Vec2, kHaldiCheckPoints> checkPoints{};
    LevelChrome chrome;           // the menu and next buttons and where they lead
};

// The ceremony's menu and next buttons; `advertisements`: both ask the host for an ad first.
constexpr LevelChrome haldiChrome(bool advertisements) {
    return {.menuExit = {.advertisement = advertisements},
            .nextExit = {.advertisement = advertisements, .nextSound = true,
                         .to = ExitTo::NextLevel, .fadeSeconds = 1.0f},
            .reveal = {.style = RevealStyle::Appear, .pulseSeconds = 1.0f}};
}

// The ceremony's one tool: the leaf taken from the bowl.
enum class HaldiTool { Leaf, Count };

class HaldiCeremony : public LevelFrame {
public:
    HaldiCeremony(const SceneValues& values, const HaldiLook& look);

    // Refills the paint target with a snapshot of the unpainted scene.
    void reSetDraw();
    // Stamps the brush along the touch's last segment, shifted by `offset`; returns the
    // last stamp's box.
    kite::Rect drawTexture(const kite::Touch& touch, kite::Vec2 offset);

    bool painting() const { return tools_->current() == HaldiTool::Leaf; }
    kite::Sprite* bowl() const { return bowl_; }

protected:
    void buildContent() override;
    void touchBegan(const kite::Touch& touch) override;
    void touchMoved(const kite::Touch& touch) override;
    void touchEnded(const kite::Touch& touch) override;

private:
    void createLeaf();
    void completeLevel();

    HaldiLook look_;
    kite::Sprite* seat_ = nullptr;
    kite::Sprite* carpet_ = nullptr;
    kite::Sprite* character_ = nullptr;
    kite::Sprite* paintedCharacter_ = nullptr;
    kite::Sprite* closedEyes_ = nullptr;
    kite::Sprite* panel_ = nullptr;
    kite::Sprite* bowl_ = nullptr;
    kite::Sprite* bowlLeaf_ = nullptr;
    kite::Sprite* leafInHand_ = nullptr;
    std::unique_ptr<PaintCanvas> canvas_;
    std::unique_ptr<CheckPoints> checkPoints_;
    std::unique_ptr<ToolTray> tools_;
    // The leaf's stroke over every check point; each later full stroke celebrates again.
    std::unique_ptr<Completion> done_;
};
