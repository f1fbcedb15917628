// posix_spawnp with stdout sent to a file (/dev/null by default) and stderr to /dev/null,
// then waitpid.
#include "run_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

// Runs a helper program to its end: arguments and stream redirections are prepared, the child is
// spawned and waited for, and a failed start, wait or exit becomes an exception.
extern char** environ;

namespace artpack {

void runTool(const std::vector<std::string>& argv, const std::string& outputPath) {
    std::vector<char*> args;
    // The pointers borrow from argv, whose strings outlive the spawn; posix_spawnp takes char* but
    // does not change the text.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(started));
    int status = 0;
    // A signal can interrupt the wait with EINTR, so it is taken up again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("lost " + argv[0]);
    }
    // A child ended by a signal has no exit code, so WIFEXITED is tested before WEXITSTATUS.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string line;
        for (const std::string& a : argv) line += a + ' ';
        throw std::runtime_error("failed: " + line);
    }
}

}  // namespace artpack
