// A small engine for drawing tests: a window of a chosen size, an assets folder in a
// temporary directory, and the log and trace lines kept for checking.
#pragma once

#include "core/engine.h"
#include "core/services.h"
#include "draw_test_util.h"
#include "draw/texture_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace kite::testing {

// Gives each drawing test its own engine, whose log and trace output land in vectors the test can
// search. SetUp makes the folder, start() builds the engine over it, and TearDown drops the engine
// before deleting the folder. The log driver holds a reference to the fixture's vector and the
// trace callback captures the fixture itself, so both must outlive the engine.
class KeptLog : public LogDriver {
public:
    explicit KeptLog(std::vector<std::string>& lines) : lines_(lines) {}
    void write(const std::string&, const std::string& line) override { lines_.push_back(line); }

private:
    std::vector<std::string>& lines_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets_ = std::filesystem::temp_directory_path() /
                  ("kite_draw_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test's name contains a slash, so the path can be more than one level
        // deep.
        std::filesystem::create_directories(assets_);
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(assets_);
    }

    // Starts the engine; design size = window size unless given.
    Engine& start(Size window, Size design = {}) {
        EngineDesc desc;
        desc.windowPixels = window;
        desc.assetsDir = assets_.string();
        desc.log = std::make_unique<KeptLog>(logLines_);
        desc.trace = [this](const std::string& line) { traceLines_.push_back(line); };
        desc.pictureDecoders = pictureDecoders_;
        // A second call builds the new engine before the old one is destroyed, and the kept lines
        // carry on from the earlier run.
        engine_ = std::make_unique<Engine>(std::move(desc));
        if (design.width > 0) {
            auto view = std::make_unique<View>("test", window);
            view->setDesignResolutionExactFit(design);
            engine_->setView(std::move(view));
        }
        return *engine_;
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(assets_ / name, std::ios::binary);
        out << bytes;
    }
    void writePicture(const std::string& name, const Image& img) {
        // A failure here ends only this helper; the calling test goes on.
        ASSERT_TRUE(savePng(img, (assets_ / name).string()));
    }

    int logLinesContaining(const std::string& text) const {
        int n = 0;
        // Adds one per matching line, however often the text occurs in it.
        for (const auto& line : logLines_) n += line.find(text) != std::string::npos;
        return n;
    }
    int traceLinesContaining(const std::string& text) const {
        int n = 0;
        for (const auto& line : traceLines_) n += line.find(text) != std::string::npos;
        return n;
    }

    std::filesystem::path assets_;
    int pictureDecoders_ = 0;   // set before start(): the engine's picture decoding threads
    std::vector<std::string> logLines_;
    std::vector<std::string> traceLines_;
    std::unique_ptr<Engine> engine_;
};

} // namespace kite::testing
