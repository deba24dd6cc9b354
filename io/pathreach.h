#pragma once

#include <string>

namespace vantorel {

// The folder that keeps `path` out of reach when looking at it fails with EACCES: the
// nearest folder on its way that can itself be looked at, but not searched. Given as
// an absolute path; empty when there is none.
std::string unsearchableFolder(const std::string& path);

// Why `path` could not be looked at, for the system's error number `error`: the
// system's words ("No such file or directory"), except for EACCES, which names the
// folder that cannot be searched ("the folder /srv/a cannot be searched (Permission
// denied)"), since it is never the file itself that is refused there.
std::string unreachableReason(const std::string& path, int error);

// The working folder as the system's bytes; empty when it cannot be told.
std::string currentFolder();

}  // namespace vantorel
