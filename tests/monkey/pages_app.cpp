// The monkey tests' application (see pages_app.h).
#include "pages_app.h"

namespace kite::headless::testing {

namespace {
// All five pictures stand here, one on top of the other; scale alone decides which one shows and
// can be hit.
constexpr Vec2 kPagePlace{384, 512};
constexpr Vec2 kNext{700, 512};
constexpr Vec2 kPrevious{68, 512};
constexpr float kFade = 0.4f;
}

// The view is made only when the engine has none, while page_ goes back to 0 at each launch, so a
// second launch of the same object starts at the first page.
bool PagesApp::onLaunched() {
    Engine& engine = Engine::current();
    if (!engine.view()) engine.setView(std::make_unique<View>("pagesView", engine.windowSize()));
    engine.view()->setDesignResolutionExactFit({768, 1024});
    page_ = 0;
    engine.runWithScene(home());
    return true;
}

std::string PagesApp::check() const {
    if (page_ < 0 || page_ >= kPages) return "page index " + std::to_string(page_) + " out of 0..4";
    return {};
}

// The scene owns the layer; the pointer returned is for adding children. Both callbacks are copied
// into the listeners, so whatever they capture must last as long as those do.
Layer* PagesApp::frame(Scene& scene, std::function<void(Vec2)> tapped, std::function<void()> back) {
    Layer* layer = scene.addChild(Layer::create());
    TouchListener* touches = Engine::current().events().addTouchListener(layer);
    touches->onBegan = [layer, tapped](const Touch& t) {
        // Two steps, in this order: from view to design coordinates, then into the layer's space,
        // where its children's bounding boxes are measured.
        tapped(layer->toNodeSpace(Engine::current().view()->viewToDesign(t.location)));
        return true;
    };
    KeyListener* keys = Engine::current().events().addKeyListener(layer);
    keys->onKeyReleased = [back](int code) {
        if (code == kBackKey) back();
    };
    return layer;
}

std::unique_ptr<Scene> PagesApp::home() {
    auto scene = Scene::create("Home");
    Layer* layer = frame(*scene, [](Vec2) {}, [] { Engine::current().end(0); });
    Sprite* play = layer->addChild(Sprite::create("play.png"), 1);
    play->setPosition(384, 300);
    TouchListener* touches = Engine::current().events().addTouchListener(play);
    touches->onBegan = [this, play](const Touch& t) {
        // The bounding box is in the parent's space, so the point is converted through the parent
        // and not through `play` itself.
        if (!play->boundingBox().contains(play->parent()->toNodeSpace(Engine::current().view()->viewToDesign(t.location))))
            return false;
        Engine::current().replaceScene(pages(), kFade);
        return true;
    };
    return scene;
}

std::unique_ptr<Scene> PagesApp::pages() {
    auto scene = Scene::create("Pages");
    // The tap callback has to be handed to frame() before the layer and its sprites exist. It
    // therefore shares these holders, which are filled further down, before the scene is returned.
    auto pictures = std::make_shared<std::vector<Sprite*>>();
    auto next = std::make_shared<Sprite*>(nullptr), previous = std::make_shared<Sprite*>(nullptr);
    Layer* layer = frame(
        *scene,
        [this, pictures, next, previous](Vec2 p) {
            const int step = (*next)->boundingBox().contains(p) ? +1 : (*previous)->boundingBox().contains(p) ? -1 : 0;
            if (step != 0) {
                // From page 4 the next arrow normally stays at 4. With the fault the limit is 5,
                // so page_ becomes 5, which check() reports.
                const int last = fault_ == Fault::PageIndexPastTheEnd ? kPages : kPages - 1;
                page_ = std::clamp(page_ + step, 0, last);
                // At page_ 5 no picture matches and all five go to scale 0.
                for (size_t i = 0; i < pictures->size(); ++i) (*pictures)[i]->setScale(i == size_t(page_) ? 1.0f : 0.0f);
            } else if (page_ < kPages && (*pictures)[size_t(page_)]->boundingBox().contains(p)) {
                // Pages count from 0 and rooms from 1: page 2 opens Room3.
                Engine::current().replaceScene(room(page_ + 1), kFade);
            }
        },
        [this] { Engine::current().replaceScene(home(), kFade); });
    for (int i = 0; i < kPages; ++i) {
        Sprite* picture = layer->addChild(Sprite::create("page" + std::to_string(i + 1) + ".png"));
        picture->setPosition(kPagePlace);
        // page_ outlives the scene, so coming back from a room shows the page it was opened from.
        picture->setScale(i == page_ ? 1.0f : 0.0f);
        pictures->push_back(picture);
    }
    *next = layer->addChild(Sprite::create("next.png"));
    (*next)->setPosition(kNext);
    *previous = layer->addChild(Sprite::create("previous.png"));
    (*previous)->setPosition(kPrevious);
    return scene;
}

std::unique_ptr<Scene> PagesApp::room(int number) {
    auto scene = Scene::create("Room" + std::to_string(number));
    Layer* layer = frame(*scene, [](Vec2) {}, [this] { Engine::current().replaceScene(pages(), kFade); });
    layer->addChild(Sprite::create("room.png"))->setPosition(384, 700);
    // Once the fade (which lets input through at its end) is over, input goes off for good.
    if (number == 3 && fault_ == Fault::DeadInputInRoom3)
        layer->scheduleOnce("freeze", 2 * kFade, [] { Engine::current().events().setEnabled(false); });
    // A node the app keeps out of every scene, with work registered for it.
    if (number == 2 && fault_ == Fault::StrayActionInRoom2) {
        // stray_ holds one node at a time: another visit replaces the earlier one, and leaving the
        // room does not free it.
        stray_ = Sprite::create("stray.png");
        stray_->runAction(act::repeatForever(act::rotateTo(1.0f, 90)));
    }
    if (number == 4 && fault_ == Fault::StrayCallbackInRoom4) {
        stray_ = Sprite::create("stray.png");
        // The long delay keeps the callback pending well after the room is shown, so a check has
        // time to find it.
        stray_->scheduleOnce("later", 1000.0f, [] {});
    }
    return scene;
}

} // namespace kite::headless::testing
