// Level 10: the wedding rituals before the sacred fire. The couple stands behind the havan;
// six rituals follow one another, one tool at a time on a plate in the middle of the
// bottom panel: three tools are dragged onto the couple, two pop a picture up for two
// seconds, and one opens a close-up of the bride's forehead where rubbing along the hair
// parting reveals the tika. When the sixth is done the level is over and next leads to
// the stage programme.
#pragma once

#include "common/check_points.h"
#include "common/level_frame.h"
#include "common/paint_canvas.h"
#include "common/tool_tray.h"

#include <array>
#include <memory>

class WeddingView : public SceneOf<WeddingView, LevelFrame> {
public:
    static constexpr SceneValues kValues{
        .className = "WeddingView", .registrationDelay = 2.0f,
        .inputHold = InputHold::Listener, .backgroundStretch = 1.27f, .logNumberStart = 0,
        .touchEndFormat = "pos[%d]=Vec2(%0.2f,%0.2f);",
        .backKey = BackKey::toLevelScreen(0.5f, true)};
    static constexpr LevelChrome kChrome{
        .next = {.place = {.x = 50, .fromRight = true}},
        .menuExit = {.advertisement = true, .wait = ExitWait::Button, .fadeSeconds = 1.0f},
        .nextExit = {.advertisement = true, .nextSound = true, .press = ExitPress::None,
                     .wait = ExitWait::Button, .to = ExitTo::NextLevel, .fadeSeconds = 1.0f},
        .reveal = {.style = RevealStyle::GrowIn, .pulseScale = 1.1f, .pulseSeconds = 0.2f}};

    static constexpr int kTools = 6;
    static constexpr int kLastPanelPosition = kTools + 1;   // every tool done
    static constexpr int kTikaPoints = 10;
    static constexpr int kPlacedTag = 10;   // on tool 0: its first item is placed
    // Along the bride's hair parting in the close-up.
    static constexpr std::array<kite::Vec2, kTikaPoints> kTikaPointPlaces{{
        {389, 736}, {389, 742}, {389, 750}, {388, 795}, {387, 789},
        {388, 782}, {386, 772}, {387, 765}, {386, 756}, {389, 751}}};
    // Where the dragged items and the tika show on the couple once placed.
    static constexpr kite::Vec2 kItem1aPlace{215, 420}, kItem1bPlace{539, 415}, kItem2Place{370, 416},
        kItem4Place{523, 727}, kItem5Place{531, 476};
    // The current tool's place, from the bottom panel's position (W/2, -offset).
    static constexpr kite::Vec2 kToolOnPanel{0, 140};
    static constexpr kite::Vec2 kPopupAway{10000, 0};        // before the close-up opens
    static constexpr kite::Vec2 kPopupGone{100000, 100000};  // once the tika is revealed

    WeddingView() : SceneOf(kValues, kChrome) {}

    // Slides the tools so that tool `position` - 1 stands in the middle; 7 sends all away.
    void setPanelItem(int position);
    // No tool is in hand any more; a carried item goes back out of sight.
    void reSetWhichItem() { tray_.release(); }

    int panelPosition() const { return panelPosition_; }
    int toolInHand() const { return tray_.current() - 1; }   // -1: none
    kite::Sprite* tool(int k) const { return tools_[static_cast<size_t>(k)]; }
    kite::Node* popupLayer() const { return popupLayer_; }
    const CheckPoints& tikaPoints() const { return *tikaPoints_; }

protected:
    void buildContent() override;
    void touchBegan(const kite::Touch& touch) override;
    void touchMoved(const kite::Touch& touch) override;
    void touchEnded(const kite::Touch& touch) override;

private:
    // One of the drag rituals: the picture carried and where it shows once placed.
    struct Drag {
        const char* picture;
        kite::Sprite* target;
        int panelAfter;   // 0: stays (tool 0's first item)
    };

    void createCouple();
    void createHavan();
    void createPopup();
    void createBottomPanel();
    bool popPictureShowing() const;
    void takeTool(int k);
    void putDown(int k);
    void popUp(kite::Sprite* picture, int panelAfter, bool lastRitual);
    Drag currentDrag() const;
    void drag();
    void rub(const kite::Touch& touch);
    void revealTika();
    void endLevel();

    kite::Sprite* bride_ = nullptr;
    kite::Sprite* groom_ = nullptr;
    kite::Sprite* item1a_ = nullptr;
    kite::Sprite* item1b_ = nullptr;
    kite::Sprite* item2_ = nullptr;
    kite::Sprite* pop3_ = nullptr;
    kite::Sprite* item4_ = nullptr;
    kite::Sprite* item5_ = nullptr;
    kite::Sprite* pop6_ = nullptr;
    kite::Node* popupLayer_ = nullptr;
    std::unique_ptr<PaintCanvas> tikaCanvas_;
    std::unique_ptr<CheckPoints> tikaPoints_;
    kite::Sprite* bottomPanel_ = nullptr;
    std::array<kite::Sprite*, kTools> plates_{};
    std::array<kite::Sprite*, kTools> tools_{};
    kite::Sprite* itemInHand_ = nullptr;   // the tray's hand for the three drags
    ToolTray tray_{*this};                 // tool k is the tray's tool k + 1
    int panelPosition_ = 0;
};
