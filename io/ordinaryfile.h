#pragma once

#include <string>

namespace vantorel {

// What sits at a path, through links.
// SystemView: what looks like an ordinary file but is one of the system's views of
// itself (/proc, /sys), not a file on a disk.
enum class FileKind { Missing, Ordinary, Folder, Link, Pipe, Device, Socket, SystemView, Other };

// Why a file of this kind is neither read nor replaced ("this is a named pipe, not a
// file"); empty for an ordinary file and for none.
std::string wrongKindReason(FileKind kind);

// The kind of what is at `path`, through links; FileKind::Missing when nothing is
// there or it cannot be looked at.
FileKind fileKindAt(const std::string& path);

// Opens `path` for reading when it is an ordinary file or a link to one. A folder, a
// named pipe, a device, a socket or a file of the system's views (/proc) is refused at
// once, and so is a link that another user put in a shared folder: the open neither waits for a
// writer nor touches a device. Returns a C run-time descriptor (closed on exec), or -1
// with `reason` set: the system's words ("No such file or directory", "Is a
// directory"; a folder on the way that cannot be searched is named, as
// unreachableReason() does), or "this is a named pipe, not a file" and the like, when
// `wrongKind` is set true.
int openOrdinaryFile(const std::string& path, std::string& reason, bool* wrongKind = nullptr);

// Opens the named pipe or device at `path` for writing into, as a shell's redirection
// does. Returns a C run-time descriptor, or -1 with `reason` set.
int openForWritingInto(const std::string& path, std::string& reason);

}  // namespace vantorel
