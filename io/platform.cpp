#include "io/platform.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace vantorel {

int renameWithoutReplacing(const char* from, const char* to)
{
    // The system's own call where the file system has it, else a new link, which fails
    // just the same when the name is taken, and the old name removed.
#if defined(__linux__)
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
#elif defined(__APPLE__)
    if (::renamex_np(from, to, RENAME_EXCL) == 0)
        return 0;
    if (errno != ENOTSUP && errno != EINVAL)
        return -1;
#endif
    if (::link(from, to) != 0)
        return -1;
    ::unlink(from);
    return 0;
}

std::filesystem::path runningProgramPath()
{
#if defined(__linux__)
    std::error_code code;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", code);
    return code ? std::filesystem::path() : path;
#elif defined(__APPLE__)
    // The first call gives the size, with the ending NUL; the name may be a link.
    std::uint32_t size = 0;
    ::_NSGetExecutablePath(nullptr, &size);
    std::string name(size + 1, '\0');
    if (::_NSGetExecutablePath(name.data(), &size) != 0)
        return {};
    const std::filesystem::path path(name.c_str());
    std::error_code code;
    const std::filesystem::path resolved = std::filesystem::canonical(path, code);
    return code ? path : resolved;
#else
    return {};
#endif
}

}  // namespace vantorel
