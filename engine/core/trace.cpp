// The trace: formats "<ms> <kind> <text>" lines for the attached sink, stamped with the
// engine clock.
#include "core/trace.h"

#include <cmath>
#include <cstdio>

namespace kite {

void Trace::write(std::string_view kind, std::string_view text) {
    if (!sink_) return;
    const double seconds = clock_ ? clock_() : 0.0;
    std::string line = std::to_string(std::llround(seconds * 1000.0));
    line += ' ';
    line += kind;
    if (!text.empty()) {
        line += ' ';
        line += text;
    }
    sink_(line);
}

std::string traceNumber(double v) {
    if (v == 0.0) v = 0.0;   // no "-0"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

} // namespace kite
