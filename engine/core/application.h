// The application object the engine calls at the moments of the app's life: once the
// drawing surface exists (launch), when it goes to the background and when it comes back.
// The game derives from it; the platform's main creates the one instance.
#pragma once

namespace kite {

struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    virtual ~Application() = default;
    // The drawing surface exists: build the first scene. Returns false to give up.
    virtual bool onLaunched() = 0;
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
    // Frame interval the app asks for; the default passes it to the engine.
    virtual void setFrameInterval(float seconds);
    // Asked before the drawing surface is made.
    virtual ContextAttributes contextAttributes() const { return {}; }
};

} // namespace kite
