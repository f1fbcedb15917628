// The headless and desktop drivers behind the service interfaces: silent audio, settings
// in memory or in a text file, a desktop host that has every method, and log writers.
#include "core/services.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace kite {
namespace {

class SilentAudioDriver final : public AudioDriver {
public:
    void playMusic(const std::string&, bool) override {}
    void setMusicVolume(float) override {}
    unsigned playEffect(const std::string&, bool, float, float, float) override { return nextId_++; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}

private:
    unsigned nextId_ = 1;
};

class MemorySettingsStorage final : public SettingsStorage {
public:
    std::optional<std::map<std::string, std::string>> read() override { return values_; }
    bool write(const std::map<std::string, std::string>& values) override {
        values_ = values;
        return true;
    }
    std::string where() const override { return "memory"; }

private:
    std::map<std::string, std::string> values_;
};

// One "key value" per line; keys have no blanks, values run to the end of the line.
bool parseSettingsLine(const std::string& line, std::map<std::string, std::string>& out) {
    const bool printable = std::all_of(line.begin(), line.end(), [](char c) {
        return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    });
    const size_t space = line.find(' ');
    if (!printable || space == 0 || space == std::string::npos || space + 1 >= line.size())
        return false;
    out[line.substr(0, space)] = line.substr(space + 1);
    return true;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

class FileSettingsStorage final : public SettingsStorage {
public:
    explicit FileSettingsStorage(std::string path) : path_(std::move(path)) {}

    std::optional<std::map<std::string, std::string>> read() override {
        std::ifstream in(path_, std::ios::binary);
        if (!in) return std::nullopt;
        std::map<std::string, std::string> values;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            if (!parseSettingsLine(line, values)) return std::nullopt;
        }
        if (in.bad()) return std::nullopt;
        return values;
    }

    // Writes a temporary file next to the real one, syncs it and renames it over the
    // real one, so a crash leaves either the old values or the new ones.
    bool write(const std::map<std::string, std::string>& values) override {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path target(path_);
        if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

        std::ostringstream text;
        for (const auto& [key, value] : values) text << key << ' ' << value << '\n';

        const std::string temp = path_ + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        const bool written = writeAll(fd, text.str()) && ::fsync(fd) == 0;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed || std::rename(temp.c_str(), path_.c_str()) != 0) {
            ::unlink(temp.c_str());
            return false;
        }
        syncFolder(target.has_parent_path() ? target.parent_path().string() : ".");
        return true;
    }

    bool exists() const override {
        std::error_code ec;
        return std::filesystem::exists(path_, ec);
    }

    std::string where() const override { return path_; }

private:
    // Makes the rename itself durable.
    static void syncFolder(const std::string& folder) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        ::fsync(fd);
        ::close(fd);
    }

    std::string path_;
};

class DesktopHostDriver final : public HostDriver {
public:
    explicit DesktopHostDriver(std::vector<std::string> missing) : missing_(std::move(missing)) {}

    std::optional<HostMethod> findStaticMethod(const std::string&, const std::string& name,
                                               const std::string&) override {
        if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) return std::nullopt;
        HostMethod method;
        method.name = name;
        return method;
    }
    void callStaticVoid(const HostMethod&) override {}
    void releaseClass(const HostMethod&) override {}

private:
    std::vector<std::string> missing_;
};

class StderrLogDriver final : public LogDriver {
public:
    void write(const std::string& tag, const std::string& line) override {
        std::fprintf(stderr, "[%s] %s\n", tag.c_str(), line.c_str());
    }
};

class SilentLogDriver final : public LogDriver {
public:
    void write(const std::string&, const std::string&) override {}
};

} // namespace

std::unique_ptr<AudioDriver> createSilentAudioDriver() { return std::make_unique<SilentAudioDriver>(); }

std::unique_ptr<SettingsStorage> createMemorySettingsStorage() {
    return std::make_unique<MemorySettingsStorage>();
}

std::unique_ptr<SettingsStorage> createFileSettingsStorage(std::string path) {
    return std::make_unique<FileSettingsStorage>(std::move(path));
}

std::unique_ptr<HostDriver> createDesktopHostDriver(std::vector<std::string> missing) {
    return std::make_unique<DesktopHostDriver>(std::move(missing));
}

std::unique_ptr<LogDriver> createStderrLogDriver() { return std::make_unique<StderrLogDriver>(); }

std::unique_ptr<LogDriver> createSilentLogDriver() { return std::make_unique<SilentLogDriver>(); }

} // namespace kite
