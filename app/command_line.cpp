// Reads the `wedding` command line into CommandLine; the first argument it cannot use
// gives an error naming it.
#include "app/command_line.h"

#include "core/quoted.h"

#include <charconv>
#include <limits>
#include <optional>

namespace {

// Converts text only if the whole of it is one number that fits T. from_chars skips no spaces and
// takes no leading plus sign, and it stops at the first character it cannot use, so the ptr test
// is what refuses "12a". A value too large for T sets ec and is refused, never wrapped or clamped.
template <class T>
std::optional<T> readWhole(std::string_view text) {
    T v{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

// Splits at the first 'x' and reads each side as a whole number. "768x1024" gives 768 and 1024; in
// "768x1024x2" the height text is "1024x2", which readWhole refuses. "x1024" fails on its empty
// width.
std::optional<kite::Size> readWindow(std::string_view text) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const std::optional<int> w = readWhole<int>(text.substr(0, x));
    const std::optional<int> h = readWhole<int>(text.substr(x + 1));
    // The two emptiness tests come first, so neither optional is dereferenced without a value.
    // Both ends of the range are allowed: 1 and kLargestWindowSide pass, 0 and 16385 do not.
    if (!w || !h || *w < 1 || *h < 1 || *w > kLargestWindowSide || *h > kLargestWindowSide)
        return std::nullopt;
    return kite::Size{static_cast<float>(*w), static_cast<float>(*h)};
}

} // namespace

// Works in two passes: the loop takes the arguments in order, then the checks after it judge how
// the options combine, so their order on the command line does not matter there. An option given
// twice keeps its last value.
CommandLineResult parseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult result;
    CommandLine& line = result.line;
    // Returns a copy of result with the message set. Whatever was read before the failure stays in
    // its line, so a caller must look at error before using any option.
    auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") { line.help = true; continue; }
        if (arg == "--levels") { line.levels = true; continue; }
        if (arg == "--headless") { line.headless = true; continue; }
        if (arg == "--verbose") { line.verbose = true; continue; }
        if (arg == "--draw-every-frame") { line.drawEveryFrame = true; continue; }
        if (arg == "--frame-stats") { line.frameStats = true; continue; }
        // This list and the chain of branches below must name the same options. A name missing
        // here is refused as unknown before its branch is reached, and a name without a branch of
        // its own would fall to the last else and be read as a seed.
        const bool takesValue = arg == "--script" || arg == "--trace" || arg == "--window" ||
                                arg == "--seed" || arg == "--assets" || arg == "--settings" ||
                                arg == "--record" || arg == "--record-draws" || arg == "--renderer" ||
                                arg == "--monkey";
        if (!takesValue) return fail("unknown argument " + kite::quotedWord(arg));
        if (i + 1 >= args.size()) return fail(arg + " needs a value");   // one of the known names
        // Steps i past the value so the loop does not read it as an option. The value is taken
        // whatever it looks like: in "--trace --verbose" the trace file is named "--verbose" and
        // verbose stays off.
        const std::string& value = args[++i];
        if (arg == "--script") line.script = value;
        else if (arg == "--trace") line.trace = value;
        else if (arg == "--record") line.record = value;
        else if (arg == "--record-draws") line.recordDraws = value;
        else if (arg == "--monkey") {
            const std::optional<long> events = readWhole<long>(value);
            // Zero is refused because monkey == 0 is how the checks below, and main, tell that the
            // option was not given.
            if (!events || *events < 1)
                return fail("--monkey expects N, a whole number of events from 1, got " + kite::quotedWord(value));
            line.monkey = *events;
        }
        else if (arg == "--renderer") {
            // An empty value is refused too, which leaves an empty renderer to mean that no choice
            // was made.
            if (value != "gpu" && value != "software")
                return fail("--renderer expects gpu or software, got " + kite::quotedWord(value));
            line.renderer = value;
        }
        else if (arg == "--assets") line.assets = value;
        else if (arg == "--settings") line.settings = value;
        else if (arg == "--window") {
            const std::optional<kite::Size> size = readWindow(value);
            if (!size)
                return fail("--window expects WxH, two whole numbers from 1 to " +
                            std::to_string(kLargestWindowSide) + " (768x1024), got " + kite::quotedWord(value));
            line.window = *size;
            // The default size is a valid answer as well, so the size alone cannot tell whether
            // the user asked for it; the window mode passes a size on only when this flag is set.
            line.windowGiven = true;
        } else {
            // Reading straight into the 32-bit unsigned type enforces the range: "-1" does not
            // parse as unsigned, and 4294967296 overflows. 0 is accepted and means the same as
            // giving no seed.
            const std::optional<std::uint32_t> seed = readWhole<std::uint32_t>(value);
            if (!seed) return fail("--seed expects a whole number from 0 to 4294967295, got " + kite::quotedWord(value));
            line.seed = *seed;
        }
    }
    // Help and the level table need no run mode, so they skip the combination checks: "--help
    // --script a" passes. An unknown argument or a bad value still fails, since the loop has
    // already finished.
    if (line.help || line.levels) return result;
    // An empty script counts as none given, so --headless with --script "" ends here as well.
    if (line.headless && line.script.empty() && line.monkey == 0)
        return fail("--headless needs --script FILE or --monkey N");
    // The first broken rule is the one reported: "--script a --monkey 5" without --headless gets
    // this message, not the one about the two not going together.
    if (!line.headless && !line.script.empty()) return fail("--script needs --headless");
    if (!line.headless && line.monkey > 0) return fail("--monkey needs --headless");
    // Reached with both set only in headless mode, as the two checks above have returned
    // otherwise. From here on, a headless run has exactly one source of input.
    if (!line.script.empty() && line.monkey > 0) return fail("--monkey and --script do not go together");
    if (line.headless && !line.record.empty()) return fail("--record needs the window (no --headless)");
    if (line.headless && !line.renderer.empty()) return fail("--renderer needs the window (no --headless)");
    if (!line.headless && line.drawEveryFrame) return fail("--draw-every-frame needs --headless");
    if (line.headless && line.frameStats) return fail("--frame-stats needs the window (no --headless)");
    if (!line.headless && !line.recordDraws.empty()) return fail("--record-draws needs --headless");
    return result;
}

// Printed to standard output for --help and to standard error after a parse error. The defaults
// and option names are written out by hand, so a change to CommandLine's defaults or to the parser
// needs the same change here.
std::string commandLineUsage() {
    return "usage: wedding [--window WxH] [--seed N] [--assets DIR] [--settings FILE]\n"
           "               [--trace FILE] [--record FILE] [--renderer gpu|software] [--frame-stats]\n"
           "               [--verbose]\n"
           "       wedding --headless --script FILE [--trace FILE] [--window WxH] [--seed N]\n"
           "               [--assets DIR] [--settings FILE] [--draw-every-frame] [--record-draws FILE]\n"
           "               [--verbose]\n"
           "       wedding --headless --monkey N [--seed S] [--trace FILE] [--window WxH]\n"
           "               [--assets DIR] [--settings FILE] [--verbose]\n"
           "       wedding --levels\n"
           "  --levels         print the level table, one level a line: number, card, next level\n"
           "  --headless       run a script on a simulated clock instead of opening the window\n"
           "  --script FILE    the script to run (see README, \"Running headless\")\n"
           "  --monkey N       N seeded random events over every scene, checked after each\n"
           "                   (see README, \"The monkey\"); the trace goes only to --trace\n"
           "  --trace FILE     where the trace goes (headless default: standard output;\n"
           "                   the window writes none unless asked)\n"
           "  --record FILE    window: write the session's input as a runner script\n"
           "  --renderer gpu|software  window: how frames are drawn (default: gpu where it can be)\n"
           "  --frame-stats            window: at the end, the work of the drawn frames (percentiles, over 16.7 ms)\n"
           "  --draw-every-frame       headless: draw every frame as the window does\n"
           "  --record-draws FILE      headless: write every renderer call as a draw list\n"
           "  --window WxH     headless: the game's screen in pixels (default 768x1024);\n"
           "                   window: the window's size, the game in a frame of true aspect\n"
           "                   inside it (default: 720x1200, smaller on a smaller desktop)\n"
           "  --seed N         random seed (default: the engine's fixed seed)\n"
           "  --assets DIR     the art pack folder (default: the build's)\n"
           "  --settings FILE  the settings file (default: a temporary file when headless,\n"
           "                   $XDG_CONFIG_HOME/wedding/settings for the window)\n"
           "  --verbose        the debug log on stderr too (the trace has it either way)\n";
}
