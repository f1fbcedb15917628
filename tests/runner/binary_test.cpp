// The `wedding` executable in headless mode: a bad script or command line exits 2 with one
// message and runs nothing; a good script exits 0 and writes its trace file; --levels lists
// the level table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each test works in a folder named after itself and the process id, so tests running side by side
// do not share files. The out_ and err_ texts are those of the latest run() and are overwritten by
// the next.
class WeddingBinary : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("wedding_binary_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string file(const std::string& name, const std::string& content) const {
        const std::filesystem::path p = dir_ / name;
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // file before the executable starts.
        std::ofstream(p) << content;
        return p.string();
    }
    // A file that does not exist reads as an empty string, so a comparison with "" holds for a
    // missing file as well as an empty one.
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs the executable with `args` (after the shell words `before`); its stderr lands in
    // err_, stdout in out_.
    int run(const std::string& args, const std::string& before = "") {
        const std::filesystem::path err = dir_ / "stderr.txt", out = dir_ / "stdout.txt";
        // The line goes through the shell, so callers must quote the paths in args themselves. The
        // before text comes directly ahead of the executable and can be a variable setting or a
        // whole command ending in a semicolon. Input comes from /dev/null, so a run cannot wait
        // for typing.
        const std::string command = before + "'" + WEDDING_BINARY + "' " + args + " >'" +
                                    out.string() + "' 2>'" + err.string() + "' </dev/null";
        const int status = std::system(command.c_str());
        err_ = read(err);
        out_ = read(out);
        // Gives -1 when the shell itself did not exit normally, a value no exit status can equal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path dir_;
    std::string err_, out_;
};

TEST_F(WeddingBinary, BadScriptExitsTwoNamingTheLine) {
    const std::string script = file("bad.txt", "wait 0.1\nshot " + (dir_ / "frame.png").string() +
                                                   "\ntap 10\n");
    const std::string trace = (dir_ / "trace.txt").string();
    EXPECT_EQ(run("--headless --script '" + script + "' --trace '" + trace + "'"), 2);
    EXPECT_EQ(err_, "wedding: \"" + script + "\": line 3: tap expects X Y (two numbers), got 1 word\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "frame.png")) << "nothing runs before a bad line";
    EXPECT_EQ(read(trace), "");
}

TEST_F(WeddingBinary, UnreadableScriptOrBadArgumentsExitTwo) {
    EXPECT_EQ(run("--headless --script '" + (dir_ / "none.txt").string() + "'"), 2);
    EXPECT_NE(err_.find("cannot read the script"), std::string::npos) << err_;
    EXPECT_EQ(run("--headless --window 12"), 2);
    EXPECT_NE(err_.find("--window expects WxH"), std::string::npos) << err_;
    EXPECT_NE(err_.find("usage: wedding"), std::string::npos) << err_;
}

TEST_F(WeddingBinary, PathsInMessagesAreEscapedAndCut) {
    // Holds a bell and an escape sequence that would clear a terminal. The message must show both
    // control bytes as \x07 and \x1b, with the printable characters after them unchanged.
    const std::string bell = (dir_ / "a\x07\x1b[2Jb").string();
    EXPECT_EQ(run("--headless --script '" + bell + "'"), 2);
    EXPECT_EQ(err_, "wedding: cannot read the script \"" + dir_.string() + "/a\\x07\\x1b[2Jb\": missing\n");
    // The slash and 5000 letters make the 5001 bytes named in the message, while the whole message
    // must stay under 300.
    const std::string longPath = "/" + std::string(5000, 'p');
    EXPECT_EQ(run("--headless --script " + longPath), 2);
    EXPECT_NE(err_.find("\"... (5001 bytes): "), std::string::npos) << err_.substr(0, 300);
    EXPECT_LT(err_.size(), 300u);
}

TEST_F(WeddingBinary, AScriptThatIsNotAFileExitsTwo) {
    // /dev/zero never reaches an end, so reading it whole would never finish; the kind of file has
    // to be checked before its content is read.
    for (const std::string& path : {dir_.string(), std::string("/dev/zero")}) {
        EXPECT_EQ(run("--headless --script '" + path + "'"), 2) << path;
        EXPECT_EQ(err_, "wedding: cannot read the script \"" + path + "\": not a regular file\n");
    }
}

TEST_F(WeddingBinary, AShotOrATraceThatCannotBeWrittenWholeFailsTheRun) {
    // On Linux, writes to /dev/full fail as if the disk were full. These failures come up while
    // the game runs, so the status is 1, not the 2 of a bad script or command line.
    const std::string shot = file("shot.txt", "wait 0.1\nshot /dev/full\n");
    EXPECT_EQ(run("--headless --script '" + shot + "'"), 1);
    EXPECT_NE(err_.find("line 2: shot could not write \"/dev/full\""), std::string::npos) << err_;

    const std::string traced = file("traced.txt", "wait 0.5\ndump\n");
    EXPECT_EQ(run("--headless --script '" + traced + "' --trace /dev/full"), 1);
    EXPECT_NE(err_.find("wedding: cannot write the trace \"/dev/full\": it is cut short\n"), std::string::npos)
        << err_;
    EXPECT_EQ(run("--headless --script '" + traced + "' --trace '" + (dir_ / "t").string() +
                  "' --draw-every-frame --record-draws /dev/full"), 1);
    EXPECT_NE(err_.find("wedding: cannot write the draw list \"/dev/full\": it is cut short\n"), std::string::npos)
        << err_;
    // Built by hand because run() sends standard output to a file. With no --trace the trace goes
    // to standard output, so a full device there must fail the run too.
    const std::string toFullDisk = std::string("'") + WEDDING_BINARY + "' --headless --script '" + traced +
                                   "' >/dev/full 2>/dev/null";
    const int status = std::system(toFullDisk.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

// Runs with TMPDIR pointing at a folder of the test's own, to see what a run leaves there.
class WeddingTemporaryFolder : public WeddingBinary {
protected:
    void SetUp() override {
        // The base comes first, since tmp_ lies inside the folder it creates. Its TearDown then
        // removes both.
        WeddingBinary::SetUp();
        tmp_ = dir_ / "tmp";
        std::filesystem::create_directories(tmp_);
    }
    size_t leftInTmp() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(tmp_),
                                                 std::filesystem::directory_iterator()));
    }
    // The trailing space lets this stand directly before a command, so the setting holds for that
    // command alone.
    std::string env() const { return "TMPDIR='" + tmp_.string() + "' "; }
    // The settings file of the first run's temporary folder, once there is one.
    std::filesystem::path firstSettingsFile() const {
        // Takes whichever entry comes first, so it is only meaningful while at most one run's
        // folder is there. With no entry it returns a path that does not exist, and callers can
        // simply poll with exists().
        for (const auto& entry : std::filesystem::directory_iterator(tmp_)) return entry.path() / "settings";
        return tmp_ / "none";
    }
    std::filesystem::path tmp_;
};

TEST_F(WeddingTemporaryFolder, NamedSettingsMakeNoTemporaryFolderAndALinkStays) {
    const std::string script = file("s.txt", "wait 0.1\n");
    const std::filesystem::path target = dir_ / "real-settings";
    // The target does not exist yet, so the run has to create it through the link. Replacing the
    // link with a plain file would fail the is_symlink check below.
    std::filesystem::create_symlink(target, dir_ / "link");
    const std::string command = std::string("'") + WEDDING_BINARY + "' --headless --script '" + script +
                                "' --settings '" + (dir_ / "link").string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system((env() + command).c_str()), 0);
    EXPECT_EQ(leftInTmp(), 0u);
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link"));
    EXPECT_NE(read(target).find("AdScaleRatio 1"), std::string::npos);
}

TEST_F(WeddingTemporaryFolder, AnInterruptedRunRemovesItsTemporarySettings) {
    // Long enough that the script is still playing when the signal arrives.
    const std::string script = file("long.txt", "wait 86400\n");
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU, SIGXFSZ,
                    SIGVTALRM, SIGPROF}) {
        SCOPED_TRACE(sig);
        // Forks and executes directly so that child is the game's own process id; with std::system
        // the signal would go to a shell. If execl fails, _exit ends the child at once, without
        // running the test program's exit handlers.
        const pid_t child = ::fork();
        if (child == 0) {
            const rlimit noCore{0, 0};   // some of these signals would leave a core file
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::setenv("TMPDIR", tmp_.c_str(), 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execl(WEDDING_BINARY, WEDDING_BINARY, "--headless", "--script", script.c_str(), nullptr);
            ::_exit(127);
        }
        // Once the settings file is there, the game is running.
        for (int i = 0; i < 1000 && !std::filesystem::exists(firstSettingsFile()); ++i) ::usleep(10000);
        // The loop above polls up to 1000 times, 10 ms apart, so a run that never starts fails
        // here after about ten seconds.
        ASSERT_TRUE(std::filesystem::exists(firstSettingsFile()));
        ::kill(child, sig);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The process must die of the signal itself. Cleaning up and then exiting with a status
        // would not pass, as the parent could not tell that it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        // The next round relies on this too: a leftover folder could be taken for the new child's,
        // and the signal sent too early.
        EXPECT_EQ(leftInTmp(), 0u);
    }
}

// Out of memory (a game screen of 16384x16384 pixels needs a 1 GiB frame, more than the
// address space allowed) and out of threads: a message and status 1, the folder removed.
TEST_F(WeddingTemporaryFolder, OutOfMemoryIsSaidAndLeavesNoSettingsBehind) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any such limit";
#endif
#if defined(WEDDING_BINARY_EMULATED)
    GTEST_SKIP() << "qemu-user needs more address space for itself than these limits leave it";
#endif
    const std::string script = file("shot.txt", "wait 0.1\nshot " + (dir_ / "big.png").string() + "\n");
    // The frame takes 16384 x 16384 x 4 bytes, or 1048576 KB, above the 800000 KB of the first
    // case. For the second only the start of the message is fixed, not the reason that follows.
    const struct { const char* name; int kilobytes; const char* said; } cases[] = {
        {"memory", 800000, "wedding: cannot go on: out of memory\n"},
        {"threads", 50000, "wedding: cannot go on: "},
    };
    for (const auto& c : cases) {
        // The limit is set in the shell that std::system starts, so it binds the executable but
        // not the test program.
        EXPECT_EQ(run("--headless --window 16384x16384 --script '" + script + "'",
                      "ulimit -v " + std::to_string(c.kilobytes) + "; " + env()), 1) << c.name << ": " << err_;
        EXPECT_NE(err_.find(c.said), std::string::npos) << c.name << ": " << err_;
        // The C++ library prints this when an exception goes uncaught, so its absence shows that
        // the failure was handled.
        EXPECT_EQ(err_.find("terminate called"), std::string::npos) << c.name << ": " << err_;
        EXPECT_EQ(leftInTmp(), 0u) << c.name;
    }
}

TEST_F(WeddingBinary, GoodScriptExitsZeroWithItsTrace) {
    const std::string script = file("good.txt", "# the title screen settles\nwait 0.5\ndump\n");
    EXPECT_EQ(run("--headless --script '" + script + "'"), 0) << err_;
    EXPECT_NE(out_.find(" node Scene "), std::string::npos) << "the trace goes to standard output:\n" << out_;
}

// The level list the scripts read: one "number card next" line a level, numbered from 1 in
// order, each next a listed level.
TEST_F(WeddingBinary, LevelsListsTheLevelTableForTheScripts) {
    ASSERT_EQ(run("--levels"), 0);
    EXPECT_EQ(err_, "");
    std::istringstream lines(out_);
    std::string line;
    std::vector<int> nexts;
    int count = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        int number = 0, next = 0;
        std::string card, more;
        ASSERT_TRUE(words >> number >> card >> next) << line;
        // A fourth word on the line is an error: reading one more must fail.
        EXPECT_FALSE(words >> more) << line;
        // Counts the line and checks its number in one step, so a gap, a repeat or a wrong order
        // fails.
        EXPECT_EQ(number, ++count) << line;
        EXPECT_EQ(card.substr(card.size() - 4), ".png") << line;
        nexts.push_back(next);
    }
    // A fixed number, to be changed here when the level table grows or shrinks.
    EXPECT_EQ(count, 11);
    // Checked after the loop because a level may name a later one, and the highest valid number is
    // known only once all lines are read.
    for (int next : nexts) EXPECT_TRUE(next >= 1 && next <= count) << next;
}

} // namespace
