// The level shots' plays: every level from the title through the level screen to
// completion and its next button, as a player plays it, with shots numbered in order: the
// level screen showing its picture (`card`), after the first rest (`start`, the hint hand
// shows), the henna picker as it opens (`picker`), after about half the level's steps and a
// rest (`mid`; the haldi levels' one stroke halfway, the finger down), 1.5 s after the last
// step (`end`: the next button and the completion burst) and after a rest (`end-rested`).
//
//     const std::optional<std::string> script = levelShotScript(4, "/tmp/shots/level-04");
//     // ... shot /tmp/shots/level-04-HandMehandi-1-start.png ...
#pragma once

#include <optional>
#include <string>

// The runner script for level `number`, shooting `shotPrefix`-Scene-K-moment.png, or no
// shots when the prefix is empty; nothing when the level has no play here.
std::optional<std::string> levelShotScript(int number, const std::string& shotPrefix);
