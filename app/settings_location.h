// Where the game keeps its settings file: for the desktop window, the user's configuration
// folder; for headless runs, a temporary file that goes away with the run.
//
//     std::string path = desktopSettingsPath();             // "" when there is no home
//     TemporarySettingsFile scratch;                         // removed when it goes
//     auto storage = kite::createFileSettingsStorage(scratch.path());
#pragma once

#include <string>

// $XDG_CONFIG_HOME/wedding/settings when that is an absolute path, else
// $HOME/.config/wedding/settings; empty when neither is usable. Pure: pass the variables.
std::string desktopSettingsPath(const char* xdgConfigHome, const char* home);
// The same from this process's environment, with the folder made if missing.
std::string desktopSettingsPath();

// A fresh private folder under the system's temporary folder holding (later) one file
// "settings"; the folder and what is in it are removed when this goes away (also with no
// file descriptor left), and also when the process is ended by a signal while it exists:
// SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU, SIGXFSZ,
// SIGVTALRM or SIGPROF (the process then dies of the signal as it would have). One at a
// time per process.
class TemporarySettingsFile {
public:
    TemporarySettingsFile();
    ~TemporarySettingsFile();
    TemporarySettingsFile(const TemporarySettingsFile&) = delete;
    TemporarySettingsFile& operator=(const TemporarySettingsFile&) = delete;

    // Empty when no temporary folder could be made.
    const std::string& path() const { return path_; }

private:
    std::string folder_;
    std::string path_;
    bool watching_ = false;   // the signal watcher knows the folder
};

// Removes the temporary settings folder of this process, if there is one, at once: for a
// process ending without unwinding (std::terminate).
void removeTemporarySettingsNow();
