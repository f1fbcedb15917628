// The debug log: formats printf-style lines and hands them to the engine's log driver and
// trace. Without an engine (early start-up, tools) lines go to stderr.
#include "core/log.h"

#include "platform/engine_loop.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace kite {
namespace {

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (needed <= 0) return {};
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(needed));
    return out;
}

void emit(const char* tag, const std::string& line) {
    if (!Engine::exists()) {
        std::fprintf(stderr, "[%s] %s\n", tag, line.c_str());
        return;
    }
    EngineLoop& engine = EngineLoop::current();
    engine.logDriver().write(tag, line);
    engine.trace().write("log", line);
}

} // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    emit("game", line);
}

void logTagged(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string line = format(fmt, args);
    va_end(args);
    emit(tag, line);
}

} // namespace kite
