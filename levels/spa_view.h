// Level 6: the bride's face spa. A close-up of her face with dust, black dots, dark circles,
// eight pimples and eight stray eyebrow hairs; she blinks by herself. A panel at the bottom
// holds eighteen tools on six pages (the arrows wrap round); each tool is dragged from its
// icon onto the face and does one step: masks painted on and washed off, a steamer, a
// pimple remover, tweezers, cucumbers on the eyes, powder and a shiner. All eighteen steps
// done completes the level; next leads to the makeup. Setting up the spa clears the
// bride's look, so the makeup and dress-up that follow start from her default look.
//
// The set-up, the panel and the pages are in spa_view.cpp; what the tools do in
// spa_tools.cpp; the data (tools, pages, places, timings) in spa_data.h.
#pragma once

#include "common/completion.h"
#include "common/level_frame.h"
#include "common/pager.h"
#include "common/paint_canvas.h"
#include "common/tool_tray.h"
#include "levels/spa_data.h"

#include <array>
#include <memory>

class SpaView : public SceneOf<SpaView, LevelFrame> {
public:
    static constexpr SceneValues kValues{
        .className = "SpaView", .registrationDelay = spa::kRegistrationSeconds,
        .inputHold = InputHold::Dispatch, .backgroundStretch = 1.25f, .logNumberStart = 0,
        .touchEndFormat = "posDrop[%d]=Vec2(%0.2f,%0.2f);",
        .backKey = BackKey::toLevelScreen(1.0f, false)};
    static constexpr LevelChrome kChrome{
        .menuExit = {.wait = ExitWait::Button, .fadeSeconds = 1.0f},
        .nextExit = {.nextSound = true, .wait = ExitWait::Button, .to = ExitTo::NextLevel, .fadeSeconds = 1.0f},
        .reveal = {.style = RevealStyle::GrowIn, .pulseScale = 0.9f, .pulseSeconds = 0.2f}};
    SpaView() : SceneOf(kValues, kChrome) {}

    void createCharacter();
    void createPanel();
    // Shows the current page and resets the mask painting, the cucumbers and the drops.
    void setPanel();
    // The tool in hand, or none.
    ToolId currentTool() const { return tools_->current(); }
    void reSetWhichTool() { tools_->letGo(); }
    bool checkWhichTool(ToolId tool) const { return currentTool() == tool; }
    // The tool's icon in the panel.
    kite::Sprite* icon(ToolId tool) const { return icons_.at(static_cast<size_t>(tool.index())); }
    void startEyeBlink();
    void stopEyeBlink(bool open);
    // Ends a tool's use: the tool in hand flies back to its icon.
    void toolTouchEnd();
    // Copies the bare face, as it looks now, into the paint target.
    void reSetDraw();
    // Stamps the brush along the touch's last segment, shifted by `shift`.
    void drawTexture(const kite::Touch& touch, kite::Vec2 shift);
    // From the finger to the tool in hand's position.
    kite::Vec2 adjustPosition() const;

protected:
    void buildContent() override;
    void touchBegan(const kite::Touch& touch) override;
    void touchMoved(const kite::Touch& touch) override;
    void touchEnded(const kite::Touch& touch) override;

private:
    // What has touched a drop: a mask brush, or a shower, which leaves it wet.
    enum class DropMark { None, Brushed, Wet };

    // Scene set-up and panel (spa_view.cpp).
    void createParticles();
    bool touchArrows();
    void turnPage(kite::Sprite* arrow, int delta);
    void startDropPulse(int drop);
    void completeSpa();
    kite::Vec2 toPanel(kite::Vec2 layerPoint) const;

    // The tools (spa_tools.cpp).
    void addTool(spa::SpaTool tool);
    void pickTool(spa::SpaTool tool);
    void putBack(spa::SpaTool tool);
    void startTool(spa::SpaTool tool);
    void useTool(spa::SpaTool tool, const kite::Touch& touch);
    void useBrush(spa::SpaTool tool, const spa::Brush& brush, const kite::Touch& touch);
    void useShower(spa::SpaTool tool, const spa::Shower& shower);
    void useTowel(spa::SpaTool tool, const spa::Towel& towel);
    void useCucumber(spa::SpaTool tool);
    void useHoldTool(spa::SpaTool tool, const spa::Hold& hold);
    void usePimpleRemover();
    void useTweezers();
    void finishHoldTool(spa::SpaTool tool);
    void scheduleUnlock(spa::SpaTool tool);
    void runUnlock(spa::SpaTool tool);
    void wetDrop(int drop);
    // Starts `sound` with playSFX unless the sound timer still runs; the timer then waits.
    void rubSound(const char* sound, float seconds);
    kite::ParticleSystem* effectOf(spa::SpaTool tool) const;
    kite::Sprite* inHand(ToolId tool) const { return inHand_.at(static_cast<size_t>(tool.index())); }
    bool touchesFace(const kite::Rect& box) const;
    kite::Vec2 workingPoint(spa::SpaTool tool) const;
    bool stepDone(spa::SpaTool tool) const { return steps_->marked(tool); }

    // The face.
    kite::Sprite* face_ = nullptr;
    kite::Sprite* openEyes_ = nullptr;
    kite::Sprite* closedEyes_ = nullptr;
    kite::Sprite* dust_ = nullptr;
    kite::Sprite* blackDots_ = nullptr;
    std::array<kite::Sprite*, spa::kToolCount> leftOnFace_{};   // by tool: what its finish leaves
    std::array<kite::Sprite*, spa::kMaskCount> masks_{};
    std::array<kite::Sprite*, 2> darkParts_{};
    std::array<bool, 2> eyeCovered_{};
    std::array<kite::Sprite*, spa::kHairCount> hairs_{};
    std::array<kite::Sprite*, spa::kPimpleCount> pimples_{};
    std::array<kite::Sprite*, spa::kDropCount> drops_{};
    std::array<DropMark, spa::kDropCount> dropMarks_{};
    std::unique_ptr<PaintCanvas> canvas_;

    // The panel and the tools.
    kite::Sprite* panel_ = nullptr;
    kite::Sprite* backArrow_ = nullptr;
    kite::Sprite* forwardArrow_ = nullptr;
    std::array<kite::Sprite*, spa::kToolCount> icons_{};
    std::array<kite::Sprite*, spa::kBottles.size()> bottles_{};
    std::array<kite::Sprite*, spa::kToolCount> inHand_{};
    Pager pages_{spa::kPageCount, true};
    kite::ParticleSystem* water_ = nullptr;
    kite::ParticleSystem* steam_ = nullptr;
    kite::ParticleSystem* yellowLight_ = nullptr;
    kite::ParticleSystem* pinkLight_ = nullptr;
    kite::Sprite* soundTimer_ = nullptr;

    std::unique_ptr<ToolTray> tools_;
    std::unique_ptr<Completion> steps_;   // one step per tool, each finished once and for good
    int hairsPicked_ = 0;
    unsigned loopSound_ = 0;   // the hold tool's looping sound, stopped when it goes back
};
