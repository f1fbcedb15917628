// The `wedding` command line and the choice of the settings file's place.
#include "app/command_line.h"
#include "app/settings_location.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Checks how an argument list turns into options or one error text, and where the settings file
// goes. The parsing tests pass plain words to parseCommandLine, whose result carries both an error
// and the parsed line, so they check the error before they read the fields. The path test passes
// its folder values as arguments, so the real environment plays no part, while the temporary file
// tests work on the real file system and watch what is left when the object's scope ends. No state
// passes from one test to the next.
TEST(CommandLine, ReadsEveryOption) {
    const CommandLineResult r = parseCommandLine(
        {"--headless", "--script", "s.txt", "--trace", "t.txt", "--window", "1024x768",
         "--seed", "42", "--assets", "art", "--settings", "set.txt", "--verbose"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.line.headless);
    EXPECT_TRUE(r.line.verbose);
    EXPECT_EQ(r.line.script, "s.txt");
    EXPECT_EQ(r.line.trace, "t.txt");
    // Width comes first. The size is the default 768x1024 turned round, so a parser that swapped
    // the two numbers or ignored the option would fail here.
    EXPECT_EQ(r.line.window, (kite::Size{1024, 768}));
    EXPECT_EQ(r.line.seed, 42u);
    EXPECT_EQ(r.line.assets, "art");
    EXPECT_EQ(r.line.settings, "set.txt");
}

TEST(CommandLine, ReadsTheDrawingOptions) {
    const CommandLineResult headless = parseCommandLine(
        {"--headless", "--script", "s", "--draw-every-frame", "--record-draws", "d.draws"});
    ASSERT_EQ(headless.error, "");
    EXPECT_TRUE(headless.line.drawEveryFrame);
    EXPECT_EQ(headless.line.recordDraws, "d.draws");
    const CommandLineResult window = parseCommandLine({"--renderer", "software", "--frame-stats"});
    ASSERT_EQ(window.error, "");
    EXPECT_EQ(window.line.renderer, "software");
    EXPECT_TRUE(window.line.frameStats);
    // An empty renderer means that none was named on the command line, which keeps it apart from
    // an explicit gpu or software.
    EXPECT_EQ(parseCommandLine({}).line.renderer, "");
}

TEST(CommandLine, DefaultsToThePortraitWindow) {
    const CommandLineResult r = parseCommandLine({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.line.headless);
    EXPECT_FALSE(r.line.verbose);
    EXPECT_EQ(r.line.window, (kite::Size{768, 1024}));
    EXPECT_EQ(r.line.seed, 0u);
    EXPECT_TRUE(parseCommandLine({"--help"}).line.help);
    // --monkey stands in for --script here: --headless needs one of the two and refuses both
    // together.
    const CommandLineResult monkey = parseCommandLine({"--headless", "--monkey", "200000", "--seed", "9"});
    ASSERT_EQ(monkey.error, "");
    EXPECT_EQ(monkey.line.monkey, 200000);
    EXPECT_EQ(monkey.line.seed, 9u);
}

TEST(CommandLine, RejectsWhatItCannotUse) {
    // Texts are compared whole, so a change of wording must be made here too. Several rows sit on
    // a limit: 0x10 splits into 0 and 10, and 0 is below 1; 4294967296 is one more than 32 bits
    // can hold; 7a starts as a number but does not end as one. The hundred nines are cut to 40
    // characters, with the full length of 100 bytes added after the quotes.
    const struct { std::vector<std::string> args; std::string error; } cases[] = {
        {{"--fast"}, "unknown argument \"--fast\""},
        {{"script.txt"}, "unknown argument \"script.txt\""},
        {{"--headless"}, "--headless needs --script FILE or --monkey N"},
        {{"--monkey", "10"}, "--monkey needs --headless"},
        {{"--headless", "--monkey", "0"}, "--monkey expects N, a whole number of events from 1, got \"0\""},
        {{"--headless", "--monkey", "1e5"}, "--monkey expects N, a whole number of events from 1, got \"1e5\""},
        {{"--headless", "--monkey", "5", "--script", "s"}, "--monkey and --script do not go together"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--script", "s.txt"}, "--script needs --headless"},
        {{"--headless", "--script", "s", "--record", "r"}, "--record needs the window (no --headless)"},
        {{"--window", "768"}, "--window expects WxH, two whole numbers from 1 to 16384 (768x1024), got \"768\""},
        {{"--window", "0x10"}, "--window expects WxH, two whole numbers from 1 to 16384 (768x1024), got \"0x10\""},
        {{"--window", "20000x10"}, "--window expects WxH, two whole numbers from 1 to 16384 (768x1024), got \"20000x10\""},
        {{"--window", "10x-5"}, "--window expects WxH, two whole numbers from 1 to 16384 (768x1024), got \"10x-5\""},
        {{"--window", "x"}, "--window expects WxH, two whole numbers from 1 to 16384 (768x1024), got \"x\""},
        {{"--seed", "-1"}, "--seed expects a whole number from 0 to 4294967295, got \"-1\""},
        {{"--seed", "4294967296"}, "--seed expects a whole number from 0 to 4294967295, got \"4294967296\""},
        {{"--seed", "7a"}, "--seed expects a whole number from 0 to 4294967295, got \"7a\""},
        {{"--renderer", "vulkan"}, "--renderer expects gpu or software, got \"vulkan\""},
        {{"--headless", "--script", "s", "--renderer", "gpu"}, "--renderer needs the window (no --headless)"},
        {{"--draw-every-frame"}, "--draw-every-frame needs --headless"},
        {{"--record-draws", "d"}, "--record-draws needs --headless"},
        {{"--headless", "--script", "s", "--frame-stats"}, "--frame-stats needs the window (no --headless)"},
        // Words echoed back are escaped and cut: no escape sequence or bell reaches the terminal.
        {{"--\x1b]0;owned\x07"}, "unknown argument \"--\\x1b]0;owned\\x07\""},
        {{"--window", "\x1b[2J"}, "--window expects WxH, two whole numbers from 1 to 16384 (768x1024), got \"\\x1b[2J\""},
        {{"--seed", std::string(100, '9')},
         "--seed expects a whole number from 0 to 4294967295, got \"" + std::string(40, '9') + "\"... (100 bytes)"},
    };
    for (const auto& c : cases) EXPECT_EQ(parseCommandLine(c.args).error, c.error) << c.args[0];
}

TEST(SettingsLocation, DesktopPathFollowsXdgThenHome) {
    // The first folder counts when it is set, not empty and absolute; otherwise .config under an
    // absolute home is used. With neither, the path is empty.
    const struct { const char* xdg; const char* home; const char* path; } cases[] = {
        {"/x/conf", "/home/a", "/x/conf/wedding/settings"},
        {nullptr, "/home/a", "/home/a/.config/wedding/settings"},
        {"", "/home/a", "/home/a/.config/wedding/settings"},
        {"relative/conf", "/home/a", "/home/a/.config/wedding/settings"},
        {nullptr, nullptr, ""},
        {nullptr, "not-absolute", ""},
    };
    // A null C string must not be streamed, so unset values are replaced by a word in the failure
    // message.
    for (const auto& c : cases)
        EXPECT_EQ(desktopSettingsPath(c.xdg, c.home), c.path)
            << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
}

TEST(SettingsLocation, TemporaryFileGoesAwayWithItsFolder) {
    // Declared outside the block so that the folder's path can still be checked after the object
    // has gone.
    std::filesystem::path folder;
    {
        TemporarySettingsFile scratch;
        ASSERT_FALSE(scratch.path().empty());
        const std::filesystem::path file(scratch.path());
        folder = file.parent_path();
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_FALSE(std::filesystem::exists(file)) << "a run starts from no stored settings";
        // The unnamed stream closes at the end of this statement, so the folder holds a finished
        // file when scratch is destroyed. Removing an empty folder would not be enough.
        std::ofstream(file) << "AdScaleRatio=1\n";
        // Made while scratch is still alive, so two objects in one process must get different
        // paths.
        TemporarySettingsFile other;
        EXPECT_NE(other.path(), scratch.path());
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(SettingsLocation, TemporaryFolderGoesEvenWithNoFileDescriptorLeft) {
    std::filesystem::path folder;
    std::vector<int> held;
    {
        TemporarySettingsFile scratch;
        ASSERT_FALSE(scratch.path().empty());
        folder = std::filesystem::path(scratch.path()).parent_path();
        std::ofstream(scratch.path()) << "AdScaleRatio 1\n";
        // Takes descriptors until open fails, so the destructor of scratch has none free to list
        // or open the folder with. The numbers are kept in held to be given back later.
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) held.push_back(fd);
        // EMFILE is the limit of this process. Another error would mean that the wanted shortage
        // was not reached.
        ASSERT_EQ(errno, EMFILE);
    }
    // Closed after the block, not inside it, because scratch must be destroyed while the shortage
    // lasts.
    for (int fd : held) ::close(fd);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

} // namespace
