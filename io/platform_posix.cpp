// The POSIX side of io/platform.h and io/systemfile.h.
#include "io/filewriter.h"
#include "io/newfiles.h"
#include "io/platform.h"
#include "io/systemfile.h"
#include "io/unfinishedfiles.h"

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace vantorel {

namespace {

// The signals that end a program and that it may be sent while it writes; each first
// removes the unfinished files.
constexpr std::array kCleanUpSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGALRM};

// Holds back the clean-up signals while a new file's name comes into being or goes
// into place, so that the handler's list never misses a name that exists.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : kCleanUpSignals)
            sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &m_before);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_before;
};

extern "C" void removeUnfinishedAndEnd(int signal)
{
    // A folder in the list (a library's temporary one) goes once the files in it have.
    forEachUnfinished([](const char* path) {
        if (::unlink(path) != 0)
            ::rmdir(path);
    });
    // The handler was reset to the default on entry; the signal, raised again, ends
    // the program once this handler returns, as if no handler had been there.
    ::raise(signal);
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Ordinary;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISLNK(mode))
        return FileKind::Link;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Other;
}

FileStamp stampOf(const struct stat& status)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
#if defined(__APPLE__)
    stamp.modifiedSeconds = status.st_mtimespec.tv_sec;
    stamp.modifiedNanoseconds = status.st_mtimespec.tv_nsec;
#else
    stamp.modifiedSeconds = status.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = status.st_mtim.tv_nsec;
#endif
    stamp.folder = S_ISDIR(status.st_mode);
    return stamp;
}

// rename(2) that never replaces: fails with EEXIST when `to` exists, and otherwise
// moves `from` there in one step.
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

// The names in each folder that look like new files of processes that no longer run,
// read once per folder and program run, so that a thousand reports written into one
// folder do not read it a thousand times.
std::mutex staleLock;
std::map<std::string, std::vector<std::string>> staleNames;

// Removes what killed runs of the programs left beside `target`: only names of the
// exact pattern, only of processes that have ended, only ordinary files.
void removeStaleNewFiles(const std::string& target)
{
    const std::string folder = folderOf(target);
    const std::string prefix = newfiles::prefix(nameOf(target));
    std::lock_guard lock(staleLock);
    auto [found, first] = staleNames.try_emplace(folder);
    std::vector<std::string>& names = found->second;
    if (first) {
        if (DIR* listing = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(listing)) {
                // ".x.<pid>.<ending>", of a writer that has ended. A process that
                // cannot be asked (EPERM) is alive.
                const std::string_view name = entry->d_name;
                if (name.size() < newfiles::kRandomLetters + 5 || name[0] != '.' ||
                    name[name.size() - newfiles::kRandomLetters - 1] != '.')
                    continue;
                const std::size_t pidDot = name.rfind('.', name.size() - newfiles::kRandomLetters - 2);
                if (pidDot == 0 || pidDot == std::string_view::npos)
                    continue;
                const long pid = newfiles::writerOf(name.substr(pidDot + 1));
                if (pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                    names.emplace_back(name);
            }
            ::closedir(listing);
        }
    }
    for (auto name = names.begin(); name != names.end();) {
        if (name->starts_with(prefix) && newfiles::writerOf(std::string_view(*name).substr(prefix.size())) > 0) {
            const std::string path = folder + "/" + *name;
            struct stat status {};
            if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
                ::unlink(path.c_str());
            name = names.erase(name);
        } else {
            ++name;
        }
    }
}

// A name beside `target` for a new file, not yet taken when it was made.
std::string newNameBeside(const std::string& target)
{
    return folderOf(target) + "/" + newfiles::name(nameOf(target), long(::getpid()));
}

// A failure to make a file in the folder of `target`: where the folder is what
// refuses, the message says so.
SystemError folderError(const std::string& target, int code)
{
    SystemError error = systemError(code);
    if (code == EACCES || code == EPERM || code == EROFS)
        error.words = "the folder \"" + folderOf(target) + "\" is not writable: " + error.words;
    return error;
}

// Where the link at `path` leads when its file does not exist yet: the name the file
// would be created as, following links to links.
bool danglingLinkTarget(const std::string& path, std::string& target, SystemError& error)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t size = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
        if (size < 0) {
            error = lastSystemError();
            return false;
        }
        const std::string leads(buffer.data(), std::size_t(size));
        current = leads.starts_with('/') ? leads : folderOf(current) + "/" + leads;
        struct stat status {};
        if (::lstat(current.c_str(), &status) != 0) {
            if (errno != ENOENT) {
                error = lastSystemError();
                return false;
            }
            target = current;
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            // It came into being meanwhile; the caller looks again next time.
            error = systemError(EAGAIN);
            return false;
        }
    }
    error = systemError(ELOOP);
    return false;
}

bool canUseNamelessFiles()
{
#if defined(__linux__) && defined(O_TMPFILE)
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    return procMounted && !newfiles::testWantsNamedFiles();
#else
    return false;
#endif
}

std::string procPathOf(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

std::string makePrivateFolder(SystemError& error)
{
    const char* temporary = std::getenv("TMPDIR");
    std::string name = std::string(temporary && *temporary ? temporary : "/tmp") + "/vantorel-XXXXXX";
    // mkdtemp makes it with mode 0700, under a name no one else has taken.
    if (!::mkdtemp(name.data())) {
        error = lastSystemError();
        return {};
    }
    return name;
}

void removeFolderTree(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

SystemError lastSystemError()
{
    return systemError(errno);
}

SystemError systemError(int code)
{
    return {code, std::generic_category().message(code)};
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

char** commandLineAsUtf8(int&, char** argv)
{
    return argv;
}

SystemError runInstead(const std::filesystem::path& program, char** argv)
{
    ::execv(program.c_str(), argv);
    return lastSystemError();
}

void useBinaryStandardStreams() {}

void removeUnfinishedFilesOnSignals()
{
    // A file size limit makes the write fail with EFBIG ("File too large") instead,
    // which the writer reports and cleans up after as it does a full disk.
    struct sigaction sizeLimit {};
    if (::sigaction(SIGXFSZ, nullptr, &sizeLimit) == 0 && sizeLimit.sa_handler == SIG_DFL)
        ::signal(SIGXFSZ, SIG_IGN);
    for (int signal : kCleanUpSignals) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = removeUnfinishedAndEnd;
        action.sa_flags = SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        for (int other : kCleanUpSignals)
            sigaddset(&action.sa_mask, other);
        ::sigaction(signal, &action, nullptr);
    }
}

namespace systemfile {

bool resolveTarget(const std::string& path, bool followLink, Target& target, SystemError& error)
{
    target = Target{path};
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return true;
        error = lastSystemError();
        return false;
    }
    if (S_ISLNK(status.st_mode) && followLink) {
        // A link keeps pointing where it did: its file is replaced, or created when it
        // does not exist yet. A link that cannot be followed is not replaced either.
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) {
            const int failure = errno;
            if (failure != ENOENT || !danglingLinkTarget(path, target.path, error)) {
                if (failure != ENOENT)
                    error = systemError(failure);
                error.words = "the link cannot be followed: " + error.words;
                return false;
            }
            return true;
        }
        target.path = resolved;
        std::free(resolved);
        if (::stat(target.path.c_str(), &status) != 0) {
            if (errno == ENOENT)
                return true;
            error = lastSystemError();
            return false;
        }
    }
    target.kind = kindOf(status.st_mode);
    target.attributes = status.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID);
    if (target.kind == FileKind::Ordinary)
        target.readOnly = ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
    return true;
}

bool createNewFile(const Target& target, NewFile& file, SystemError& error)
{
    removeStaleNewFiles(target.path);
    // 0666 less the umask, as any new file of the user's; a file replaced keeps its
    // permissions.
    const mode_t mode = target.kind == FileKind::Ordinary ? mode_t(target.attributes) : 0666;
#if defined(__linux__) && defined(O_TMPFILE)
    if (canUseNamelessFiles()) {
        const int fd = ::open(folderOf(target.path).c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // A file system without Unix permissions refuses this; the content matters
            // more.
            if (target.kind == FileKind::Ordinary)
                ::fchmod(fd, mode);
            file.handle = fd;
            return true;
        }
        // Only a file system that cannot do it makes a named file instead.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            error = folderError(target.path, errno);
            return false;
        }
    }
#endif
    SignalsHeld held;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = newNameBeside(target.path);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (target.kind == FileKind::Ordinary)
                ::fchmod(fd, mode);
            file.handle = fd;
            file.name = name;
            file.slot = rememberUnfinished(name);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    error = folderError(target.path, errno);
    return false;
}

bool writeAll(NewFile& file, const char* bytes, std::size_t size, SystemError& error)
{
    std::size_t done = 0;
    while (done < size) {
        if (newfiles::testFails(FailingStep::Write, error))
            return false;
        const ssize_t wrote = ::write(int(file.handle), bytes + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            error = wrote < 0 ? lastSystemError() : systemError(EIO);
            return false;
        }
        done += std::size_t(wrote);
    }
    return true;
}

bool syncFile(NewFile& file, FileStamp& stamp, SystemError& error)
{
    if (newfiles::testFails(FailingStep::Sync, error))
        return false;
    struct stat status {};
    if (::fsync(int(file.handle)) != 0 || ::fstat(int(file.handle), &status) != 0) {
        error = lastSystemError();
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = systemError(EIO);
        return false;
    }
    stamp = stampOf(status);
    return true;
}

bool putInPlace(NewFile& file, const std::string& target, bool replace, SystemError& error)
{
    if (newfiles::testFails(FailingStep::PutInPlace, error))
        return false;
    // A nameless file lives on in a second descriptor, which takes it into place; the
    // first is closed now, as a named file's is, so that a late write error shows
    // before anything is replaced.
    int keeper = -1;
    if (file.name.empty()) {
        keeper = ::fcntl(int(file.handle), F_DUPFD_CLOEXEC, 0);
        if (keeper < 0) {
            error = lastSystemError();
            return false;
        }
    }
    const int fd = int(file.handle);
    file.handle = kNoHandle;
    if (::close(fd) != 0) {
        error = lastSystemError();
        if (keeper >= 0)
            ::close(keeper);
        return false;
    }
    bool placed = false;
    {
        SignalsHeld held;
        if (keeper >= 0 && !replace) {
            // A new link fails when the name is taken: nothing is replaced.
            placed = ::linkat(AT_FDCWD, procPathOf(keeper).c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
        } else {
            if (keeper >= 0) {
                // A name beside the target only for the moment of the rename.
                for (int attempt = 0; attempt < 100 && file.name.empty(); ++attempt) {
                    const std::string name = newNameBeside(target);
                    const std::string from = procPathOf(keeper);
                    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                        file.name = name;
                        file.slot = rememberUnfinished(name);
                    } else if (errno != EEXIST) {
                        break;
                    }
                }
            }
            if (!file.name.empty())
                placed = replace ? ::rename(file.name.c_str(), target.c_str()) == 0
                                 : renameWithoutReplacing(file.name.c_str(), target.c_str()) == 0;
        }
        if (!placed)
            error = lastSystemError();
        if (keeper >= 0)
            ::close(keeper);
        if (placed) {
            forgetUnfinished(file.slot);
            file.slot = -1;
            file.name.clear();
        }
    }
    if (!placed)
        return false;
    // The new name itself is kept on disk with its folder. Some file systems cannot
    // sync a folder; the file is in place all the same.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void removeNewFile(NewFile& file)
{
    if (file.handle != kNoHandle) {
        ::close(int(file.handle));
        file.handle = kNoHandle;
    }
    if (file.name.empty())
        return;
    SignalsHeld held;
    ::unlink(file.name.c_str());
    forgetUnfinished(file.slot);
    file.slot = -1;
    file.name.clear();
}

FileKind kindAt(const std::string& path, SystemError& error)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        error = lastSystemError();
        return FileKind::Missing;
    }
    return kindOf(status.st_mode);
}

int openForReading(const std::string& path, FileKind& kind, SystemError& error)
{
    // Looked at before opening, since opening a device may already do something; and
    // again once open, in case the name was given to something else in between.
    kind = kindAt(path, error);
    if (kind != FileKind::Ordinary)
        return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = lastSystemError();
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error = lastSystemError();
        ::close(fd);
        return -1;
    }
    kind = kindOf(status.st_mode);
    if (kind != FileKind::Ordinary) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int openForWritingInto(const std::string& path, SystemError& error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        error = lastSystemError();
    return fd;
}

FileStamp stampAt(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        FileStamp missing;
        missing.error = errno;
        return missing;
    }
    return stampOf(status);
}

}  // namespace systemfile

}  // namespace vantorel
