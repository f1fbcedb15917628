// Whole-file reads and writes through POSIX calls: a file is opened without blocking (a
// pipe must not hang the game), checked to be a regular file, and read up to a limit.
#include "core/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kite {

FileRead readWholeFile(const std::string& path, size_t maxBytes, std::string& out) {
    out.clear();
    // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before its type can
    // be checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // ENOTDIR means that a folder in the path is really a file, so the wanted file cannot exist
    // either.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Unreadable;
    struct stat info {};
    FileRead result = FileRead::Ok;
    // Asks about the open descriptor, not the path, so the file checked is the file read.
    if (::fstat(fd, &info) != 0) result = FileRead::Unreadable;
    else if (!S_ISREG(info.st_mode)) result = FileRead::NotAFile;
    else if (static_cast<unsigned long long>(info.st_size) > maxBytes) result = FileRead::TooLarge;
    char buffer[64 * 1024];
    // Reads to the end instead of relying on st_size. With a limit of 100 and 90 bytes held, a
    // read of 20 gives TooLarge; exactly 100 is accepted.
    while (result == FileRead::Ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) result = FileRead::Unreadable;
        else if (n == 0) break;
        else if (out.size() + static_cast<size_t>(n) > maxBytes) result = FileRead::TooLarge;   // grew meanwhile
        else out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    // Drops what was read before a failure.
    if (result != FileRead::Ok) out.clear();
    return result;
}

const char* describe(FileRead result) {
    switch (result) {
    case FileRead::Ok: return "read";
    case FileRead::Missing: return "missing";
    case FileRead::NotAFile: return "not a regular file";
    case FileRead::TooLarge: return "larger than the limit";
    case FileRead::Unreadable: return "unreadable";
    }
    return "unreadable";
}

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // After 4 of 10 bytes, the next call starts at offset 4 with 6 left.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace kite
