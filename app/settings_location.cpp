// Picks the settings file's place (see settings_location.h).
#include "app/settings_location.h"

#include <chrono>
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

// The signals that end a process unless caught, other than the faults a program raises on
// itself (SIGSEGV, SIGABRT ...).
constexpr int kEndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE,
                                  SIGALRM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

// Removes the folder and its one file by name, which needs no file descriptor (there may be
// none left); only a folder holding more takes the walk through it.
void removeFolder(const std::string& folder, const std::string& file) {
    if (folder.empty()) return;
    ::unlink(file.c_str());
    if (::rmdir(folder.c_str()) == 0) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The ending signals are blocked in every thread and taken by one watcher thread, which
// removes the folder it was given (outside a signal handler, so any call is allowed) and
// then lets the signal end the process as usual. A signal sent to one thread (a write to a
// closed pipe) stays blocked there, and the write fails as a full disk would.
class InterruptWatcher {
public:
    static InterruptWatcher& instance() {
        static InterruptWatcher* watcher = made_ = new InterruptWatcher();   // lives until the process ends
        return *watcher;
    }
    // The watcher if one was made, else null (nothing to remove then).
    static InterruptWatcher* made() { return made_; }
    void watch(const std::string& folder, const std::string& file) {
        std::lock_guard lock(mutex_);
        folder_ = folder;
        file_ = file;
    }
    void forget() {
        std::lock_guard lock(mutex_);
        folder_.clear();
    }
    // At once, for a process about to end: also when the thread that holds the lock is the
    // one ending the process (std::terminate), the folder goes.
    void removeNow() {
        std::unique_lock lock(mutex_, std::try_to_lock);
        if (!lock.owns_lock()) lock.try_lock_for(std::chrono::milliseconds(100));
        removeFolder(folder_, file_);
        folder_.clear();
    }

private:
    InterruptWatcher() {
        sigemptyset(&signals_);
        for (int signal : kEndingSignals) sigaddset(&signals_, signal);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        std::thread([this] { run(); }).detach();
    }
    void run() {
        int signal = 0;
        while (sigwait(&signals_, &signal) != 0) {}
        removeNow();
        std::signal(signal, SIG_DFL);
        pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
        std::raise(signal);
    }

    static inline InterruptWatcher* made_ = nullptr;
    sigset_t signals_{};
    std::timed_mutex mutex_;
    std::string folder_, file_;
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

TemporarySettingsFile::TemporarySettingsFile() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return;
    std::string pattern = (base / "wedding-settings-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    path_ = folder_ + "/settings";
    InterruptWatcher::instance().watch(folder_, path_);
    watching_ = true;
}

TemporarySettingsFile::~TemporarySettingsFile() {
    if (watching_) InterruptWatcher::instance().forget();
    removeFolder(folder_, path_);
}

void removeTemporarySettingsNow() {
    if (InterruptWatcher* watcher = InterruptWatcher::made()) watcher->removeNow();
}
