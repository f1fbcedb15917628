// The headless and desktop drivers behind the service interfaces: silent audio, settings
// in memory or in a text file, a desktop host that has every method, and log writers.
#include "core/services.h"

#include "core/file_io.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kite {
namespace {

// Supplies the drivers that need no device: sound and host calls that do nothing, settings kept in
// a map or in a text file, and log lines sent to stderr or dropped. The classes sit in an unnamed
// namespace, so callers get them through the create functions at the end, as owning pointers to
// the interfaces. The file store reads through parseSettingsText and writes through
// formatSettingsText, so the two must agree on the line format. Each read and each write follows
// symbolic links afresh and works on the target.
class SilentAudioDriver final : public AudioDriver {
public:
    void playMusic(const std::string&, bool) override {}
    void setMusicVolume(float) override {}
    // Each call takes a fresh id whatever the path: the first returns 1, the second 2.
    unsigned playEffect(const std::string&, bool, float, float, float) override { return nextId_++; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void setEffectsVolume(float) override {}

private:
    unsigned nextId_ = 1;
};

class MemorySettingsStorage final : public SettingsStorage {
public:
    // Reports Read even before the first write, so a new memory store gives an empty map and not
    // the Empty state of a missing file.
    StoredSettings read() override {
        StoredSettings stored;
        stored.state = StoredSettings::State::Read;
        stored.values = values_;
        return stored;
    }
    // Replaces the whole map: a key absent from `values` is gone at the next read.
    bool write(const std::map<std::string, std::string>& values) override {
        values_ = values;
        return true;
    }
    std::string where() const override { return "memory"; }

private:
    std::map<std::string, std::string> values_;
};

// Splits at the first blank, so "name a b" gives key "name" and value "a b". Returns false and
// leaves `out` alone for a control character (a tab included), a missing or leading blank, or
// nothing after the blank. A repeated key keeps its last value.
bool parseSettingsLine(std::string_view line, std::map<std::string, std::string>& out) {
    const bool printable = std::all_of(line.begin(), line.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up (UTF-8 text) would be negative and fail the
        // test without the cast.
        return static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    });
    const size_t space = line.find(' ');
    if (!printable || space == 0 || space == std::string_view::npos || space + 1 >= line.size())
        return false;
    out[std::string(line.substr(0, space))] = std::string(line.substr(space + 1));
    return true;
}

class FileSettingsStorage final : public SettingsStorage {
public:
    explicit FileSettingsStorage(std::string path) : path_(std::move(path)) {}

    // A missing file leaves the state Empty; every other failure becomes Unreadable with its
    // reason.
    StoredSettings read() override {
        std::string text;
        const FileRead result = readWholeFile(target(), kLargestSettingsFile, text);
        StoredSettings stored;
        if (result == FileRead::Missing) return stored;
        if (result != FileRead::Ok) {
            stored.state = StoredSettings::State::Unreadable;
            stored.problem = describe(result);
            return stored;
        }
        return parseSettingsText(text);
    }

    // Builds the new file beside the old one and swaps it in by rename. Returns true only once the
    // rename has succeeded; until then the old file keeps its contents.
    bool write(const std::map<std::string, std::string>& values) override {
        namespace fs = std::filesystem;
        const fs::path file = target();
        // A bare file name has an empty parent path; "." can be opened for the lock and the sync.
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        std::error_code ec;
        // The error is not looked at: without the folder, mkostemp below fails and the write
        // returns false.
        fs::create_directories(folder, ec);
        struct stat info {};
        const bool existed = ::stat(file.c_str(), &info) == 0;
        // The rename would put a plain file in place of a device or socket, so such a path is
        // refused before a temporary file is made.
        if (existed && !S_ISREG(info.st_mode)) return false;

        // The lock on the folder keeps two writers' renames apart; it goes with the descriptor.
        const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderFd >= 0 && ::flock(folderFd, LOCK_EX) == 0) removeLeftovers(file);
        // mkostemp replaces the six X, which gives each writer its own file. It lies in the
        // target's folder because a rename cannot cross file systems.
        std::string temp = file.string() + ".tmp-XXXXXX";
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        bool done = false;
        if (fd >= 0) {
            // mkostemp creates the file for its owner only, so the old file's permission bits are
            // carried over.
            const mode_t mode = existed ? (info.st_mode & 07777) : 0644;
            // Synced before the rename; otherwise a crash could leave the final name on a file
            // whose text never reached the disk.
            const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, formatSettingsText(values)) &&
                                 ::fsync(fd) == 0;
            const bool closed = ::close(fd) == 0;
            done = written && closed && std::rename(temp.c_str(), file.c_str()) == 0;
            if (!done) ::unlink(temp.c_str());
            else if (folderFd >= 0) ::fsync(folderFd);   // makes the rename itself durable
        }
        // Open until here so that the lock covers the rename and the folder's sync.
        if (folderFd >= 0) ::close(folderFd);
        return done;
    }

    std::string where() const override { return path_; }

private:
    // Temporary files of writers killed before their rename. Only under the lock: then no
    // other writer is half-way.
    static void removeLeftovers(const std::filesystem::path& file) {
        const std::string prefix = file.filename().string() + ".tmp-";
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
            const std::string name = entry.path().filename().string();
            // The 6 stands for the characters mkostemp filled in: "a.txt.tmp-x1Y2z3" matches,
            // "a.txt.tmp-old" does not.
            if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
                std::filesystem::remove(entry.path(), ec);
        }
    }

    // The file itself: a symbolic link (or a chain of them, even one whose end does not
    // exist yet) is followed to its target, so that the rename replaces the target and the
    // link stays.
    std::filesystem::path target() const {
        namespace fs = std::filesystem;
        constexpr int kLongestChain = 40;
        fs::path path(path_);
        std::error_code ec;
        // The bound stops links that point at each other from being followed for ever.
        for (int i = 0; i < kLongestChain && fs::is_symlink(fs::symlink_status(path, ec)); ++i) {
            const fs::path next = fs::read_symlink(path, ec);
            if (ec) break;
            // A relative link counts from the folder that holds it: /a/s pointing to b/t gives
            // /a/b/t.
            path = next.is_absolute() ? next : path.parent_path() / next;
        }
        return path;
    }

    std::string path_;
};

class DesktopHostDriver final : public HostDriver {
public:
    explicit DesktopHostDriver(std::vector<std::string> missing) : missing_(std::move(missing)) {}

    // Only the name decides; class path and signature are ignored. The handles stay null, and the
    // two methods below do not use them.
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

// Empty text keeps the state Empty, while text of blank lines alone comes back as Read with no
// values.
StoredSettings parseSettingsText(std::string_view text) {
    StoredSettings stored;
    if (text.empty()) return stored;
    stored.state = StoredSettings::State::Read;
    int lineNumber = 0;
    int good = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Without a final newline `end` is the text's size, so this steps past it and ends the
        // loop.
        pos = end + 1;
        ++lineNumber;
        // Accepts Windows line ends; the carriage return would fail the printable test.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (parseSettingsLine(line, stored.values)) ++good;
        else stored.skippedLines.push_back(lineNumber);
    }
    // One good line is enough: with one good and two bad, one value is kept and two line numbers
    // are listed. With none good, or a NUL anywhere, the values read so far are dropped.
    if (text.find('\0') != std::string_view::npos || (good == 0 && !stored.skippedLines.empty())) {
        stored = {};
        stored.state = StoredSettings::State::Unreadable;
        stored.problem = "not a settings file";
    }
    return stored;
}

// The map is sorted by key, so equal values give equal text. The first blank ends the key on
// reading, so a key must not contain one.
std::string formatSettingsText(const std::map<std::string, std::string>& values) {
    std::string text;
    for (const auto& [key, value] : values) text += key + ' ' + value + '\n';
    return text;
}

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
