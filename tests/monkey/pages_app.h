// A small application for the monkey's tests: a home scene whose button opens a scene of
// five pages (pictures at one place, one shown, turned by two arrows), each page opening a
// room of its own; the back key goes back one scene. Faults can be planted in it.
//
//     PagesApp app(PagesApp::Fault::DeadInputInRoom3);
//     MonkeyResult r = runMonkey(options, app.factory());
#pragma once

#include "headless/runner.h"
#include "kite.h"

#include <memory>
#include <string>

namespace kite::headless::testing {

class PagesApp : public Application {
public:
    enum class Fault {
        None,
        DeadInputInRoom3,    // room 3 switches the whole dispatch off for good once it shows
        StrayActionInRoom2,  // room 2 keeps a node out of the tree with an action running
        StrayCallbackInRoom4,// room 4 keeps a node out of the tree with a callback pending
        PageIndexPastTheEnd, // the next arrow at the last page steps past it
    };
    static constexpr int kPages = 5;

    explicit PagesApp(Fault fault = Fault::None) : fault_(fault) {}

    bool onLaunched() override;
    void onEnterBackground() override { Engine::current().pause(); }
    void onEnterForeground() override { Engine::current().resume(); }

    ApplicationFactory factory() {
        return [this]() -> Application& { return *this; };
    }
    // The app's own invariant: the page index in range; empty when it holds.
    std::string check() const;

private:
    std::unique_ptr<Scene> home();
    std::unique_ptr<Scene> pages();
    std::unique_ptr<Scene> room(int number);
    // A layer that takes every touch and passes its point (layer space) to `tapped`, and
    // sends the back key to `back`.
    Layer* frame(Scene& scene, std::function<void(Vec2)> tapped, std::function<void()> back);

    Fault fault_;
    int page_ = 0;
    std::unique_ptr<Node> stray_;   // a node kept out of the tree (the planted faults)
};

} // namespace kite::headless::testing
