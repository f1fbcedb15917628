// Words from outside (command-line values, file names, script words) as they are shown in
// a message: in double quotes, quotes and backslashes escaped, control and non-ASCII bytes
// as \xNN, and cut after `shown` bytes ("... (5000000 bytes)" then says how long), so that
// no escape sequence or bell reaches a terminal and no word floods it.
//
//     complain("cannot read the script " + kite::quotedWord(path, kite::kShownPath));
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kite {

inline constexpr size_t kShownWord = 40;    // a word of a script, an argument
inline constexpr size_t kShownPath = 200;   // a file's path or name

std::string quotedWord(std::string_view word, size_t shown = kShownWord);

} // namespace kite
