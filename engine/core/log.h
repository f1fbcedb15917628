// The debug log: printf-style lines. Each line goes to the log driver (stderr on the
// desktop) and, as "log <line>", to the trace.
#pragma once

namespace kite {

[[gnu::format(printf, 1, 2)]] void log(const char* format, ...);
// The same under a named tag (the default tag is "game").
[[gnu::format(printf, 2, 3)]] void logTagged(const char* tag, const char* format, ...);

} // namespace kite
