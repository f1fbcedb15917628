// The runner tests' application (see test_app.h).
#include "test_app.h"

namespace kite::headless::testing {

// Builds a small known scene, one sprite on a movable, scalable layer, and logs what reaches it,
// so that tests can read input back from the trace. onLaunched keeps layer_ and target_ as plain
// pointers into the scene, and touchAt uses them whenever a touch arrives.
bool TestApp::onLaunched() {
    Engine& engine = Engine::current();
    if (!engine.view()) engine.setView(std::make_unique<View>("testView", engine.windowSize()));
    engine.view()->setDesignResolutionExactFit({768, 1024});

    std::unique_ptr<Scene> scene = Scene::create("TestScene");
    layer_ = scene->addChild(Layer::create());
    layer_->setPosition(setup_.layerPosition);
    layer_->setScale(setup_.layerScale);
    target_ = layer_->addChild(Sprite::create(kTargetPicture), 2);
    target_->setPosition(setup_.targetPosition);
    target_->setTag(kTargetTag);
    target_->runAction(act::sequence(act::delay(0.5f), act::callFunc([] { log("half a second"); })));

    TouchListener* touches = engine.events().addTouchListener(layer_);
    touches->onBegan = [this](const Touch& t) { touchAt("began", t); return true; };
    touches->onMoved = [this](const Touch& t) { touchAt("moved", t); };
    touches->onEnded = [this](const Touch& t) { touchAt("ended", t); };
    touches->onCancelled = [this](const Touch& t) { touchAt("cancelled", t); };
    KeyListener* keys = engine.events().addKeyListener(layer_);
    keys->onKeyReleased = [this](int code) {
        if (code == kBackKey) Engine::current().end(setup_.backKeyStatus);
        else log("key %d", code);
    };

    // Ownership of the scene passes on here, so use layer_ and target_ afterwards, not the local.
    engine.runWithScene(std::move(scene));
    // Comes after the scene is run, so the trace has its scene line before the exit line. A
    // negative value means carry on.
    if (setup_.endAtLaunch >= 0) engine.end(setup_.endAtLaunch);
    return true;
}

void TestApp::onEnterBackground() {
    Engine::current().pause();
    log("background");
}

void TestApp::onEnterForeground() {
    Engine::current().resume();
    log("foreground");
}

void TestApp::touchAt(const char* what, const Touch& touch) {
    // Window pixels become design units, then layer units. The sprite's bounding box is in its
    // parent's space, the layer, so the hit test needs the converted point.
    const Vec2 design = Engine::current().view()->viewToDesign(touch.location);
    const Vec2 p = layer_->toNodeSpace(design);
    const bool hit = target_->boundingBox().contains(p);
    log("%s %.1f %.1f%s", what, p.x, p.y, hit ? " hit" : "");
}

} // namespace kite::headless::testing
