#pragma once

#include <string>

namespace vantorel {

// Opens `path` for reading when it is an ordinary file or a link to one. A folder, a
// named pipe, a device or a socket is refused at once: the open neither waits for a
// writer nor touches a device. Returns the descriptor (closed on exec), or -1 with
// `reason` set: the system's words ("No such file or directory", "Is a directory"; a
// folder on the way that cannot be searched is named, as unreachableReason() does), or
// "this is a named pipe, not a file" and the like, when `wrongKind` is set true.
int openOrdinaryFile(const std::string& path, std::string& reason, bool* wrongKind = nullptr);

}  // namespace vantorel
