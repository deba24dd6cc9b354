#include "io/ordinaryfile.h"

#include "io/pathreach.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel {

namespace {

// Why a file of this kind is not read; empty for an ordinary file.
std::string refusal(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return std::strerror(EISDIR);
    if (S_ISFIFO(mode))
        return "this is a named pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "this is a device, not a file";
    if (S_ISSOCK(mode))
        return "this is a socket, not a file";
    return "this is not an ordinary file";
}

}  // namespace

int openOrdinaryFile(const std::string& path, std::string& reason, bool* wrongKind)
{
    if (wrongKind)
        *wrongKind = false;
    // Looked at before opening, since opening a device may already do something; and
    // again once open, in case the name was given to something else in between.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        reason = unreachableReason(path, errno);
        return -1;
    }
    if (reason = refusal(status.st_mode); !reason.empty()) {
        if (wrongKind)
            *wrongKind = !S_ISDIR(status.st_mode);
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &status) != 0) {
        reason = std::strerror(errno);
    } else if (reason = refusal(status.st_mode); !reason.empty() && wrongKind) {
        *wrongKind = !S_ISDIR(status.st_mode);
    }
    if (!reason.empty()) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace vantorel
