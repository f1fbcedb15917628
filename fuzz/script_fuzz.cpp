// The runner's script reader on any text: it never crashes; an error names a line in a
// message of readable length without control bytes; a script that reads is written back
// as text that reads to the same commands.
#include "fuzz_check.h"
#include "headless/script.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace kite::headless;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedScript parsed = parseScript(text);
    if (parsed.error) {
        fuzz::require(parsed.commands.empty(), "commands kept past a bad line");
        const std::string message = parsed.error->describe();
        fuzz::require(message.size() < 600, "an error message longer than a screen line or two");
        for (char c : message) fuzz::require(static_cast<unsigned char>(c) >= 0x20, "a control byte in a message");
        return 0;
    }
    for (const Command& c : parsed.commands)
        for (kite::Vec2 p : c.points)
            fuzz::require(std::abs(p.x) <= kFarthestPoint && std::abs(p.y) <= kFarthestPoint, "a point too far");
    const std::string written = formatScript(parsed.commands);
    const ParsedScript again = parseScript(written);
    fuzz::require(!again.error, "a written script that does not read");
    fuzz::require(formatScript(again.commands) == written, "a script that does not read back as itself");
    return 0;
}
