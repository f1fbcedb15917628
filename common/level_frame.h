// The frame of a level scene on top of the scene frame: its menu and next buttons (and the
// celebration levels' camera button), how each leaves (advertisement, sounds, hold, press,
// wait, fade, destination) and how the next button is revealed when the level is done. A
// level states these as data (LevelChrome) and derives through SceneOf<Level, LevelFrame>
// (or a mechanism derived from LevelFrame):
//
//     static constexpr LevelChrome kChrome{
//         .menu = {.place = {.x = 60}},
//         .next = {.place = {.x = 60, .fromRight = true}},
//         .menuExit = {.advertisement = true, .press = ExitPress::Bounce},
//         .nextExit = {.advertisement = true, .nextSound = true, .to = ExitTo::NextLevel, .fadeSeconds = 1},
//         .reveal = {.style = RevealStyle::Appear, .pulseSeconds = 1.0f},
//     };
//     createMenuButton(); createNextButton();     // in buildContent, where they belong
//                                                  // (createCameraButton for a camera too)
//     if (touchButtons(touchPoint_)) return;       // in touchBegan, where they are tested
//     revealNext();                                // when the level is done (once)
#pragma once

#include "common/hint_hand.h"
#include "common/scene_frame.h"

#include <optional>

// A place near the top edge: (x, H - belowTop + offset), x counted from the right edge
// when fromRight is set, so that it stays near the edge on tall screens.
struct TopPlace {
    float x = 60.0f;
    float belowTop = 60.0f;
    bool fromRight = false;
};

// Where `place` lies in a design of size `design` with the tall-screen offset `offset`.
constexpr kite::Vec2 topPlacePosition(const TopPlace& place, kite::Size design, float offset) {
    return {place.fromRight ? design.width - place.x : place.x, design.height - place.belowTop + offset};
}

struct ButtonLook {
    TopPlace place;
    std::optional<TopPlace> tallPlace;   // where it stands instead on the tall-screen profile
    int depth = 100;
};

// Where a button stands: its tall place on the tall-screen profile when it has one.
constexpr kite::Vec2 buttonPosition(const ButtonLook& look, kite::Size design, float offset, bool tall) {
    return topPlacePosition(tall && look.tallPlace ? *look.tallPlace : look.place, design, offset);
}

// What the button does to itself when pressed.
enum class ExitPress {
    None,
    Bounce,    // TapEffect: 0.1 larger and back in 0.4 s
    Squeeze,   // to 0.9 in 0.2 s and back to 1.0 in 0.2 s, then it leaves
};

// Which node runs the wait before leaving (the background's wait also keeps the back key
// out, through its busy test).
enum class ExitWait { None, Background, Button };

// Where an exit leads: the next level is the running level's next in the level table.
enum class ExitTo { LevelScreen, NextLevel };

// One exit, carried out in this order: the next sound when it comes first, the
// advertisement, the next sound, the input hold, the click, the press, stopping every
// effect, then leaving (at once, or after the wait, or after the squeeze).
struct LevelExit {
    bool advertisement = false;             // BridgeClass::ShowFullScreenAd()
    bool nextSound = false;                 // playSFX("next level.mp3")
    bool soundBeforeAdvertisement = false;
    float holdSeconds = 0.0f;               // HoldTouchOFF; 0 = no hold
    ExitPress press = ExitPress::Bounce;
    bool stopAllEffects = false;
    ExitWait wait = ExitWait::None;
    float waitSeconds = 0.5f;
    ExitTo to = ExitTo::LevelScreen;
    float fadeSeconds = 0.0f;               // 0 = no transition
};

enum class RevealStyle {
    Appear,   // hidden (opacity 0) and pulsing from set-up; shown when the level is done
    GrowIn,   // scale 0 from set-up; the pulse starts when the level is done, growing it in
};

struct NextReveal {
    RevealStyle style = RevealStyle::Appear;
    float pulseScale = 1.1f;
    float pulseSeconds = 0.2f;   // each half of the pulse
};

struct LevelChrome {
    ButtonLook menu;
    ButtonLook next{.place = {.x = 60.0f, .fromRight = true}};
    LevelExit menuExit;
    LevelExit nextExit;
    NextReveal reveal;
    // The camera button of the celebration levels, under the menu button: a tap clicks and
    // plays the shutter, nothing more.
    ButtonLook camera{.place = {.x = 60.0f, .belowTop = 160.0f}};
};

class LevelFrame : public SceneFrame {
public:
    LevelFrame(const SceneValues& values, const LevelChrome& chrome);

    const LevelChrome& chrome() const { return chrome_; }
    kite::Sprite* menuButton() const { return menuButton_; }
    kite::Sprite* nextButton() const { return nextButton_; }
    kite::Sprite* cameraButton() const { return cameraButton_; }
    bool nextRevealed() const { return nextRevealed_; }

    // Shows the next button (and starts its pulse for GrowIn); true the first time only.
    bool revealNext();

    // The hand that shows the next move after a rest (hint_hand.h): the level adds its
    // hints in buildContent; the next button, once shown, comes before them.
    HintHand& hint() { return hint_; }
    const HintHand& hint() const { return hint_; }

    void onEnter() override;

protected:
    kite::Sprite* createMenuButton();
    kite::Sprite* createNextButton();
    kite::Sprite* createCameraButton();

    // The menu button, the next button once revealed, then the camera button (where the
    // level has one); true when one of them took the touch. After the first exit the menu
    // and next buttons still take their touches but do nothing more.
    bool touchButtons(kite::Vec2 point);
    // Carries out `exit` pressed on `button`.
    void leave(const LevelExit& exit, kite::Sprite* button);
    void fingerSeen() override { hint_.touched(); }

private:
    // Leaves for the exit's destination.
    void goTo(const LevelExit& exit);
    void startPulse();

    LevelChrome chrome_;
    kite::Sprite* menuButton_ = nullptr;
    kite::Sprite* nextButton_ = nullptr;
    kite::Sprite* cameraButton_ = nullptr;
    bool nextRevealed_ = false;
    bool leaving_ = false;   // an exit has begun
    HintHand hint_;
};
