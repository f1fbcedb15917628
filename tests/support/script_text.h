// Runner script lines built from positions held in the levels' own data.
//
//     const std::string script = waitFor(2.1f) + tapAt(GhodiView::kRocketTargets[0]);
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
