// Level 9: the groom's horse procession. The groom rides between the boys and the girls,
// each group moving in short bursts. Tapping one of the two rockets launches it into a
// firework; once no firework shows any more, a flower tool and a money tool slide in, and
// tapping them showers petals or money from the top. Both tools used complete the level;
// next leads to the rituals.
#pragma once

#include "common/completion.h"
#include "common/level_frame.h"
#include "common/shower.h"
#include "common/tool_tray.h"

#include <array>
#include <memory>

class GhodiView : public SceneOf<GhodiView, LevelFrame> {
public:
    static constexpr SceneValues kValues{
        .className = "GhodiView", .registrationDelay = 2.0f,
        .inputHold = InputHold::Listener, .backgroundStretch = 1.32f, .logNumberStart = 0,
        .touchEndFormat = "pos[%d]=Vec2(%0.2f,%0.2f);",
        .backKey = BackKey::toLevelScreen(0.5f, false)};
    static constexpr LevelChrome kChrome{
        .menuExit = {.press = ExitPress::Squeeze, .fadeSeconds = 1.0f},
        .nextExit = {.nextSound = true, .press = ExitPress::Squeeze, .to = ExitTo::NextLevel,
                     .fadeSeconds = 1.0f},
        .reveal = {.style = RevealStyle::GrowIn, .pulseScale = 1.1f, .pulseSeconds = 0.2f}};

    // The two shower tools that come after the fireworks; both used complete the level.
    enum class Tool { Flowers, Money, Count };
    static constexpr int kRockets = 2;
    static constexpr int kUsedTag = 2;   // marks a used tool, and the scene itself once complete
    // Where the boys and the girls stand before the tall-screen offset moves them down (the
    // boys by it, the girls by one and a half of it).
    static constexpr kite::Vec2 kBoysPlace{399, 388}, kGirlsPlace{375, 422};
    // Where each rocket stands once it has sprung up, and where its firework bursts.
    static constexpr std::array<kite::Vec2, kRockets> kRocketTargets{{{176, 190}, {657, 190}}};
    static constexpr std::array<kite::Vec2, kRockets> kFireworkPlaces{{{134, 859}, {600, 837}}};
    // The tools wait off screen and slide to their places after a firework.
    static constexpr kite::Vec2 kFlowerToolAway{1611, 172}, kFlowerToolPlace{611, 172};
    static constexpr kite::Vec2 kMoneyToolAway{-1155, 161}, kMoneyToolPlace{155, 161};

    GhodiView() : SceneOf(kValues, kChrome) {}

    kite::Sprite* rocket(int i) const { return rockets_[static_cast<size_t>(i - 1)]; }
    kite::Sprite* firework(int i) const { return fireworks_[static_cast<size_t>(i - 1)]; }
    kite::Sprite* flowerTool() const { return flowerTool_; }
    kite::Sprite* moneyTool() const { return moneyTool_; }

protected:
    void buildContent() override;
    void touchBegan(const kite::Touch& touch) override;

private:
    void createProcession();
    void createRocket(int i);
    void addTools();
    void launchRocket(int i);
    void bringInTools();
    void useTool(Tool t);
    void completeLevel();

    kite::Sprite* boys_ = nullptr;
    kite::Sprite* girls_ = nullptr;
    kite::Sprite* groom_ = nullptr;
    std::array<kite::Sprite*, kRockets> rockets_{};
    std::array<kite::Sprite*, kRockets> fires_{};
    std::array<kite::Sprite*, kRockets> fireworks_{};
    kite::Sprite* flowerTool_ = nullptr;
    kite::Sprite* moneyTool_ = nullptr;
    CelebrationShowers showers_;
    std::unique_ptr<ToolTray> tray_;   // tap tools: a tap picks one, which does its work at once
    std::unique_ptr<Completion> used_;
};
