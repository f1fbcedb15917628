// The window for builds that have none (the ARM64 build, which has no SDL2 for its
// target): asked for a window, it says so and fails, so that only --headless runs.
#include "sdl/window.h"

#include <cstdio>

namespace kite {

int runWindow(const WindowOptions&, const WindowApplicationFactory&) {
    std::fprintf(stderr, "wedding: this build has no window (it was built without SDL2); "
                         "run it with --headless --script FILE\n");
    return 1;
}

} // namespace kite
