// Runner script lines built from positions held in the levels' own data, and where the
// tall-screen profile of the test runs puts those positions.
//
//     const std::string script = waitFor(2.1f) + tapAt(GhodiView::kRocketTargets[0]);
//     script += downAt(icon) + moveAt(face) + upAt(face);
//     const kite::Vec2 next = tallButton(SpaView::kChrome.next);
#pragma once

#include "common/level_frame.h"
#include "kite.h"

#include <charconv>
#include <string>
#include <string_view>

// The runs play on the tall-screen profile: rows near the top and bottom edges move by this.
inline constexpr float kTallOffset = SceneFrame::kTallScreenOffset;

// A number with the fewest digits that read back as the same float ("384", "385.5").
inline std::string numberText(float value) {
    char text[48];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

// "x y"
inline std::string xy(kite::Vec2 p) { return numberText(p.x) + ' ' + numberText(p.y); }

// "command x y\n"
inline std::string touchLine(std::string_view command, kite::Vec2 p) {
    return std::string(command) + ' ' + xy(p) + '\n';
}
inline std::string downAt(kite::Vec2 p) { return touchLine("down", p); }
inline std::string moveAt(kite::Vec2 p) { return touchLine("move", p); }
inline std::string upAt(kite::Vec2 p) { return touchLine("up", p); }
inline std::string tapAt(kite::Vec2 p) { return touchLine("tap", p); }

inline std::string waitFor(float seconds) { return "wait " + numberText(seconds) + '\n'; }

// A level's menu, next or camera button where the tall-screen profile puts it.
inline kite::Vec2 tallButton(const ButtonLook& look) {
    return buttonPosition(look, {768, 1024}, kTallOffset, true);
}
