// The settings file: values survive a relaunch; a write replaces the file whole even when
// two writers race or one is killed half-way; an unreadable file is kept, a bad line is
// skipped; links are written through and things that are not files are refused.
#include "fixtures/loop_engine.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kite::testing {
namespace {

namespace fs = std::filesystem;

// Opened as binary so that line ends and zero bytes come back as they are in the file. A file that
// cannot be opened gives an empty string.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettingsFileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and the test's name keep runs side by side from sharing a folder.
        folder = fs::temp_directory_path() /
                 ("kite-settings-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers of an earlier run with the same process id would upset the tests that count
        // files.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The fixture's own clean-up comes before the folder is removed, the reverse of the order
        // in SetUp.
        EngineTest::TearDown();
        fs::remove_all(folder);
    }
    // A fresh engine whose settings live in `path`.
    void openStore(const fs::path& path) {
        // Cleared before the restart, so the lines found afterwards come from opening this store.
        logLines.clear();
        restart([&](EngineDesc& d) { d.settings = createFileSettingsStorage(path.string()); });
    }
    static void writeFile(const fs::path& path, const std::string& bytes) {
        fs::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the bytes are in
        // the file before the caller goes on.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Counts entries of any kind, so a temporary file left beside the settings shows up as a
    // second one.
    size_t entriesIn(const fs::path& dir) const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    fs::path folder;
};

TEST_F(SettingsFileTest, ValuesSurviveARelaunchInANewFolder) {
    // Neither "prefs" nor "nested" exists yet, so the storage has to create both.
    const fs::path path = folder / "prefs" / "nested" / "settings.txt";
    openStore(path);
    engine->settings().setBool("isAdLoaded", true);
    engine->settings().setFloat("AdScaleRatio", 0.75f);
    engine->settings().flush();

    // A second engine on the same path has nothing in memory and must get its values from the
    // file.
    openStore(path);
    EXPECT_TRUE(engine->settings().getBool("isAdLoaded"));
    EXPECT_FLOAT_EQ(engine->settings().getFloat("AdScaleRatio"), 0.75f);
    EXPECT_TRUE(logLines.empty());
    // The lines are sorted by key and not by time of setting: a capital A comes before a small i,
    // although isAdLoaded was set first.
    EXPECT_EQ(readText(path), "AdScaleRatio 0.75\nisAdLoaded true\n");
}

TEST_F(SettingsFileTest, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    const fs::path path = folder / "settings.txt";
    // The key "old" is not part of the write below, so finding it afterwards would mean the write
    // had merged instead of replaced.
    writeFile(path, "old 1\nisAdLoaded false\n");
    ::chmod(path.c_str(), 0600);
    auto storage = createFileSettingsStorage(path.string());
    ASSERT_TRUE(storage->write({{"isAdLoaded", "true"}}));

    EXPECT_EQ(entriesIn(folder), 1u);
    EXPECT_EQ(storage->read().values, (std::map<std::string, std::string>{{"isAdLoaded", "true"}}));
    // The mode was narrowed to 0600 before the write, so the new contents must not arrive with
    // wider default rights.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
        << "the file keeps its mode";
}

TEST_F(SettingsFileTest, AWriteTheReaderWouldRefuseIsNotMadeAndSaysWhy) {
    const fs::path path = folder / "settings";
    // A file just within the limit, which one more key takes over it.
    const std::string line = "filler " + std::string(kLargestSettingsFile - 16, 'x') + "\n";
    writeFile(path, line);
    openStore(path);
    engine->settings().setFloat("AdScaleRatio", 1.0f);
    engine->settings().flush();
    // The refusal must come before the old file is touched, as its content still has to be whole.
    EXPECT_EQ(readText(path), line);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("settings not written to " + path.string()), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find("over the 1048576 a settings file may hold"), std::string::npos) << logLines[0];

    openStore(path);
    // The streamed message is evaluated when the check fails, so logLines[0] is read just when
    // there is a line to read.
    EXPECT_TRUE(logLines.empty()) << "the file still reads: " << logLines[0];
    // The value was never saved, so after the reopening the fallback comes back.
    EXPECT_EQ(engine->settings().getFloat("AdScaleRatio", 0.5f), 0.5f);
}

TEST_F(SettingsFileTest, AnUnreadableFileIsKeptABadLineIsSkipped) {
    struct Case {
        const char* name;
        std::optional<std::string> bytes;   // nothing: no file
        const char* logged;                 // the one log line holds this; null: no line
        bool adLoaded;
        bool keptAfterFlush;                // the file's bytes are untouched by a flush
    };
    // The length is given because the bytes include a zero, at which a string built from the
    // literal alone would stop.
    const std::string binary("\x89PNG\r\n\x1a\n\x00\x01", 10);
    const Case cases[] = {
        {"missing", std::nullopt, nullptr, false, false},
        {"empty", std::string{}, nullptr, false, false},
        {"good", std::string("isAdLoaded true\r\n\nAdScaleRatio 0.5\n"), nullptr, true, false},
        {"binary", binary, "unreadable (not a settings file)", false, true},
        {"no line reads", std::string("isAdLoaded\n\x01\x02\n"), "unreadable (not a settings file)", false, true},
        {"too large", std::string(kLargestSettingsFile + 1, 'a'), "unreadable (larger than the limit)", false, true},
        {"half good", std::string("isAdLoaded true\n garbage\nAdScaleRatio 2\nnovalue\n"),
         "line 2, 4 unreadable and skipped", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, so a file from one cannot be read by the next.
        const fs::path path = folder / c.name / "settings.txt";
        if (c.bytes) writeFile(path, *c.bytes);
        openStore(path);
        EXPECT_EQ(engine->settings().getBool("isAdLoaded"), c.adLoaded);
        ASSERT_EQ(logLines.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(logLines[0].find(path.string()), std::string::npos) << logLines[0];
            EXPECT_NE(logLines[0].find(c.logged), std::string::npos) << logLines[0];
        }
        // A changed value gives the flush something to write. Without it an untouched file would
        // prove nothing.
        engine->settings().setBool("Sound", true);
        engine->settings().flush();
        EXPECT_EQ(logLines.size(), c.logged ? 1u : 0u) << "a kept file costs no line at a flush";
        if (c.keptAfterFlush) {
            EXPECT_EQ(readText(path), *c.bytes);
        } else {
            // For a file that may be replaced, the new key must be stored and the old ones kept.
            // Reopening logs nothing, so in "half good" the bad lines are gone from the rewritten
            // file.
            openStore(path);
            EXPECT_TRUE(engine->settings().getBool("Sound"));
            EXPECT_EQ(engine->settings().getBool("isAdLoaded"), c.adLoaded) << "the other keys stay";
            EXPECT_TRUE(logLines.empty());
        }
    }
}

TEST_F(SettingsFileTest, ALinkIsWrittenThroughToItsTarget) {
    const fs::path real = folder / "real" / "settings";
    writeFile(real, "isAdLoaded true\n");
    fs::create_directories(folder / "links");
    fs::create_symlink(real, folder / "links" / "second");
    // Two links in a row, first to second to the real file, so following just one of them would
    // replace the second link with a file.
    fs::create_symlink(folder / "links" / "second", folder / "links" / "first");
    auto storage = createFileSettingsStorage((folder / "links" / "first").string());
    EXPECT_EQ(storage->read().values.at("isAdLoaded"), "true");
    ASSERT_TRUE(storage->write({{"isAdLoaded", "false"}}));
    EXPECT_TRUE(fs::is_symlink(folder / "links" / "first"));
    EXPECT_TRUE(fs::is_symlink(folder / "links" / "second"));
    EXPECT_EQ(readText(real), "isAdLoaded false\n");
    // One entry in the target's folder means that no temporary file stayed behind next to the real
    // one.
    EXPECT_EQ(entriesIn(folder / "real"), 1u);

    // A link whose target is not there yet, given relative to the link's folder.
    fs::create_symlink("../real/later", folder / "links" / "dangling");
    ASSERT_TRUE(createFileSettingsStorage((folder / "links" / "dangling").string())->write({{"a", "b"}}));
    EXPECT_TRUE(fs::is_symlink(folder / "links" / "dangling"));
    EXPECT_EQ(readText(folder / "real" / "later"), "a b\n");
}

TEST_F(SettingsFileTest, WhatIsNotARegularFileIsRefusedAndLeftAlone) {
    const fs::path fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(folder / "dir");
    for (const fs::path& path : {fs::path("/dev/zero"), fs::path("/dev/null"), fifo, folder / "dir"}) {
        SCOPED_TRACE(path.string());
        openStore(path);   // a pipe must not block, /dev/zero must not be read for ever
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find("not a regular file"), std::string::npos) << logLines[0];
        // Opening has already logged the refusal, so the flush must not add a second line.
        engine->settings().flush();
        EXPECT_EQ(logLines.size(), 1u);
        EXPECT_FALSE(createFileSettingsStorage(path.string())->write({{"a", "b"}}));
    }
    // Replacing by renaming a new file over the path would have turned the pipe into a regular
    // file, so the types are checked once more at the end.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
}

// Two texts a writer alternates between, long enough that a write takes several blocks.
std::map<std::string, std::string> version(char which) {
    std::map<std::string, std::string> values;
    const int keys = which == 'a' ? 400 : 900;
    for (int i = 0; i < keys; ++i) values["key" + std::to_string(i)] = std::string(1, which) + std::to_string(i);
    return values;
}

// A child process that writes `path` over and over, alternating the two versions
// (starting with `first`); it ends after `writes` writes.
pid_t startWriter(const fs::path& path, char first, int writes) {
    const pid_t pid = ::fork();
    // The parent returns here with the child's id. What follows runs in the child, which leaves
    // through _exit so that it neither returns into the test nor runs the clean-up it inherited
    // from the parent.
    if (pid != 0) return pid;
    auto storage = createFileSettingsStorage(path.string());
    // Even turns write the version named by first, odd turns the other. With 'b', turn 0 compares
    // true with false and writes b, turn 1 compares false with false and writes a.
    for (int i = 0; i < writes; ++i) storage->write(version(((i % 2) == 0) == (first == 'a') ? 'a' : 'b'));
    ::_exit(0);
}

// The file holds one version whole, or at worst nothing yet.
void expectOneWholeVersion(const fs::path& path) {
    // A new storage object for each check, so the answer comes from the file and not from anything
    // kept by an earlier one.
    const StoredSettings stored = createFileSettingsStorage(path.string())->read();
    // A failed assertion leaves this helper but not the test that called it, which is why the
    // callers look at HasFailure() afterwards.
    ASSERT_EQ(stored.state, StoredSettings::State::Read);
    EXPECT_TRUE(stored.skippedLines.empty());
    EXPECT_TRUE(stored.values == version('a') || stored.values == version('b'))
        << stored.values.size() << " keys";
}

TEST_F(SettingsFileTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
    const fs::path path = folder / "settings";
    // Gives even the first round a whole file to fall back on, should its writer be killed before
    // it finishes a write.
    ASSERT_TRUE(createFileSettingsStorage(path.string())->write(version('a')));
    // The fixed seed repeats the same series of waits in each run, though where the writer is when
    // the signal comes still varies.
    std::mt19937 random(20261224);
    for (int round = 0; round < 150; ++round) {
        // The starting version changes from round to round. A thousand writes are meant to outlast
        // the wait of at most 3 ms, so that the signal lands in the middle of the work.
        const pid_t writer = startWriter(path, round % 2 ? 'a' : 'b', 1000);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        SCOPED_TRACE(round);
        // The writer has been waited for by now, so the file is judged with no one writing to it.
        expectOneWholeVersion(path);
        if (::testing::Test::HasFailure()) break;
    }
    // A killed writer's temporary file is swept by the next write.
    ASSERT_TRUE(createFileSettingsStorage(path.string())->write(version('b')));
    // Up to 150 killed writers may have left something behind; one entry shows that a single
    // completed write cleared it up.
    EXPECT_EQ(entriesIn(folder), 1u);
}

TEST_F(SettingsFileTest, TwoWritersAtOnceAlwaysLeaveOneWritersWholeVersion) {
    const fs::path path = folder / "settings";
    // Written before the children start, so the reading loop finds a version from its first pass
    // on.
    ASSERT_TRUE(createFileSettingsStorage(path.string())->write(version('a')));
    // The two start with different versions, so they compete with different contents and a mixture
    // would be noticed.
    const pid_t one = startWriter(path, 'a', 300);
    const pid_t two = startWriter(path, 'b', 300);
    for (int i = 0; i < 300; ++i) {
        // Reads while both children are writing, so a moment in which the file is missing or half
        // written would fail here.
        expectOneWholeVersion(path);
        if (::testing::Test::HasFailure()) break;
    }
    // Both children are waited for before the last checks, since a write still going on could have
    // its temporary file in the folder.
    int status = 0;
    ::waitpid(one, &status, 0);
    ::waitpid(two, &status, 0);
    expectOneWholeVersion(path);
    EXPECT_EQ(entriesIn(folder), 1u);
}

} // namespace
} // namespace kite::testing
