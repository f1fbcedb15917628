// The game's shared state and common helpers: the few globals that outlive a scene and the
// free functions every scene uses to place sprites, give tap feedback, play sounds and
// celebrate a finished task. All of it runs on the engine's main thread; no locks.
//
//     auto* bg = createSprite(this, "MS_bg.png", {W / 2, H / 2});
//     TapItem(); TapEffect(button);            // a button press
//     setParticle(this, button->position(), false);   // burst, sparkle and a praise voice
#pragma once

#include "kite.h"

#include <cstdint>
#include <string>

// ---- globals ------------------------------------------------------------------------
// Number of the level scene last set up (1..11), 0 once the main screen is set up.
extern int whichLevel;
// Tall-screen profile: start-up sets it on every device; scenes then squeeze by 0.8.
extern bool isIphone5;
// Background music on (1) or off (0); the main screen's sound button switches it.
extern int Music;
// Id of the sound effect last started by playSFX().
extern unsigned int SFX;
// JNI path of the Java host's activity class, whose static methods the bridge calls.
inline constexpr const char* AppActivityClassName = "com/kitestudio/wedding/AppActivity";

// ---- the bride's look selection -------------------------------------------------------
// Item 1..10 chosen for each part of the bride's look, 0 for the default picture. The makeup
// level writes them, the bride's dress-up reads them, the spa clears them.
extern int WhichHairTouch;
extern int WhichBlushTouch;
extern int WhichEyeShadowTouch;
extern int WhichEyeLashTouch;
extern int WhichLipstickTouch;
extern int WhichEyeBallTouch;
extern int WhichEaringTouch;
extern int WhichNecklaceTouch;
extern int WhichBindiTouch;
extern int WhichNoseRingTouch;
extern int WhichDressTouch;
// Declared with the others for looks the game does not offer; nothing reads or writes them.
extern int WhichEyeLineTouch;
extern int WhichStickerTouch;
extern int WhichGlassTouch;
extern int WhichLegTouch;
extern int WhichCrownTouch;
extern int WhichSkirtTouch;
extern int WhichTopTouch;
extern int WhichEyeBrowTouch;

// Sets the eleven used selections back to 0 (the spa's set-up).
void clearLookSelection();

// Puts the globals above back to the values a fresh process starts with (for test and
// runner sessions that launch the game more than once in one process).
void resetGameGlobals();

// ---- design space -------------------------------------------------------------------
// The design size W x H fixed at start-up (768 x 1024 in portrait).
kite::Size designSize();
// Its centre (W / 2, H / 2): where backgrounds stand and most bursts play.
kite::Vec2 designCentre();

// ---- random forms -------------------------------------------------------------------
// One uniform 32-bit value from the engine's source.
std::uint32_t randomValue();
// Integer 0 .. n-1: value modulo n.
unsigned randomBelow(unsigned n);
// Real in [low, low + span): float(value) * span / 2^32 + low.
float randomReal(float low, float span);
// The same written as a range: random in [low, high).
inline float randomIn(float low, float high) { return randomReal(low, high - low); }

// ---- helpers ------------------------------------------------------------------------
// How a new sprite stands in its parent; a call names only what differs.
struct SpriteLook {
    int depth = 0;
    float scale = 1.0f;
};
// Makes a sprite from `file`, adds it to `parent` at the look's depth, places and scales it.
// The parent owns it; keep the result as a non-owning pointer.
kite::Sprite* createSprite(kite::Node* parent, const std::string& file, kite::Vec2 position,
                           SpriteLook look = {});
// Pressed bounce: from the node's current scale s to s + 0.1 in 0.2 s and back in 0.2 s.
void TapEffect(kite::Node* node);
// The button click ("buttonup.mp3"); TapItem for items, TapButton for buttons.
void TapItem();
void TapButton();
// Plays an effect once at pitch 1, pan 0, gain 1; the id is dropped.
void playSound(const std::string& file);
// As playSound, keeping the id in SFX (replacing the previous one).
void playSFX(const std::string& file);
// Stops the effect whose id is in SFX.
void StopSFX();
// The completion effect, added to `parent` at depth 1000 and left there:
//  - false (a tool's task done): "sparkle.mp3", "ToolCompleteParticle.plist" at
//    `position`, then Appreciation();
//  - true (a phase or level done): "sparkle.mp3", "PhaseCompleteParticle.plist" flipped
//    upside down at (W, H + 120); `position` is not used; no praise voice.
// Returns the particle system (owned by `parent`).
kite::ParticleSystem* setParticle(kite::Node* parent, kite::Vec2 position, bool phaseComplete);
// The random praise voice: stops the SFX clip, then draws r = value % 10 and plays one of
// six clips with playSFX for r = 0..5; r = 6..9 stays silent.
void Appreciation();
