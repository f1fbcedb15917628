// One headless session: the engine on a simulated clock with the application launched,
// playing script commands one at a time. The runner plays a parsed script through it; the
// monkey plays the commands it makes up, so that what it did replays as a script.
//
//     Session session(options, makeApp);          // engine made, application launched
//     std::optional<int> status = session.play(command);   // set: the run must stop
#pragma once

#include "platform/engine_loop.h"
#include "headless/runner.h"
#include "headless/script.h"

#include <optional>

namespace kite::headless {

inline constexpr float kFrameSeconds = 1.0f / kFramesPerSecond;

class Session {
public:
    // Takes the services out of `options` (settings, log, host), which must outlive it.
    Session(RunnerOptions& options, const ApplicationFactory& makeApp);
    ~Session();   // scenes go before the caller's application
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The game's exit status once it has ended its main loop.
    std::optional<int> ended() const;
    // Plays one command; returns the status to stop with, if the run must stop.
    std::optional<int> play(const Command& command);
    void traceExit(int status);

    EngineLoop& engine() { return *engine_; }
    // Layer space (the running scene's first child) to design space to view pixels.
    Vec2 toViewPixels(Vec2 point, CoordSpace space) const;

private:
    std::optional<int> frame();
    std::optional<int> touch(TouchPhase phase, Vec2 point, CoordSpace space);
    std::optional<int> path(const Command& command);
    std::optional<int> key(int code);
    std::optional<int> shot(const Command& command);

    RunnerOptions& options_;
    std::optional<EngineLoop> engine_;
};

} // namespace kite::headless
