// The trace: one line per observable effect, "<ms> <kind> <text>", where ms is the
// simulated time since start-up, rounded. The headless runner attaches a sink; without
// one, tracing costs a branch. Kinds: scene, log, sfx, sfx-stop, sfx-stop-all, sfx-volume,
// music, music-volume, host, host-missing, setting, settings-flush, particle, exit, node.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kite {

class Trace {
public:
    using Sink = std::function<void(const std::string& line)>;

    void attach(Sink sink) { sink_ = std::move(sink); }
    bool attached() const { return static_cast<bool>(sink_); }
    void setClock(std::function<double()> secondsSinceStart) { clock_ = std::move(secondsSinceStart); }
    void write(std::string_view kind, std::string_view text);

private:
    Sink sink_;
    std::function<double()> clock_;
};

// Numbers in trace lines: %g with up to six significant digits ("384", "0.8", "1144").
std::string traceNumber(double v);

} // namespace kite
