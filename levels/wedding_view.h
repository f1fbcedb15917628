// Level 10: the wedding rituals before the sacred fire. The couple stands behind the havan;
// six rituals follow one another, one tool at a time on a plate in the middle of the
// bottom panel: three tools are dragged onto the couple, two pop a picture up for two
// seconds, and one opens a close-up of the bride's forehead where rubbing along the hair
// parting reveals the tika. When the sixth is done the level is over and next leads to
// the stage programme.
#pragma once

#include "common/check_points.h"
#include "common/completion.h"
#include "common/level_frame.h"
#include "common/paint_canvas.h"
#include "common/tool_tray.h"

#include <array>
#include <memory>
#include <optional>

// The rituals' tools, in the order the rituals are played.
enum class RitualTool { Diyas, Knot, Pheras, Sindoor, Mangalsutra, Blessing, Count };
// What the rituals show on the couple: the dragged items and the tika, hidden until their
// ritual places them.
enum class RitualItem { FirstDiya, SecondDiya, Knot, Tika, Mangalsutra, Count };

struct RitualItemLook {
    const char* picture;
    kite::Vec2 place;
};

// How a ritual's tool is used: dragged onto the couple (each item of `drops` in turn),
// tapped to pop a picture up for two seconds, or tapped to open the tika close-up.
enum class RitualUse { Drag, PopUp, CloseUp };

struct Ritual {
    RitualUse use;
    std::array<std::optional<RitualItem>, 2> drops{};   // drags
    std::optional<RitualItem> reveals;                  // the close-up: what it shows once rubbed
    const char* picture = nullptr;                      // pop-ups
    float settleSeconds = 0.0f;   // after its picture closes, before the ritual counts as done
};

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

    using Tool = RitualTool;
    using Item = RitualItem;
    static constexpr int kTools = kToolCount<Tool>;
    static constexpr int kLastPanelPosition = kTools + 1;   // every tool done
    static constexpr int kTikaPoints = 10;
    static constexpr int kPlacedTag = 10;   // on the diyas' tool: the first diya is placed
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
    static constexpr kite::Vec2 kPopupOpen{0, 0};            // the close-up shown
    static constexpr kite::Vec2 kPopupGone{100000, 100000};  // once the tika is revealed

    WeddingView() : SceneOf(kValues, kChrome) {}

    // Slides the tools so that tool `position` - 1 stands in the middle; 7 sends all away.
    void setPanelItem(int position);
    // No tool is in hand any more; a carried item goes back out of sight.
    void reSetWhichItem() { tray_.release(); }

    int panelPosition() const { return panelPosition_; }
    ToolId toolInHand() const { return tray_.current(); }
    kite::Sprite* tool(Tool t) const { return tools_[static_cast<size_t>(t)]; }
    kite::Node* popupLayer() const { return popupLayer_; }
    const CheckPoints& tikaPoints() const { return *tikaPoints_; }

protected:
    void buildContent() override;
    void touchBegan(const kite::Touch& touch) override;
    void touchMoved(const kite::Touch& touch) override;
    void touchEnded(const kite::Touch& touch) override;

private:
    void createCouple();
    void createHavan();
    void createPopup();
    void createBottomPanel();
    bool popPictureShowing() const;
    bool closeUpOpen() const { return popupLayer_->position().x == kPopupOpen.x; }
    void takeTool(Tool t);
    void putDown(Tool t);
    void popUp(Tool t);
    // The item the tool in hand carries now, if it is a drag whose items are not all placed.
    std::optional<Item> currentDrop() const;
    void drag();
    // The ritual of `t` is done: the next tool comes, and the rule marks it.
    void finishRitual(Tool t);
    void rub(const kite::Touch& touch);
    void revealTika();
    void endLevel();
    kite::Sprite* item(Item i) const { return items_[static_cast<size_t>(i)]; }

    kite::Sprite* bride_ = nullptr;
    kite::Sprite* groom_ = nullptr;
    std::array<kite::Sprite*, kToolCount<Item>> items_{};
    std::array<kite::Sprite*, kTools> popPictures_{};   // the pop-up rituals' pictures
    kite::Node* popupLayer_ = nullptr;
    std::unique_ptr<PaintCanvas> tikaCanvas_;
    std::unique_ptr<CheckPoints> tikaPoints_;
    kite::Sprite* bottomPanel_ = nullptr;
    std::array<kite::Sprite*, kTools> plates_{};
    std::array<kite::Sprite*, kTools> tools_{};
    kite::Sprite* itemInHand_ = nullptr;   // the tray's hand for the three drags
    ToolTray tray_{*this};
    std::unique_ptr<Completion> rituals_;
    int panelPosition_ = 0;
};

inline constexpr std::array<RitualItemLook, kToolCount<RitualItem>> kRitualItems{{
    {.picture = "WV_Use_1_Item_1.png", .place = WeddingView::kItem1aPlace},
    {.picture = "WV_Use_1_Item_2.png", .place = WeddingView::kItem1bPlace},
    {.picture = "WV_Use_2_Item_1.png", .place = WeddingView::kItem2Place},
    {.picture = "WV_Use_4_Item_1.png", .place = WeddingView::kItem4Place},
    {.picture = "WV_Use_5_Item_1.png", .place = WeddingView::kItem5Place},
}};

// One row a ritual, as the level plays them.
inline constexpr std::array<Ritual, WeddingView::kTools> kRituals{{
    {.use = RitualUse::Drag, .drops = {RitualItem::FirstDiya, RitualItem::SecondDiya}},   // Diyas
    {.use = RitualUse::Drag, .drops = {RitualItem::Knot}},                                // Knot
    {.use = RitualUse::PopUp, .picture = "WV_Use_3_Item_1.png"},                          // Pheras
    {.use = RitualUse::CloseUp, .reveals = RitualItem::Tika},                             // Sindoor
    {.use = RitualUse::Drag, .drops = {RitualItem::Mangalsutra}},                         // Mangalsutra
    {.use = RitualUse::PopUp, .picture = "WV_Use_6_Item_1.png", .settleSeconds = 1.0f},   // Blessing
}};
