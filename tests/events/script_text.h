// Runner script lines for the celebration levels' tests, from positions held in the
// levels' own data.
#pragma once

#include "kite.h"

#include <sstream>
#include <string>

inline std::string tapAt(kite::Vec2 p) {
    std::ostringstream out;
    out << "tap " << p.x << ' ' << p.y << '\n';
    return out.str();
}

inline std::string waitFor(float seconds) {
    std::ostringstream out;
    out << "wait " << seconds << '\n';
    return out.str();
}
