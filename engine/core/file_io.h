// Whole files the engine's way: reads take regular files only (no folders, devices or
// pipes) up to a size limit, and every failure is a result rather than an exception;
// writes report a short write (a full disk) as the failure it is.
//
//     std::string bytes;
//     if (FileRead r = readWholeFile(path, 1 << 20, bytes); r != FileRead::Ok)
//         logTagged("kite", "cannot read %s: %s", path.c_str(), describe(r));
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kite {

enum class FileRead {
    Ok,
    Missing,      // no such file
    NotAFile,     // a folder, a device node, a pipe...
    TooLarge,     // more bytes than the caller takes
    Unreadable,   // no permission, or a read error
};

// Reads `path` into `out` (left empty on failure). Symbolic links are followed.
FileRead readWholeFile(const std::string& path, size_t maxBytes, std::string& out);

// "missing", "not a regular file", "larger than the limit", "unreadable".
const char* describe(FileRead result);

// Writes all of `bytes` to the open descriptor, retrying short writes; false on an error.
bool writeAll(int fd, std::string_view bytes);

} // namespace kite
