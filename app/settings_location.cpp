// Picks the settings file's place (see settings_location.h).
#include "app/settings_location.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kSettingsRelative = "wedding/settings";

// Refuses null, empty and relative values; for an empty string, value[0] is the terminator.
bool usable(const char* value) {
    return value != nullptr && value[0] == '/';
}

// SIGINT and SIGTERM are blocked in every thread and taken by one watcher thread, which
// removes the folder it was given (outside a signal handler, so any call is allowed) and
// then lets the signal end the process as usual.
class InterruptWatcher {
public:
    // Allocated and never freed because the detached thread keeps using the members; a plain
    // static object would be destroyed at exit under it.
    static InterruptWatcher& instance() {
        static InterruptWatcher* watcher = new InterruptWatcher();   // lives until the process ends
        return *watcher;
    }
    // Holds one folder: a second call replaces the first, which then is no longer removed on a
    // signal.
    void watch(const std::string& folder) {
        std::lock_guard lock(mutex_);
        folder_ = folder;
    }
    void forget() {
        std::lock_guard lock(mutex_);
        folder_.clear();
    }

private:
    InterruptWatcher() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        // Blocked before the thread starts, because a new thread inherits its creator's mask.
        // Threads already running keep their own mask, so the first use belongs before other
        // threads are started.
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        std::thread([this] { run(); }).detach();
    }
    void run() {
        int signal = 0;
        while (sigwait(&signals_, &signal) != 0) {}
        {
            // The lock keeps watch and forget from changing folder_ during the removal.
            std::lock_guard lock(mutex_);
            std::error_code ignored;
            if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
        }
        // The default action is restored and the signal unblocked before raise; while blocked, the
        // raised signal would only stay pending.
        std::signal(signal, SIG_DFL);
        pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
        std::raise(signal);
    }

    sigset_t signals_{};
    std::mutex mutex_;
    std::string folder_;
};

} // namespace

// A relative XDG_CONFIG_HOME such as "cfg" is passed over and home is tried next.
std::string desktopSettingsPath(const char* xdgConfigHome, const char* home) {
    if (usable(xdgConfigHome)) return std::string(xdgConfigHome) + "/" + kSettingsRelative;
    if (usable(home)) return std::string(home) + "/.config/" + kSettingsRelative;
    return {};
}

std::string desktopSettingsPath() {
    std::string path = desktopSettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (path.empty()) return path;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // A folder that already exists is no error; one that cannot be made gives the same empty
    // result as having no home.
    return error ? std::string() : path;
}

// Each early return leaves path_ empty, which main answers with settings kept in memory.
TemporarySettingsFile::TemporarySettingsFile() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (base / "wedding-settings-XXXXXX").string();
    // mkdtemp writes the final name over the X's in pattern, so folder_ is copied only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    path_ = folder_ + "/settings";
    InterruptWatcher::instance().watch(folder_);
    watching_ = true;
}

TemporarySettingsFile::~TemporarySettingsFile() {
    // The flag avoids starting the watcher just to forget a folder it was never given.
    if (watching_) InterruptWatcher::instance().forget();
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
