// The application's default frame-interval hook: hands the interval to the engine.
#include "core/application.h"

#include "core/engine.h"

namespace kite {

void Application::setFrameInterval(float seconds) {
    if (Engine::exists()) Engine::current().setFrameInterval(seconds);
}

} // namespace kite
