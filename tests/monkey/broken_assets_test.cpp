// Every resource of the art pack broken, in turn each way (removed, empty, cut in half,
// garbage, a folder in its place, a picture too large to take): the monkey still reaches
// every scene with every check held, and each bad file costs at most one log line.
#include "app/game_application.h"
#include "app/level_table.h"
#include "common/game_common.h"
#include "headless/monkey.h"
#include "manifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

namespace {

namespace fs = std::filesystem;

enum class Breakage { Removed, Empty, CutInHalf, Garbage, Folder, TooLarge };
constexpr Breakage kBreakages[] = {Breakage::Removed, Breakage::Empty, Breakage::CutInHalf,
                                   Breakage::Garbage, Breakage::Folder, Breakage::TooLarge};

// A file that cannot be opened gives an empty string, because the iterator over a failed stream is
// at its end at once.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG header for 16000 x 16000 pixels, or for a definition a thousand dictionaries deep.
std::string tooLarge(const std::string& file) {
    // The size test keeps the subtraction from wrapping below zero on short names. The
    // dictionaries opened here are never closed.
    if (file.size() > 6 && file.substr(file.size() - 6) == ".plist") {
        std::string xml = "<plist><dict><key>angle</key>";
        for (int i = 0; i < 1000; ++i) xml += "<dict>";
        return xml;
    }
    // The length is given because the literal holds zero bytes and would otherwise end at the
    // first. It counts 8 bytes of signature, 4 of chunk length, 4 of type and 13 of header data,
    // 29 in all; 0x3e80 is 16000. The four zeros added below fill the checksum's place.
    std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x3e\x80\0\0\x3e\x80\x08\x06\0\0\0", 29);
    return bytes + std::string(4, '\0');
}

// Removed writes nothing and Folder makes a directory, so both return early. Empty needs no branch
// of its own: it leaves the output blank and still creates the file. The folder that holds the bad
// file must exist already, as the stream does not create one.
void writeBroken(const fs::path& good, const fs::path& bad, Breakage how, std::mt19937& random) {
    const std::string bytes = readBytes(good);
    switch (how) {
    case Breakage::Removed: return;
    case Breakage::Folder: fs::create_directories(bad); return;
    default: break;
    }
    std::string out;
    if (how == Breakage::CutInHalf) out = bytes.substr(0, bytes.size() / 2);
    if (how == Breakage::Garbage) {
        // Garbage keeps the good file's length, so only the content is wrong, not the size.
        out.resize(bytes.size());
        for (char& c : out) c = static_cast<char>(random());
    }
    if (how == Breakage::TooLarge) out = tooLarge(bad.filename().string());
    std::ofstream(bad, std::ios::binary) << out;
}

// Holds a reference, so the vector must outlive every driver made on it. The drivers of successive
// launches append to the same vector, which keeps the lines of a round in order.
class KeptLog final : public kite::LogDriver {
public:
    explicit KeptLog(std::vector<std::string>& lines) : lines_(lines) {}
    void write(const std::string&, const std::string& line) override { lines_.push_back(line); }

private:
    std::vector<std::string>& lines_;
};

TEST(BrokenAssets, EveryResourceBrokenInTurnStillPlaysEveryScene) {
    const artpack::Manifest manifest = artpack::loadManifest(ARTPACK_MANIFEST);
    const int levels = static_cast<int>(levelTable().size());
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("wedding-broken-assets-" + std::to_string(::getpid()));

    for (size_t round = 0; round < std::size(kBreakages); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path folder = root / std::to_string(round);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Seeded with the round number, so the garbage is the same each time the test runs.
        std::mt19937 random(static_cast<unsigned>(round));
        for (size_t i = 0; i < manifest.resources.size(); ++i) {
            const std::string& file = manifest.resources[i].file;
            // The breakage shifts by one each round. File 4 in round 3 takes index 7 % 6 = 1,
            // Empty, and in round 4 index 2, CutInHalf. After six rounds each file has been broken
            // in each of the six ways.
            writeBroken(fs::path(ARTPACK_ASSETS_DIR) / file, folder / file,
                        kBreakages[(i + round) % std::size(kBreakages)], random);
        }

        std::vector<std::string> logLines;
        constexpr const char* kLaunch = "(launch)";   // each launch is a fresh start: its own lines
        kite::headless::MonkeyOptions options;
        options.events = 12000;
        options.seed = 3;
        options.check = gameStateProblem;
        // Resets the game's globals so that a launch does not inherit the state of the one before,
        // then marks where its lines begin. It captures the folder and the log by reference; both
        // outlive the runMonkey call.
        options.launchOptions = [&] {
            resetGameGlobals();
            logLines.push_back(kLaunch);
            kite::headless::RunnerOptions run;
            run.assetsDir = folder.string();
            run.log = std::make_unique<KeptLog>(logLines);
            run.onBanner = [](bool) {};
            return run;
        };
        const kite::headless::MonkeyResult r =
            kite::headless::runMonkey(options, []() -> kite::Application& { return appInit(); });
        ASSERT_EQ(r.status, 0) << r.failure;
        EXPECT_EQ(r.scenes.size(), static_cast<size_t>(2 + levels)) << ::testing::PrintToString(r.scenes);

        // One line for each bad file a launch read, and not one more.
        std::map<std::string, int> linesNaming;
        std::set<std::string> named;
        // Clears the counts after checking them, so a file may be logged again by the next launch
        // but not twice within one.
        const auto checkLaunch = [&] {
            for (const auto& [file, lines] : linesNaming) EXPECT_EQ(lines, 1) << file;
            linesNaming.clear();
        };
        for (const std::string& line : logLines) {
            // A marker closes the launch before it; at the first marker the counts are empty and
            // nothing is checked. The marker has no quotes, so the test below then skips it.
            if (line == kLaunch) checkLaunch();
            const size_t open = line.find('"'), close = line.find('"', open + 1);
            if (open == std::string::npos || close == std::string::npos) continue;
            const std::string file = line.substr(open + 1, close - open - 1);
            ++linesNaming[file];
            named.insert(file);
        }
        // No marker follows the last launch, so its counts are checked here.
        checkLaunch();
        // Without this the count check would pass on a log that names no file at all.
        EXPECT_GT(named.size(), 100u) << "the monkey saw few of the pictures";
        fs::remove_all(folder);
    }
    fs::remove_all(root);
}

} // namespace
