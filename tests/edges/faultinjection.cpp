// Makes one call of write, fsync, close or rename fail, so that tests can see what the
// programs do when a disk fills up or fails part-way. Preloaded into the programs under
// test (LD_PRELOAD); it does nothing unless VANTOREL_FAULT names a call:
//
//   VANTOREL_FAULT=write:2:ENOSPC  VANTOREL_FAULT_DIR=/tmp/x
//
// makes the second write into a file under /tmp/x fail with ENOSPC. Only calls on files
// under VANTOREL_FAULT_DIR count; every other call passes untouched. The variables are
// read at each call, so a test can change them as it goes; the count starts again
// whenever VANTOREL_FAULT changes.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

struct Fault {
    std::string setting;  // VANTOREL_FAULT as last read, to notice a change
    std::string call;
    long nth = 0;
    int error = 0;
    long seen = 0;
};

std::mutex faultLock;
Fault fault;

int errorNamed(const std::string& name)
{
    static const struct {
        const char* name;
        int error;
    } kErrors[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EDQUOT", EDQUOT}, {"EACCES", EACCES}, {"EROFS", EROFS}};
    for (const auto& known : kErrors) {
        if (name == known.name)
            return known.error;
    }
    return EIO;
}

bool under(const std::string& path)
{
    const char* folder = std::getenv("VANTOREL_FAULT_DIR");
    if (!folder || !*folder)
        return false;
    const std::string prefix = std::string(folder) + "/";
    if (path.compare(0, prefix.size(), prefix) == 0)
        return true;
    // A relative name counts from the working folder.
    char cwd[PATH_MAX];
    return !path.empty() && path[0] != '/' && ::getcwd(cwd, sizeof cwd) &&
           (std::string(cwd) + "/" + path).compare(0, prefix.size(), prefix) == 0;
}

bool fileUnder(int fd)
{
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t size = ::readlink(link, target, sizeof target - 1);
    return size > 0 && under(std::string(target, std::size_t(size)));
}

// True when this call is the one to fail; errno is then set.
bool failsNow(const char* call, bool onWatchedFile)
{
    const char* setting = std::getenv("VANTOREL_FAULT");
    if (!setting || !*setting || !onWatchedFile)
        return false;
    std::lock_guard lock(faultLock);
    if (fault.setting != setting) {
        fault = Fault();
        fault.setting = setting;
        const std::string text = setting;
        const std::size_t first = text.find(':');
        const std::size_t second = text.find(':', first + 1);
        fault.call = text.substr(0, first);
        fault.nth = std::atol(text.substr(first + 1, second - first - 1).c_str());
        fault.error = errorNamed(second == std::string::npos ? std::string() : text.substr(second + 1));
    }
    if (fault.call != call || ++fault.seen != fault.nth)
        return false;
    errno = fault.error;
    return true;
}

template <typename Function>
Function* next(const char* name)
{
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size)
{
    static auto* real = next<ssize_t(int, const void*, size_t)>("write");
    if (failsNow("write", std::getenv("VANTOREL_FAULT") && fileUnder(fd)))
        return -1;
    return real(fd, data, size);
}

int fsync(int fd)
{
    static auto* real = next<int(int)>("fsync");
    if (failsNow("fsync", std::getenv("VANTOREL_FAULT") && fileUnder(fd)))
        return -1;
    return real(fd);
}

int close(int fd)
{
    static auto* real = next<int(int)>("close");
    if (std::getenv("VANTOREL_FAULT") && fileUnder(fd) && failsNow("close", true)) {
        // As on Linux: the descriptor is gone all the same.
        const int error = errno;
        real(fd);
        errno = error;
        return -1;
    }
    return real(fd);
}

int rename(const char* from, const char* to)
{
    static auto* real = next<int(const char*, const char*)>("rename");
    if (failsNow("rename", std::getenv("VANTOREL_FAULT") && under(to)))
        return -1;
    return real(from, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    static auto* real = next<int(int, const char*, int, const char*, unsigned int)>("renameat2");
    if (failsNow("rename", std::getenv("VANTOREL_FAULT") && under(to)))
        return -1;
    return real(fromFolder, from, toFolder, to, flags);
}

}  // extern "C"
