// Quoting outside words for messages (see quoted.h).
#include "core/quoted.h"

#include <cstdio>

namespace kite {

std::string quotedWord(std::string_view word, size_t shown) {
    std::string out = "\"";
    for (size_t i = 0; i < word.size() && i < shown; ++i) {
        // Unsigned, so that bytes from 0x80 up reach the hex branch and print as two digits,
        // without sign extension.
        const auto c = static_cast<unsigned char>(word[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    // The limit counts bytes of the word, not escaped characters; with shown = 2, "abc" gives
    // "ab"... (3 bytes).
    if (word.size() > shown) out += "... (" + std::to_string(word.size()) + " bytes)";
    return out;
}

} // namespace kite
