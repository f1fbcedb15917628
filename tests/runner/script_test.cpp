// The script parser: good lines become the commands they name, bad lines stop the parse
// with an error that names the line and what it should have held.
#include "headless/script.h"

#include <gtest/gtest.h>

namespace kite::headless {
namespace {

// Runs script text through parseScript, and back through formatScript, to fix the script language
// from both sides. A parse gives either commands or an error, and a failed one leaves the command
// list empty. Coordinate mode is state inside the parse: a coords line yields no command but marks
// the space of those after it, and the formatter has to write such lines back from that mark.
// Error messages are compared in full, so changing their wording means changing the tables here.
TEST(ScriptParse, GoodLinesBecomeCommands) {
    // These 22 lines give 18 commands, since the comment, the blank line and the two coords lines
    // produce none. Indexes into the commands therefore drift away from line numbers. The stray
    // tab, the carriage return and the missing final newline are there to be tolerated.
    const ParsedScript parsed = parseScript(
        "# a comment line\n"
        "\n"
        "wait 1.5\n"
        "wait 0.01   # rounds to one frame\n"
        "tap 384 512\n"
        "down 1 2\n"
        "move -3.5 4e1\n"
        "up 5 6\n"
        "cancel 7 8\n"
        "path 0 0 10 10 20 20\n"
        "coords view\n"
        "\ttap 9 9\r\n"
        "coords layer\n"
        "tap 9 9\n"
        "back\n"
        "key 82\n"
        "banner 1\n"
        "banner 0\n"
        "pause\n"
        "resume\n"
        "shot out/frame.png\n"
        "dump");
    ASSERT_FALSE(parsed.error) << parsed.error->describe();
    const std::vector<Command>& c = parsed.commands;
    ASSERT_EQ(c.size(), 18u);

    EXPECT_EQ(c[0].kind, CommandKind::Wait);
    // Waits are stored as frames: 1.5 s at 60 a second is 90, and the 0.01 s on the next line is
    // 0.6 of a frame, rounded up to 1.
    EXPECT_EQ(c[0].frames, 90);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].frames, 1);

    EXPECT_EQ(c[2].kind, CommandKind::Tap);
    ASSERT_EQ(c[2].points.size(), 1u);
    EXPECT_EQ(c[2].points[0], (Vec2{384, 512}));
    // Layer is the space in force before any coords line.
    EXPECT_EQ(c[2].space, CoordSpace::Layer);

    EXPECT_EQ(c[3].kind, CommandKind::Down);
    EXPECT_EQ(c[4].kind, CommandKind::Move);
    EXPECT_EQ(c[4].points[0], (Vec2{-3.5f, 40.0f}));
    EXPECT_EQ(c[5].kind, CommandKind::Up);
    EXPECT_EQ(c[6].kind, CommandKind::Cancel);

    EXPECT_EQ(c[7].kind, CommandKind::Path);
    EXPECT_EQ(c[7].points, (std::vector<Vec2>{{0, 0}, {10, 10}, {20, 20}}));

    // The coords line before it left no entry of its own, only its effect on this tap.
    EXPECT_EQ(c[8].space, CoordSpace::View);
    EXPECT_EQ(c[8].line, 12);
    EXPECT_EQ(c[9].space, CoordSpace::Layer);

    EXPECT_EQ(c[10].kind, CommandKind::Back);
    // back takes no word in the script, yet its command carries a number in the same field that
    // key uses for its code.
    EXPECT_EQ(c[10].value, 6);
    EXPECT_EQ(c[11].kind, CommandKind::Key);
    EXPECT_EQ(c[11].value, 82);
    EXPECT_EQ(c[12].kind, CommandKind::Banner);
    EXPECT_EQ(c[12].value, 1);
    EXPECT_EQ(c[13].value, 0);
    EXPECT_EQ(c[14].kind, CommandKind::Pause);
    EXPECT_EQ(c[15].kind, CommandKind::Resume);
    EXPECT_EQ(c[16].kind, CommandKind::Shot);
    EXPECT_EQ(c[16].file, "out/frame.png");
    EXPECT_EQ(c[17].kind, CommandKind::Dump);
}

TEST(ScriptParse, EmptyScriptHasNoCommands) {
    // An empty command list alone does not tell an empty script from a bad one; the absent error
    // does.
    for (const char* text : {"", "\n\n", "# only a comment\n   \n"}) {
        const ParsedScript parsed = parseScript(text);
        EXPECT_FALSE(parsed.error) << text;
        EXPECT_TRUE(parsed.commands.empty()) << text;
    }
}

struct BadLine {
    const char* line;
    const char* expected;   // the whole message for the line when it is line 2
};

TEST(ScriptParse, BadLinesNameTheLineAndWhatWasExpected) {
    // The number of words is checked before their values: "path 1 2 3" is reported by count, while
    // "path 1 2 3 y" has an even count and is reported by its bad word. Command names are case
    // sensitive. nan and inf are refused though many number readers accept them, and coordinates
    // stop at 100000, so -100001 is one too far. Quoted words are escaped byte by byte: control
    // and non-ASCII bytes become \x and two hex digits, while quotes and backslashes gain a
    // backslash.
    const BadLine cases[] = {
        {"jump 1 2", "line 2: unknown command \"jump\"; expected one of wait, down, move, up, "
                     "cancel, tap, path, coords, back, key, banner, pause, resume, shot, dump"},
        {"Tap 1 2", "line 2: unknown command \"Tap\"; expected one of wait, down, move, up, "
                    "cancel, tap, path, coords, back, key, banner, pause, resume, shot, dump"},
        {"wait", "line 2: wait expects S (seconds, a number from 0 to 86400), got 0 words"},
        {"wait 1 2", "line 2: wait expects S (seconds, a number from 0 to 86400), got 2 words"},
        {"wait soon", "line 2: wait expects S (seconds, a number from 0 to 86400), got \"soon\""},
        {"wait -1", "line 2: wait expects S (seconds, a number from 0 to 86400), got \"-1\""},
        {"wait 1e9", "line 2: wait expects S (seconds, a number from 0 to 86400), got \"1e9\""},
        {"wait nan", "line 2: wait expects S (seconds, a number from 0 to 86400), got \"nan\""},
        {"tap 1", "line 2: tap expects X Y (two numbers), got 1 word"},
        {"tap 1 2 3", "line 2: tap expects X Y (two numbers), got 3 words"},
        {"down x 2", "line 2: down expects X Y (two numbers), got \"x\""},
        {"move 1 2px", "line 2: move expects X Y (two numbers), got \"2px\""},
        {"up inf 0", "line 2: up expects X Y (two numbers), got \"inf\""},
        {"move 1e12 1e12", "line 2: move expects X Y (two numbers), got \"1e12\", farther than 100000 from the origin"},
        {"tap 5 -100001", "line 2: tap expects X Y (two numbers), got \"-100001\", farther than 100000 from the origin"},
        {"path 0 0 1 1 3e5 0", "line 2: path expects X1 Y1 X2 Y2 ... (two or more points, an even count "
                               "of numbers), got \"3e5\", farther than 100000 from the origin"},
        {"wait \x1b[2J\x07", "line 2: wait expects S (seconds, a number from 0 to 86400), got \"\\x1b[2J\\x07\""},
        {"key \"a\\b\"", "line 2: key expects N (a whole number, the key code), got \"\\\"a\\\\b\\\"\""},
        {"coords \xc3\xa9", "line 2: coords expects layer or view, got \"\\xc3\\xa9\""},
        {"cancel", "line 2: cancel expects X Y (two numbers), got 0 words"},
        {"path 1 2 3", "line 2: path expects X1 Y1 X2 Y2 ... (two or more points, an even "
                       "count of numbers), got 3 words"},
        {"path 1 2", "line 2: path expects X1 Y1 X2 Y2 ... (two or more points, an even "
                     "count of numbers), got 2 words"},
        {"path 1 2 3 y", "line 2: path expects X1 Y1 X2 Y2 ... (two or more points, an even "
                         "count of numbers), got \"y\""},
        {"coords", "line 2: coords expects layer or view, got 0 words"},
        {"coords world", "line 2: coords expects layer or view, got \"world\""},
        {"back 1", "line 2: back expects nothing after it, got 1 word"},
        {"pause now", "line 2: pause expects nothing after it, got 1 word"},
        {"resume 1 2", "line 2: resume expects nothing after it, got 2 words"},
        {"dump all", "line 2: dump expects nothing after it, got 1 word"},
        {"key", "line 2: key expects N (a whole number, the key code), got 0 words"},
        {"key 6.5", "line 2: key expects N (a whole number, the key code), got \"6.5\""},
        {"key 99999999999", "line 2: key expects N (a whole number, the key code), got \"99999999999\""},
        {"banner", "line 2: banner expects 0 or 1, got 0 words"},
        {"banner 2", "line 2: banner expects 0 or 1, got \"2\""},
        {"banner yes", "line 2: banner expects 0 or 1, got \"yes\""},
        {"banner 1 0", "line 2: banner expects 0 or 1, got 2 words"},
        {"shot", "line 2: shot expects FILE (one path, without spaces), got 0 words"},
        {"shot my frame.png", "line 2: shot expects FILE (one path, without spaces), got 2 words"},
    };
    for (const BadLine& c : cases) {
        const ParsedScript parsed = parseScript(std::string("wait 1\n") + c.line + "\ntap 1 1\n");
        // Fatal, because the next lines dereference the error.
        ASSERT_TRUE(parsed.error) << c.line;
        EXPECT_EQ(parsed.error->line, 2) << c.line;
        EXPECT_EQ(parsed.error->describe(), c.expected);
        EXPECT_TRUE(parsed.commands.empty()) << "nothing may run past a bad line: " << c.line;
    }
}

TEST(ScriptParse, AHugeBadWordIsCutInTheMessage) {
    // The message keeps the first 40 characters and gives the full length, so a huge word cannot
    // flood the output.
    const std::string word(5'000'000, 'x');
    const ParsedScript parsed = parseScript("tap 1 " + word + "\n");
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->describe(), "line 1: tap expects X Y (two numbers), got \"" + std::string(40, 'x') +
                                            "\"... (5000000 bytes)");
}

TEST(ScriptFormat, EveryCommandReadsBackAsItself) {
    // The text must already be in the formatter's own spelling, or the comparison fails although
    // the meaning is the same: single spaces, exponents such as 3e-05 and 1e+05, and a coords line
    // only where the space changes. It also touches accepted limits: 1e+05 is the farthest
    // coordinate, 0 and 86400 the shortest and longest waits.
    const std::string text =
        "wait 0.35\ntap 384 512.5\npath 0.1 -2.5 3e-05 1e+05 7 8\ncoords view\ndown 1 2\nmove 3 4\n"
        "up 5 6\ncancel 7 8\nback\nkey 82\nbanner 1\nbanner 0\npause\nresume\nshot /tmp/a.png\ndump\n"
        "coords layer\ntap 1 1\nwait 0\nwait 86400\n";
    const ParsedScript parsed = parseScript(text);
    ASSERT_FALSE(parsed.error) << parsed.error->describe();
    // Waits are kept as frames, so the seconds have to be worked back from them: 0.35 s is 21
    // frames, and 21 / 60 gives 0.35 again.
    const std::string formatted = formatScript(parsed.commands);
    EXPECT_EQ(formatted, text);
    const ParsedScript again = parseScript(formatted);
    // Fatal, since the loop indexes both lists by the first one's size.
    ASSERT_EQ(again.commands.size(), parsed.commands.size());
    for (size_t i = 0; i < parsed.commands.size(); ++i) {
        const Command &a = parsed.commands[i], &b = again.commands[i];
        EXPECT_EQ(formatCommand(a), formatCommand(b));
        EXPECT_EQ(a.space, b.space) << i;
        EXPECT_EQ(a.frames, b.frames) << i;
    }
}

TEST(ScriptParse, LineNumbersCountBlankAndCommentLines) {
    const ParsedScript parsed = parseScript("# set-up\n\nwait 1\r\n\n  # later\nwait x\n");
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, 6);
}

TEST(ScriptParse, WaitRoundsToWholeFrames) {
    // Rounding goes to the nearest frame: 0.008 s is 0.48 of a frame and becomes 0, 0.009 s is
    // 0.54 and becomes 1. 2.3 has no exact binary form, so cutting off the fraction instead could
    // lose a frame from 138. A wait of 0 still yields a command.
    const struct { const char* seconds; long frames; } cases[] = {
        {"0", 0}, {"1", 60}, {"0.5", 30}, {"1.5", 90}, {"0.008", 0}, {"0.009", 1},
        {"2.3", 138}, {"86400", 86400L * 60},
    };
    for (const auto& c : cases) {
        const ParsedScript parsed = parseScript(std::string("wait ") + c.seconds);
        ASSERT_FALSE(parsed.error) << c.seconds;
        EXPECT_EQ(parsed.commands.at(0).frames, c.frames) << c.seconds;
    }
}

} // namespace
} // namespace kite::headless
