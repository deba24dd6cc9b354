#pragma once

#include <cstdint>
#include <string>

namespace vantorel {

// What tells one state of a file from another: which file sits at a path, its size and
// when it was last modified. A file changed or replaced by another program gets another
// stamp.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;  // the volume's serial number on Windows
    std::uint64_t inode = 0;   // the file's index on Windows
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool folder = false;
    // Why there is no stamp: the system's error number (ENOENT when nothing is there,
    // EACCES when a folder on the way cannot be searched); 0 when the file exists.
    int error = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` (through links); `exists` is false when there is none
// or it cannot be looked at, and `error` says which.
FileStamp fileStamp(const std::string& path);

}  // namespace vantorel
