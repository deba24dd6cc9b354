/*
 * Names why a path is not an ordinary file and opens files for reading or for writing into. It
 * turns the system layer's kinds and errors into the reason text that callers show.
 */
#include "io/ordinaryfile.h"

#include "io/pathreach.h"
#include "io/systemfile.h"

#include <cerrno>

namespace vantorel {

std::string wrongKindReason(FileKind kind)
{
    switch (kind) {
    case FileKind::Missing:
    case FileKind::Ordinary:
    // A link is given no reason: with followLink false, the link itself is what gets replaced.
    case FileKind::Link:
        return {};
    case FileKind::Folder:
        return systemError(EISDIR).words;
    case FileKind::Pipe:
        return "this is a named pipe, not a file";
    case FileKind::Device:
        return "this is a device, not a file";
    case FileKind::Socket:
        return "this is a socket, not a file";
    case FileKind::SystemView:
        return "this is one of the system's views of itself (as in /proc or /sys), not a file on a disk";
    case FileKind::Other:
        break;
    }
    return "this is not an ordinary file";
}

FileKind fileKindAt(const std::string& path)
{
    SystemError ignored;
    // The error is dropped, so any failure to look reads as Missing.
    return systemfile::kindAt(path, ignored);
}

int openOrdinaryFile(const std::string& path, std::string& reason, bool* wrongKind)
{
    if (wrongKind)
        *wrongKind = false;
    FileKind kind = FileKind::Missing;
    SystemError error;
    const int fd = systemfile::openForReading(path, kind, error);
    if (fd >= 0)
        return fd;
    if (kind != FileKind::Missing && kind != FileKind::Ordinary) {
        reason = wrongKindReason(kind);
        if (wrongKind)
            *wrongKind = kind != FileKind::Folder;
    } else {
        // A folder on the way that cannot be searched is named: the file itself is
        // never what is refused there.
        reason = error.code == EACCES ? unreachableReason(path, error.code) : error.words;
    }
    return -1;
}

int openForWritingInto(const std::string& path, std::string& reason)
{
    SystemError error;
    const int fd = systemfile::openForWritingInto(path, error);
    if (fd < 0)
        reason = error.words;
    return fd;
}

}  // namespace vantorel
