// The shared globals and the common helpers of every scene.
#include "common/game_common.h"

// Holds the state scenes share as plain globals and wraps the engine for random numbers, sprites,
// sounds and particles. The random, sound and design size helpers ask Engine::current() on each
// call, so an engine has to exist by then. SFX keeps the handle of the last playSFX, which is what
// StopSFX ends; playSound keeps none, so its effects run out by themselves.
int whichLevel = 0;
bool isIphone5 = false;
int Music = 1;
unsigned int SFX = 0;

int WhichHairTouch = 0;
int WhichBlushTouch = 0;
int WhichEyeShadowTouch = 0;
int WhichEyeLashTouch = 0;
int WhichLipstickTouch = 0;
int WhichEyeBallTouch = 0;
int WhichEaringTouch = 0;
int WhichNecklaceTouch = 0;
int WhichBindiTouch = 0;
int WhichNoseRingTouch = 0;
int WhichDressTouch = 0;
int WhichEyeLineTouch = 0;
int WhichStickerTouch = 0;
int WhichGlassTouch = 0;
int WhichLegTouch = 0;
int WhichCrownTouch = 0;
int WhichSkirtTouch = 0;
int WhichTopTouch = 0;
int WhichEyeBrowTouch = 0;

void clearLookSelection() {
    for (int* selection : {&WhichHairTouch, &WhichBlushTouch, &WhichEyeShadowTouch,
                           &WhichEyeLashTouch, &WhichLipstickTouch, &WhichEyeBallTouch,
                           &WhichEaringTouch, &WhichNecklaceTouch, &WhichBindiTouch,
                           &WhichNoseRingTouch, &WhichDressTouch}) {
        *selection = 0;
    }
}

void resetGameGlobals() {
    whichLevel = 0;
    isIphone5 = false;
    Music = 1;
    SFX = 0;
    clearLookSelection();
}

kite::Size designSize() { return kite::Engine::current().designSize(); }

kite::Vec2 designCentre() {
    const kite::Size design = designSize();
    return {design.width / 2, design.height / 2};
}

std::uint32_t randomValue() { return kite::Engine::current().random().next(); }

// n must be above 0, since the modulo divides by it; the result lies in 0..n - 1.
unsigned randomBelow(unsigned n) { return randomValue() % n; }

float randomReal(float low, float span) {
    return static_cast<float>(randomValue()) * span / 4294967296.0f + low;
}

kite::Sprite* createSprite(kite::Node* parent, const std::string& file, kite::Vec2 position,
                           SpriteLook look) {
    kite::Sprite* sprite = parent->addChild(kite::Sprite::create(file), look.depth);
    sprite->setPosition(position);
    sprite->setScale(look.scale);
    return sprite;
}

void TapEffect(kite::Node* node) {
    // The resting scale is read at the call, so a bounce started during another would settle at
    // the swollen size. The panels' touch tests skip busy nodes for this reason.
    const float s = node->scale();
    node->runAction(kite::act::sequence(kite::act::scaleTo(0.2f, s + 0.1f),
                                        kite::act::scaleTo(0.2f, s)));
}

void TapItem() { playSound("buttonup.mp3"); }

void TapButton() { playSound("buttonup.mp3"); }

void playSound(const std::string& file) {
    kite::Engine::current().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void playSFX(const std::string& file) {
    SFX = kite::Engine::current().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void StopSFX() { kite::Engine::current().audio().stopEffect(SFX); }

kite::ParticleSystem* setParticle(kite::Node* parent, kite::Vec2 position, bool phaseComplete) {
    playSound("sparkle.mp3");
    auto system = kite::ParticleSystem::create(phaseComplete ? "PhaseCompleteParticle.plist"
                                                             : "ToolCompleteParticle.plist");
    // Placed before it joins the tree: a system starts emitting where it enters.
    if (phaseComplete) {
        // The phase burst ignores the position argument: it is flipped vertically and placed 120
        // above the design height.
        const kite::Size design = designSize();
        system->setScaleY(-1.0f);
        system->setPosition(design.width, design.height + 120.0f);
    } else {
        system->setPosition(position);
    }
    kite::ParticleSystem* placed = parent->addChild(std::move(system), 1000);
    if (!phaseComplete) Appreciation();
    return placed;
}

void Appreciation() {
    static constexpr const char* kPraise[] = {"fantastic.mp3", "Good Job.mp3", "Nice.mp3",
                                              "Osm.mp3", "verry good.mp3", "well done.mp3"};
    StopSFX();
    // Draws 0..9 for six clips, so 6 to 9 stay silent; the previous clip has been stopped either
    // way.
    const unsigned r = randomBelow(10);
    if (r < std::size(kPraise)) playSFX(kPraise[r]);
}
