// The henna ceremony shared by the bride's hand (HandMehandi, level 4) and leg (LegMehandi,
// level 5). A tool panel at the bottom holds the cone, the shower, the towel and, on its
// second page, the dryer. Picking up the cone slides in a picker of ten designs on five
// pages; the cone then draws the chosen design in green paste by erasing a snapshot of the
// plain limb, the shower washes the paste into the red stain and leaves water drops, the
// towel wipes the drops away, and the dryer is held over the limb for a second. When the
// towel and the dryer have both finished, in either order, the next button shows.
//
// A level states its frame values, its chrome and its look (MehandiLook) and derives
// through SceneOf<Level, MehandiCeremony>; everything else is here.
#pragma once

#include "common/check_points.h"
#include "common/completion.h"
#include "common/henna_places.h"
#include "common/level_frame.h"
#include "common/pager.h"
#include "common/paint_canvas.h"
#include "common/scene_picture.h"
#include "common/tool_tray.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

// What one henna level has of its own.
struct MehandiLook {
    HennaPlaces places;                        // the limb, the design and the check points
    ScenePicture saree;                        // behind the limb, copied with it; file null: none
    std::span<const ScenePicture> decorations; // over the top edge (bangles, a saree hem)
    bool decorationsOnlyTall = false;          // made only on the tall-screen profile
    float panelBottom = 0.0f;                  // the panel's bottom edge, before the offset
    const char* thumbnailFile = nullptr;       // "%d"
    float thumbnailY = 0.0f;                   // before the offset; odd ones left, even right
    float pickerArrowY = 0.0f;
    kite::Vec2 pickerClose;
    int coneDoneAt = 0;                        // marks that end the cone phase
    kite::Vec2 waterFromShower;                // the spray's place relative to the shower
};

// The henna tools in the order they are used (the dryer on the panel's second page).
enum class MehandiTool { Cone, Shower, Towel, Dryer, Count };

// A tool of the panel: its icon's picture and place (before the offset, in the panel
// layer), its picture in hand and its rest.
struct MehandiToolLook {
    const char* icon;
    kite::Vec2 iconAt;
    const char* inHand;
    kite::Vec2 rest;
};

inline constexpr MehandiToolLook kMehandiToolLooks[kToolCount<MehandiTool>] = {
    {.icon = "HM_PanelTool1.png", .iconAt = {173, 194}, .inHand = "HM_UseTool1.png", .rest = {382, 600}},
    {.icon = "SV_PanelShower.png", .iconAt = {399, 202}, .inHand = "SV_UseShower.png", .rest = {409, 934}},
    {.icon = "SV_PanelTowel.png", .iconAt = {665, 210}, .inHand = "SV_UseTowel.png", .rest = {638, 908}},
    {.icon = "HM_PanelTool4.png", .iconAt = {399, 202}, .inHand = "HM_UseTool4.png", .rest = {638, 908}},
};

constexpr const MehandiToolLook& mehandiToolLook(MehandiTool tool) {
    return kMehandiToolLooks[static_cast<size_t>(tool)];
}

// The panel layer's page arrows, back and forward; their y rises by offset / 1.2.
inline constexpr kite::Vec2 kMehandiPageArrows[2] = {{66, 278}, {700, 278}};
// The picker's back and forward arrows, at the screen's two edges.
inline constexpr float kMehandiPickerArrowX[2] = {40, 739};
// The picker's odd and even thumbnails.
inline constexpr float kMehandiThumbnailX[2] = {263, 530};
// How far above its rest a tool in hand waits.
inline constexpr float kMehandiParkingRise = 1000;

class MehandiCeremony : public LevelFrame {
public:
    using Tool = MehandiTool;
    static constexpr int kTools = kToolCount<Tool>;
    static constexpr int kDesigns = 10;
    static constexpr int kPickerPages = 5;
    // Depths the tests find the design's pictures and the check points by.
    static constexpr int kPatternDepth = 5;      // the design the paint target uncovers
    static constexpr int kOverlayDepth = 9;      // the paste and the stain over it, the drops
    static constexpr int kCheckPointDepth = 100;

    MehandiCeremony(const SceneValues& values, const LevelChrome& chrome, const MehandiLook& look);

    // Refills the paint target with the plain limb and gives the pattern layer the design.
    void reSetDraw();
    // Shows the two thumbnails of the picker page.
    void M_NextPreviousManage();
    // Stamps the brush along the touch's last segment, shifted by `offset`; returns the
    // last stamp's box.
    kite::Rect drawTexture(const kite::Touch& touch, kite::Vec2 offset);

    int designNumber() const { return designNumber_; }
    int pickerPage() const { return pickerPages_.page(); }
    ToolId currentTool() const { return tools_->current(); }
    bool levelDone() const { return completion_->complete(); }
    bool dryerDone() const { return completion_->marked(Tool::Dryer); }
    kite::Sprite* toolIcon(Tool t) const { return toolNodes_[static_cast<size_t>(t)].icon; }
    kite::Sprite* toolInHand(Tool t) const { return toolNodes_[static_cast<size_t>(t)].inHand; }
    kite::Sprite* pageArrow(bool forward) const { return forward ? pageForwardArrow_ : pageBackArrow_; }

protected:
    void buildContent() override;
    void touchBegan(const kite::Touch& touch) override;
    void touchMoved(const kite::Touch& touch) override;
    void touchEnded(const kite::Touch& touch) override;

private:
    struct ToolNodes {
        kite::Sprite* icon = nullptr;
        kite::Sprite* inHand = nullptr;
        kite::Vec2 rest;
        kite::Vec2 parking() const { return rest + kite::Vec2{0, kMehandiParkingRise}; }
    };

    // Set-up, mehandi_ceremony.cpp.
    void createPanel();
    void createPicker();
    void createTools();
    void addHints();   // the next move: the cone, then each tool in its turn

    // The panel and the picker, mehandi_ceremony.cpp.
    void touchPanel(kite::Vec2 point);
    void touchPicker(kite::Vec2 point);
    void turnPanelPage(bool forward);
    void openPicker();
    void closePicker();
    void chooseDesign(int number);
    void showPanel();   // the picker away, the panel back

    // The tools and their phases, mehandi_tools.cpp.
    void addTools();
    void beginConeStroke();
    void moveCone(const kite::Touch& touch);
    void releaseCone();
    void wash();
    void wipe();
    void dry();
    void endConePhase();
    void endShowerPhase();
    void endTowelPhase();
    void finishDryer();
    void startDrops();
    void restartSoundTimer(const char* sound, float seconds);

    ToolNodes& tool(ToolId t) { return toolNodes_[static_cast<size_t>(t.index())]; }

    MehandiLook look_;

    kite::Sprite* limb_ = nullptr;
    kite::Sprite* saree_ = nullptr;
    kite::Sprite* patternLayer_ = nullptr;
    kite::Sprite* greenOverlay_ = nullptr;
    kite::Sprite* redOverlay_ = nullptr;
    kite::ParticleSystem* yellowLight_ = nullptr;
    kite::ParticleSystem* water_ = nullptr;

    kite::Node* panelLayer_ = nullptr;
    kite::Sprite* pageBackArrow_ = nullptr;
    kite::Sprite* pageForwardArrow_ = nullptr;
    std::array<ToolNodes, kTools> toolNodes_{};
    Pager panelPages_{2};   // the dryer stands alone on the second page

    kite::Node* pickerLayer_ = nullptr;
    std::array<kite::Sprite*, kDesigns> thumbnails_{};
    kite::Sprite* pickerForward_ = nullptr;
    kite::Sprite* pickerBack_ = nullptr;
    kite::Sprite* pickerClose_ = nullptr;
    Pager pickerPages_{kPickerPages};
    int firstThumbnailShown_ = 0;
    int lastThumbnailShown_ = 0;
    bool firstOpenDone_ = false;

    std::unique_ptr<PaintCanvas> canvas_;
    std::unique_ptr<CheckPoints> checkPoints_;
    std::vector<kite::Sprite*> drops_;
    std::unique_ptr<ToolTray> tools_;
    std::unique_ptr<Completion> completion_;

    int designNumber_ = 1;
    int lastDrawnDesign_ = 0;
    bool painting_ = false;
    unsigned soundId_ = 0;
};
