// Parses runner scripts line by line; the first unreadable line stops the parse with an
// error that names the line and what it should have held.
#include "headless/script.h"

#include "core/input.h"
#include "core/quoted.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace kite::headless {

namespace {

// The words are views into `line`, so the script's text must outlive them. Counting '\r' as a
// blank lets a script with CRLF line ends parse: "tap 10 20\r" gives three words.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave `start` at the end of the line, which would otherwise add an empty
        // word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A finite decimal number. Touch coordinates are read as floats directly (not through a
// double), so a float written in its shortest form reads back to itself.
template <class T>
std::optional<T> readFinite(std::string_view word) {
    T v = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, v);
    // The whole word must be used up: "12x" stops at the x and fails. from_chars also reads "inf"
    // and "nan", hence the last test.
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Takes a leading minus; "1.5" fails because reading stops at the dot, and a number too big for
// int fails through `ec`.
std::optional<int> readInteger(std::string_view word) {
    int v = 0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

std::string wordCount(size_t n) {
    return std::to_string(n) + (n == 1 ? " word" : " words");
}

// Parses one non-empty line. Returns the error text (what was expected) when it fails.
class LineParser {
public:
    // `words` must hold at least one word. The command copies the coordinate space in force now,
    // while the reference lets a `coords` line change it for the lines that follow.
    LineParser(std::vector<std::string_view> words, int line, CoordSpace& space)
        : words_(std::move(words)), space_(space) {
        command_.line = line;
        command_.space = space;
    }

    // Empty when the line was a `coords` switch, which yields no command.
    std::optional<Command> parse(std::string& expected) {
        // There are three outcomes: a command; nothing with `expected` filled, which is an error;
        // or nothing with `expected` still empty, which is a `coords` line.
        const std::string_view name = words_[0];
        const size_t args = words_.size() - 1;
        if (name == "wait") return parseWait(args, expected);
        if (name == "down") return parsePoint(CommandKind::Down, args, expected);
        if (name == "move") return parsePoint(CommandKind::Move, args, expected);
        if (name == "up") return parsePoint(CommandKind::Up, args, expected);
        if (name == "cancel") return parsePoint(CommandKind::Cancel, args, expected);
        if (name == "tap") return parsePoint(CommandKind::Tap, args, expected);
        if (name == "path") return parsePath(args, expected);
        if (name == "coords") return parseCoords(args, expected);
        if (name == "back") return parseBare(CommandKind::Back, args, expected, kBackKey);
        if (name == "key") return parseKey(args, expected);
        if (name == "banner") return parseBanner(args, expected);
        if (name == "pause") return parseBare(CommandKind::Pause, args, expected);
        if (name == "resume") return parseBare(CommandKind::Resume, args, expected);
        if (name == "dump") return parseBare(CommandKind::Dump, args, expected);
        if (name == "shot") return parseShot(args, expected);
        expected = "unknown command " + quotedWord(name) +
                   "; expected one of wait, down, move, up, cancel, tap, path, coords, "
                   "back, key, banner, pause, resume, shot, dump";
        return std::nullopt;
    }

private:
    std::string name() const { return std::string(words_[0]); }

    // Lets a parse method report and leave in one return statement. The text must not be empty,
    // since parseScript recognises a failure by it.
    std::optional<Command> fail(std::string& expected, std::string text) {
        expected = std::move(text);
        return std::nullopt;
    }

    std::optional<Command> parseWait(size_t args, std::string& expected) {
        const std::string want = "wait expects S (seconds, a number from 0 to 86400)";
        if (args != 1) return fail(expected, want + ", got " + wordCount(args));
        const std::optional<double> s = readFinite<double>(words_[1]);
        if (!s || *s < 0.0 || *s > kLongestWaitSeconds)
            return fail(expected, want + ", got " + quotedWord(words_[1]));
        command_.kind = CommandKind::Wait;
        // Rounds to the nearest whole frame: at 60 frames a second 0.35 gives 21, and 0.005 gives
        // 0.3 and so no frame at all. The limit checked above keeps the count at 5184000 or less.
        command_.frames = std::lround(*s * kFramesPerSecond);
        return command_;
    }

    // Reads words_[first..] as x y pairs into the command's points; on failure `bad` says
    // which word, quoted, and why when it is a number.
    bool readPoints(size_t first, std::string& bad) {
        // An odd word at the end would be skipped silently, so the callers check the count of
        // words first.
        for (size_t i = first; i + 1 < words_.size(); i += 2) {
            Vec2 point;
            for (size_t k = 0; k < 2; ++k) {
                const std::optional<float> v = readFinite<float>(words_[i + k]);
                if (!v || std::fabs(*v) > kFarthestPoint) {
                    bad = quotedWord(words_[i + k]);
                    // `v` is set here only if the word was a number, so "abc" is just quoted while
                    // "200000" also gets the reason.
                    if (v) bad += ", farther than 100000 from the origin";
                    return false;
                }
                (k == 0 ? point.x : point.y) = *v;
            }
            command_.points.push_back(point);
        }
        return true;
    }

    std::optional<Command> parsePoint(CommandKind kind, size_t args, std::string& expected) {
        // Five commands share this method, so the message takes the name from the line itself.
        const std::string want = name() + " expects X Y (two numbers)";
        if (args != 2) return fail(expected, want + ", got " + wordCount(args));
        std::string bad;
        if (!readPoints(1, bad)) return fail(expected, want + ", got " + bad);
        command_.kind = kind;
        return command_;
    }

    std::optional<Command> parsePath(size_t args, std::string& expected) {
        const std::string want = "path expects X1 Y1 X2 Y2 ... (two or more points, an even count of numbers)";
        if (args < 4 || args % 2 != 0) return fail(expected, want + ", got " + wordCount(args));
        std::string bad;
        if (!readPoints(1, bad)) return fail(expected, want + ", got " + bad);
        command_.kind = CommandKind::Path;
        return command_;
    }

    std::optional<Command> parseCoords(size_t args, std::string& expected) {
        const std::string want = "coords expects layer or view";
        if (args != 1) return fail(expected, want + ", got " + wordCount(args));
        // Writes through to parseScript's variable, so the switch holds until the next `coords`
        // line.
        if (words_[1] == "layer") space_ = CoordSpace::Layer;
        else if (words_[1] == "view") space_ = CoordSpace::View;
        else return fail(expected, want + ", got " + quotedWord(words_[1]));
        // `expected` stays empty, which marks this as success without a command.
        return std::nullopt;
    }

    // `value` matters for `back`, which carries its key code; the other callers leave it at 0.
    std::optional<Command> parseBare(CommandKind kind, size_t args, std::string& expected,
                                     int value = 0) {
        if (args != 0) return fail(expected, name() + " expects nothing after it, got " + wordCount(args));
        command_.kind = kind;
        command_.value = value;
        return command_;
    }

    std::optional<Command> parseKey(size_t args, std::string& expected) {
        const std::string want = "key expects N (a whole number, the key code)";
        if (args != 1) return fail(expected, want + ", got " + wordCount(args));
        const std::optional<int> code = readInteger(words_[1]);
        if (!code) return fail(expected, want + ", got " + quotedWord(words_[1]));
        command_.kind = CommandKind::Key;
        command_.value = *code;
        return command_;
    }

    std::optional<Command> parseBanner(size_t args, std::string& expected) {
        const std::string want = "banner expects 0 or 1";
        if (args != 1) return fail(expected, want + ", got " + wordCount(args));
        // Compares the text rather than a number, so "01" and "1.0" are refused.
        if (words_[1] != "0" && words_[1] != "1")
            return fail(expected, want + ", got " + quotedWord(words_[1]));
        command_.kind = CommandKind::Banner;
        command_.value = words_[1] == "1" ? 1 : 0;
        return command_;
    }

    std::optional<Command> parseShot(size_t args, std::string& expected) {
        if (args != 1)
            return fail(expected, "shot expects FILE (one path, without spaces), got " + wordCount(args));
        command_.kind = CommandKind::Shot;
        // Copied, because the word is a view into the script's text and the command may outlive
        // it.
        command_.file = std::string(words_[1]);
        return command_;
    }

    std::vector<std::string_view> words_;
    CoordSpace& space_;
    Command command_;
};

} // namespace

// to_chars without a format gives the shortest text that reads back to the same float. That may be
// in exponent form, such as 1e+05 for 100000, which readFinite accepts.
std::string formatNumber(float v) {
    // Negative zero compares equal to zero, so this assignment drops its sign.
    if (v == 0.0f) v = 0.0f;   // no "-0"
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, result.ptr);
}

std::string formatWait(long frames) {
    char buf[48];
    // Close enough that round(S * 60) is `frames` with room to spare: "0.35", "0.0167".
    for (int decimals = 0; decimals <= 9; ++decimals) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(frames) / kFramesPerSecond);
        if (std::fabs(std::strtod(buf, nullptr) * kFramesPerSecond - static_cast<double>(frames)) <= 0.01) break;
    }
    return std::string("wait ") + buf;
}

// Writes the command without its coordinate space; formatScript adds the `coords` lines. The key
// code of `back` is left out too, as parsing puts it in again.
std::string formatCommand(const Command& c) {
    auto points = [&c](const char* name) {
        std::string line = name;
        for (Vec2 p : c.points) line += " " + formatNumber(p.x) + " " + formatNumber(p.y);
        return line;
    };
    switch (c.kind) {
    case CommandKind::Wait: return formatWait(c.frames);
    case CommandKind::Down: return points("down");
    case CommandKind::Move: return points("move");
    case CommandKind::Up: return points("up");
    case CommandKind::Cancel: return points("cancel");
    case CommandKind::Tap: return points("tap");
    case CommandKind::Path: return points("path");
    case CommandKind::Back: return "back";
    case CommandKind::Key: return "key " + std::to_string(c.value);
    case CommandKind::Banner: return c.value ? "banner 1" : "banner 0";
    case CommandKind::Pause: return "pause";
    case CommandKind::Resume: return "resume";
    case CommandKind::Shot: return "shot " + c.file;
    case CommandKind::Dump: return "dump";
    }
    // Reached only for a kind that no case above names.
    return "dump";
}

std::string formatScript(const std::vector<Command>& commands) {
    std::string text;
    // Must match the space parseScript starts in, or a script without a `coords` line would be
    // read back in the wrong one.
    CoordSpace space = CoordSpace::Layer;
    for (const Command& c : commands) {
        // Commands without points don't cause a switch: a view tap, a wait marked layer and
        // another view tap need just one "coords view" line.
        if (!c.points.empty() && c.space != space) {
            space = c.space;
            text += space == CoordSpace::View ? "coords view\n" : "coords layer\n";
        }
        text += formatCommand(c) + '\n';
    }
    return text;
}

std::string ScriptError::describe() const {
    return "line " + std::to_string(line) + ": " + expected;
}

ParsedScript parseScript(std::string_view text) {
    ParsedScript result;
    CoordSpace space = CoordSpace::Layer;
    int lineNumber = 0;
    size_t pos = 0;
    // `<=` with `pos = end + 1` handles a last line with or without a newline. After "wait 1\n"
    // one more empty line is read and skipped, then `pos` passes the size and the loop ends.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so an error names the line as an
        // editor shows it.
        ++lineNumber;

        // The cut comes before the split into words, so a '#' inside a word also starts a comment:
        // "shot a#b" becomes "shot a".
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> words = splitWords(line);
        if (words.empty()) continue;

        std::string expected;
        // A new parser is made for each line; `space` lives outside the loop and carries the
        // `coords` setting along.
        LineParser parser(std::move(words), lineNumber, space);
        std::optional<Command> command = parser.parse(expected);
        // Tests the text and not the missing command, because a good `coords` line yields no
        // command either.
        if (!expected.empty()) {
            // A failed parse hands back no commands, not even the good ones before the bad line.
            result.commands.clear();
            result.error = ScriptError{lineNumber, std::move(expected)};
            return result;
        }
        if (command) result.commands.push_back(std::move(*command));
    }
    return result;
}

} // namespace kite::headless
