// The `wedding` executable in headless mode: a bad script or command line exits 2 with one
// message and runs nothing; a good script exits 0 and writes its trace file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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
        std::ofstream(p) << content;
        return p.string();
    }
    static std::string read(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs the executable with `args`; its stderr lands in err_, stdout in out_.
    int run(const std::string& args) {
        const std::filesystem::path err = dir_ / "stderr.txt", out = dir_ / "stdout.txt";
        const std::string command = std::string("'") + WEDDING_BINARY + "' " + args + " >'" +
                                    out.string() + "' 2>'" + err.string() + "' </dev/null";
        const int status = std::system(command.c_str());
        err_ = read(err);
        out_ = read(out);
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
    EXPECT_EQ(err_, "wedding: " + script + ": line 3: tap expects X Y (two numbers), got 1 word\n");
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

TEST_F(WeddingBinary, GoodScriptExitsZeroWithItsTrace) {
    const std::string script = file("good.txt", "# the title screen settles\nwait 0.5\ndump\n");
    EXPECT_EQ(run("--headless --script '" + script + "'"), 0) << err_;
    EXPECT_NE(out_.find(" node Scene "), std::string::npos) << "the trace goes to standard output:\n" << out_;
}

} // namespace
