// The stage programme: the couple on the sofa, the five tap tools and their effects, the
// level's completion.
#include "levels/stage_program.h"

#include "common/blink.h"
#include "common/game_common.h"
#include "common/numbered_name.h"
#include "common/shower.h"

#include <utility>

namespace {
constexpr int kStageDepth = 2;
constexpr int kCameraDepth = 8;
constexpr float kGarlandSeconds = 1.0f;
} // namespace

void StageProgram::buildContent() {
    const kite::Vec2 centre = designCentre();
    background_ = createSprite(this, "S_bg1.png", centre);
    used_ = std::make_unique<Completion>(kToolCount<Tool>, [this] { CheckToolDone(); });
    createSprite(this, "S_Sofa.png", {381, 361}, {.depth = kStageDepth});
    createCouple();

    crackersTool_ = createTool("S_Crackers.png", kCrackersToolPlace);
    flowerTool_ = createTool("SFlowerTool.png", kFlowerToolPlace);
    cameraTool_ = createTool("S_Camera.png", kCameraToolPlace);
    for (int i = 1; i <= kGarlands; ++i) {
        const size_t k = static_cast<size_t>(i - 1);
        garlandTools_[k] = createTool("S_Vermala.png", kGarlandToolPlaces[k]);
        garlands_[k] = createSprite(this, numberedName("S_VarMala%d.png", i), kGarlandToolPlaces[k], {.depth = kStageDepth, .scale = 0});
    }
    garlandTools_[1]->setFlippedX(true);

    showers_ = createCelebrationShowers(this, offset_);
    // Never seen: it loads the cracker pictures the bursts are given.
    crackerHolder_ = createSprite(this, "Cracker1.png", {100000, 100000}, {.depth = -2});

    cameraInUse_ = createSprite(this, "S_UseCamera1.png", kCameraAway, {.depth = kCameraDepth});
    cameraFlash_ = createSprite(this, "S_CameraClick.png", centre, {.depth = kCameraDepth, .scale = 0});
    addTools();

    createMenuButton();
    createCameraButton();
    createNextButton();
    // Each tool not used yet, in the order of the programme.
    const std::pair<Tool, kite::Sprite*> tools[] = {{Tool::Flowers, flowerTool_}, {Tool::Crackers, crackersTool_},
                                                    {Tool::Camera, cameraTool_}, {Tool::FirstGarland, garlandTools_[0]},
                                                    {Tool::SecondGarland, garlandTools_[1]}};
    for (const auto& tool : tools) {
        const Tool t = tool.first;
        kite::Sprite* node = tool.second;
        hint().add({.node = node, .live = [this, t, node] { return !used_->marked(t) && !node->busy(); }});
    }
}

// The couple moves after a pause drawn once for this visit; the groom blinks with his own.
void StageProgram::createCouple() {
    using namespace kite::act;
    couple_ = createSprite(this, "S_Character1.png", {377, 434}, {.depth = kStageDepth});
    couple_->runAction(repeatForever(
        sequence(delay(randomIn(2, 5)), animate({"S_Character2.png", "S_Character1.png"}, 0.2f))));
    groomBlink_ = createSprite(couple_, "Main_Boy-Eb.png", {518, 697}, {.depth = kStageDepth});
    groomBlink_->setOpacity(0);
    runBlink(groomBlink_, randomIn(2, 6));
}

// A tool standing on a plate.
kite::Sprite* StageProgram::createTool(const char* file, kite::Vec2 at) {
    kite::Sprite* tool = createSprite(this, file, at, {.depth = kStageDepth});
    const kite::Size size = tool->contentSize();
    kite::Sprite* plate = createSprite(tool, kPlate, {size.width / 2, size.height / 2}, {.depth = -1});
    plate->setFlippedX(plateMirrored(at, designSize().width));
    tool->setTag(0);
    return tool;
}

void StageProgram::touchBegan(const kite::Touch&) {
    const kite::Vec2 point = touchPoint_;
    if (!touchButtons(point) && !tray_->pickAt(point).none()) tray_->release();
}

// The five tools in this order (a tap takes the first it lies on): the two showers free
// again after their guard, the camera brought in and then taking its photo, each garland
// until it is given.
void StageProgram::addTools() {
    tray_ = std::make_unique<ToolTray>(*this);
    tray_->add(showerTool({.icon = flowerTool_,   // Tool::Flowers
                           .falls = {showers_.flowers},
                           .use = [this] { useTool(Tool::Flowers, flowerTool_); }}));
    tray_->add(showerTool({.icon = crackersTool_,   // Tool::Crackers
                           .falls = {showers_.money.begin(), showers_.money.end()},
                           .beforeFalls = [this] { chooseCrackerPictures(); },
                           .use = [this] { useTool(Tool::Crackers, crackersTool_); }}));
    // While it slides in, the camera in use covers the camera tool: a tap then is neither.
    tray_->add({.icon = cameraTool_,   // Tool::Camera
                .alsoPickedBy = {cameraInUse_},
                .gate = PickGate::When,
                .when = [this] {
                    return bringsCameraIn() || (cameraInUse_->boundingBox().contains(touchPoint_) &&
                                                cameraFlash_->scaleX() == 0 && !cameraInUse_->busy());
                },
                .onPick = [this] {
                    if (!bringsCameraIn()) {
                        takePhoto();
                        return;
                    }
                    TapItem();
                    TapEffect(cameraTool_);
                    cameraInUse_->runAction(kite::act::moveTo(1.0f, kCameraTarget));
                }});
    for (int i = 1; i <= kGarlands; ++i)
        tray_->add({.icon = garlandTool(i),   // Tool::FirstGarland, Tool::SecondGarland
                    .gate = PickGate::When,
                    .when = [this, i] { return garland(i)->scaleX() == 0; },
                    .onPick = [this, i] { giveGarland(i); }});
}

bool StageProgram::bringsCameraIn() const {
    return cameraTool_->boundingBox().contains(touchPoint_) && !cameraInUse_->busy() &&
           cameraInUse_->position().x != kCameraTarget.x;
}

// Each money burst gets one of the ten cracker pictures at random before all three go off.
void StageProgram::chooseCrackerPictures() {
    for (kite::ParticleSystem* burst : showers_.money) {
        const std::string picture = numberedName("Cracker%d.png", 1 + static_cast<int>(randomBelow(kCrackerPictures)));
        crackerHolder_->setTexture(picture);
        burst->setTexture(picture);
    }
}

// The photo: input held while the flash spins up and fades, the camera showing its shot
// slides back out and then shows its lens again.
void StageProgram::takePhoto() {
    using namespace kite::act;
    HoldTouchOFF(kCameraHoldSeconds);
    TapItem();
    TapEffect(cameraInUse_);
    useTool(Tool::Camera, cameraInUse_);
    cameraInUse_->setTexture("S_UseCamera2.png");
    kite::Sprite* camera = cameraInUse_;
    camera->runAction(sequence(delay(1.0f), moveTo(1.0f, kCameraAway),
                               callFunc([camera] { camera->setTexture("S_UseCamera1.png"); })));
    cameraFlash_->runAction(sequence(delay(0.5f), spawn(scaleTo(1.0f, 1.0f), rotateBy(1.0f, 360)),
                                     delay(1.0f), scaleTo(0.5f, 0.0f)));
}

void StageProgram::giveGarland(int i) {
    using namespace kite::act;
    const kite::Vec2 target = kGarlandTargets[static_cast<size_t>(i - 1)];
    useTool(i == 1 ? Tool::FirstGarland : Tool::SecondGarland, garlandTool(i));
    TapButton();
    TapEffect(garlandTool(i));
    garland(i)->runAction(sequence(spawn(scaleTo(kGarlandSeconds, 1.0f), moveTo(kGarlandSeconds, target)),
                                   callFunc([this, target] { setParticle(this, target, false); })));
}

void StageProgram::useTool(Tool t, kite::Sprite* node) {
    node->setTag(kUsedTag);
    used_->mark(t);
}

void StageProgram::CheckToolDone() {
    setParticle(this, designCentre(), true);
    revealNext();
}
