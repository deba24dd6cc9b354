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
#include <mutex>
#include <set>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#if defined(__linux__)
#include <sys/vfs.h>
#include <sys/xattr.h>
#endif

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

// The folders swept this run: once each, so that a thousand reports written into one
// folder do not read it a thousand times.
std::mutex sweptLock;
std::set<std::string> sweptFolders;

// Removes what stopped runs of the programs left in `folder`: only files of the new
// files' name, owned by this user, with no other name, and that no writer holds (a
// writer keeps its new file locked until it is in place; a file whose lock is taken is
// left at once, without waiting). Whether the process that made it still runs says
// nothing: it may run in another container, or its number may belong to another now.
void removeLeftNewFiles(const std::string& folder)
{
    {
        std::lock_guard lock(sweptLock);
        if (!sweptFolders.insert(folder).second)
            return;
    }
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    const int at = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        if (!newfiles::isNewFileName(entry->d_name))
            continue;
        struct stat named {};
        if (::fstatat(at, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != ::geteuid() || named.st_nlink != 1)
            continue;
        const int fd = ::openat(at, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat again {};
        if (::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(at, entry->d_name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_dev == opened.st_dev &&
            again.st_ino == opened.st_ino)
            ::unlinkat(at, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(listing);
}

// A name beside `target` for a new file, not yet taken when it was made.
std::string newNameBeside(const std::string& target)
{
    return folderOf(target) + "/" + newfiles::name(nameOf(target));
}

// A failure to make a file in the folder of `target`: where the folder is what
// refuses, the message says so.
SystemError folderError(const std::string& target, int code)
{
    SystemError error = systemError(code);
    if (code == EACCES || code == EPERM || code == EROFS)
        error.words = "the folder \"" + folderOf(target) + "\" is not writable: " + error.words;
    else if (code == ENOENT)
        error.words = "the folder \"" + folderOf(target) + "\" does not exist";
    return error;
}

std::string procPathOf(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// Whether a link with the status `link` in the folder with the status `folder` may be
// followed: as the system's own protection of shared folders has it (Linux's
// fs.protected_symlinks), in a folder everyone may write to and with the sticky bit
// (/tmp) only a link of the follower's own or of the folder's owner. Anyone could have
// put another there, to lead the program to a file of their choosing.
bool mayFollowLinkIn(const struct stat& folder, const struct stat& link)
{
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// The refusal of such a link, naming it (`link` empty: the path given is the link) and
// its folder.
SystemError plantedLinkError(const std::string& link, const std::string& folder)
{
    return {EPERM, (link.empty() ? std::string("this is") : "\"" + link + "\" is") +
                       " a link that another user made in \"" + folder +
                       "\", a folder everyone may write to; it is not followed, since it could lead wherever " +
                       "they chose"};
}

std::string joined(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Goes along `path` as the system does, one name at a time, following the links on
// the way (and the last name too when `followLast`) and refusing a link that
// mayFollowLinkIn() keeps from being followed (`planted` then true). `result` is the
// path reached; a last name that does not exist is the name it would be created as.
bool walkPath(const std::string& path, bool followLast, std::string& result, SystemError& error, bool& planted)
{
    planted = false;
    std::vector<std::string> pending;  // the names still to go, the next one last
    const auto push = [&pending](const std::string& text) {
        std::vector<std::string> names;
        std::size_t start = 0;
        for (;;) {
            const std::size_t slash = text.find('/', start);
            const std::size_t end = slash == std::string::npos ? text.size() : slash;
            if (end > start && text.compare(start, end - start, ".") != 0)
                names.push_back(text.substr(start, end - start));
            if (slash == std::string::npos)
                break;
            start = slash + 1;
        }
        pending.insert(pending.end(), names.rbegin(), names.rend());
    };
    push(path);
    std::string at = path.starts_with('/') ? "/" : ".";
    int hops = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == "..") {
            // `at` holds no links, so its parent is the name before.
            const std::size_t slash = at.rfind('/');
            const std::string_view last = slash == std::string::npos ? std::string_view(at)
                                                                      : std::string_view(at).substr(slash + 1);
            if (at == "/")
                continue;
            if (last == "." || last == "..")
                at = joined(at, "..");
            else
                at = slash == 0 ? "/" : at.substr(0, slash);
            continue;
        }
        const std::string next = joined(at, name);
        struct stat status {};
        if (::lstat(next.c_str(), &status) != 0) {
            if (errno == ENOENT && pending.empty()) {
                at = next;
                break;
            }
            error = lastSystemError();
            return false;
        }
        if (S_ISLNK(status.st_mode) && (followLast || !pending.empty())) {
            struct stat folder {};
            if (::stat(at.c_str(), &folder) != 0) {
                error = lastSystemError();
                return false;
            }
            if (!mayFollowLinkIn(folder, status)) {
                planted = true;
                const auto shown = [](const std::string& name) {
                    return name.starts_with("./") ? name.substr(2) : name;
                };
                error = plantedLinkError(hops == 0 && pending.empty() ? std::string() : shown(next), shown(at));
                return false;
            }
            if (++hops > 40) {
                error = systemError(ELOOP);
                return false;
            }
            std::vector<char> buffer(PATH_MAX + 1);
            const ssize_t size = ::readlink(next.c_str(), buffer.data(), buffer.size() - 1);
            if (size < 0) {
                error = lastSystemError();
                return false;
            }
            const std::string leads(buffer.data(), std::size_t(size));
            if (leads.starts_with('/'))
                at = "/";
            push(leads);
            continue;
        }
        if (!pending.empty() && !S_ISDIR(status.st_mode)) {
            error = systemError(ENOTDIR);
            return false;
        }
        at = next;
    }
    result = at.starts_with("./") ? at.substr(2) : at;
    return true;
}

// Whether a file system type is one of the system's own views of itself (/proc, /sys
// and their kin), whose "files" only look like files: they may block when read or
// change what they show. Reading them as an input is refused at once.
bool isSystemView(unsigned long type)
{
    switch (type) {
    case 0x9fa0:      // proc
    case 0x62656572:  // sysfs
    case 0x64626720:  // debugfs
    case 0x74726163:  // tracefs
    case 0x73636673:  // securityfs
    case 0x27e0eb:    // cgroup
    case 0x63677270:  // cgroup2
    case 0x62656570:  // configfs
    case 0x6165676c:  // pstore
    case 0xde5e81e4:  // efivarfs
    case 0xcafe4a11:  // bpf
    case 0x65735543:  // fusectl
        return true;
    default:
        return false;
    }
}

// The same for the file at `path`, or open as `fd` when that is not -1.
bool isSystemView([[maybe_unused]] const std::string& path, [[maybe_unused]] int fd)
{
#if defined(__linux__)
    struct statfs system {};
    const int looked = fd >= 0 ? ::fstatfs(fd, &system) : ::statfs(path.c_str(), &system);
    return looked == 0 && isSystemView(static_cast<unsigned long>(system.f_type));
#else
    return false;
#endif
}

// Closes a descriptor when it goes.
class Closer {
public:
    explicit Closer(int fd) : m_fd(fd) {}
    ~Closer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;

private:
    int m_fd;
};

void syncFolder(const std::string& folder)
{
    // Some file systems cannot sync a folder; the names are in place all the same.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

#if defined(__linux__)
constexpr const char* kAccessList = "system.posix_acl_access";
#endif

// Gives the new file `fd` the owner, group, permissions and access list of the file it
// replaces; false when one of them cannot be given (another owner, and no right to give
// the file away), and the new content is then copied over the target instead.
bool takeIdentity(int fd, const systemfile::Target& target)
{
    if (target.links > 1)
        return false;
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return false;
    if ((made.st_uid != target.owner || made.st_gid != target.group) &&
        ::fchown(fd, uid_t(target.owner), gid_t(target.group)) != 0)
        return false;
#if defined(__linux__)
    // The access list, where the target has one, also sets the permission bits.
    const ssize_t size = ::getxattr(target.path.c_str(), kAccessList, nullptr, 0);
    if (size > 0) {
        std::vector<char> list(std::size_t(size) + 64);
        const ssize_t read = ::getxattr(target.path.c_str(), kAccessList, list.data(), list.size());
        return read > 0 && ::fsetxattr(fd, kAccessList, list.data(), std::size_t(read), 0) == 0;
    }
    if (size < 0 && errno != ENODATA && errno != ENOTSUP)
        return false;
    // None: nor has the new file, whatever list of the folder's it was born with.
    if (::fremovexattr(fd, kAccessList) != 0 && errno != ENODATA && errno != ENOTSUP)
        return false;
#endif
    // A file system without Unix permissions refuses this; the content matters more.
    ::fchmod(fd, mode_t(target.attributes));
    return true;
}

// A name beside `target` for the nameless (or already named) new file held open as
// `fd`, which the clean-up on signals then knows.
bool giveName(systemfile::NewFile& file, int fd, const std::string& target, SystemError& error)
{
    for (int attempt = 0; attempt < 100 && file.name.empty(); ++attempt) {
        const std::string name = newNameBeside(target);
        if (::linkat(AT_FDCWD, procPathOf(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            file.name = name;
            file.slot = rememberUnfinished(name);
        } else if (errno != EEXIST) {
            break;
        }
    }
    if (file.name.empty()) {
        error = folderError(target, errno);
        return false;
    }
    return true;
}

// Writes all of `from` over `to`, from the start, and cuts `to` to that size.
bool copyAll(int from, int to, FailingStep step, SystemError& error)
{
    if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0) {
        error = lastSystemError();
        return false;
    }
    std::vector<char> buffer(64 * 1024);
    off_t total = 0;
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = lastSystemError();
            return false;
        }
        if (got == 0)
            break;
        if (newfiles::testFails(step, error))
            return false;
        for (ssize_t done = 0; done < got;) {
            const ssize_t wrote = ::write(to, buffer.data() + done, std::size_t(got - done));
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0) {
                error = wrote < 0 ? lastSystemError() : systemError(EIO);
                return false;
            }
            done += wrote;
        }
        total += got;
    }
    if (::ftruncate(to, total) != 0) {
        error = lastSystemError();
        return false;
    }
    return true;
}

bool syncInto(int fd, FileStamp& stamp, SystemError& error)
{
    struct stat status {};
    if (::fsync(fd) != 0 || ::fstat(fd, &status) != 0) {
        error = lastSystemError();
        return false;
    }
    stamp = stampOf(status);
    return true;
}

// Keeps the content of the target open as `fd` whole and on disk beside it, under a
// name that no clean-up removes (`earlier`), before anything is written over it.
bool keepEarlier(int fd, const std::string& target, std::string& earlier, SystemError& error)
{
    const std::string failed = "its content could not be kept beside it while it was written over: ";
    if (newfiles::testFails(FailingStep::KeepEarlier, error)) {
        error.words = failed + error.words;
        return false;
    }
    systemfile::NewFile copy;
    int copyFd = -1;
    for (int attempt = 0; attempt < 100 && copyFd < 0; ++attempt) {
        copy.name = newNameBeside(target);
        copyFd = ::open(copy.name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (copyFd < 0 && errno != EEXIST)
            break;
    }
    if (copyFd < 0) {
        error = folderError(target, errno);
        error.words = failed + error.words;
        return false;
    }
    ::flock(copyFd, LOCK_EX);
    copy.slot = rememberUnfinished(copy.name);
    FileStamp ignored;
    bool kept = copyAll(fd, copyFd, FailingStep::KeepEarlier, error) && syncInto(copyFd, ignored, error);
    if (kept) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            earlier = folderOf(target) + "/" + newfiles::earlierName(nameOf(target));
            kept = renameWithoutReplacing(copy.name.c_str(), earlier.c_str()) == 0;
            if (kept || errno != EEXIST)
                break;
        }
        if (!kept)
            error = lastSystemError();
    }
    if (!kept)
        ::unlink(copy.name.c_str());
    forgetUnfinished(copy.slot);
    ::close(copyFd);
    if (!kept) {
        error.words = failed + error.words;
        return false;
    }
    syncFolder(folderOf(target));
    return true;
}

// Copies the new content (open as `from`) over the target, which so keeps its names,
// owner, group and access list. Its earlier content is first kept whole beside it, and
// the new content has a name beside it, so that at any moment one of the two is whole
// somewhere: after a failed copy the earlier content is put back, or, when even that
// fails, the message names where each is.
bool copyOver(systemfile::NewFile& file, int from, const std::string& target, FileStamp& stamp, SystemError& error)
{
    // A stop waits until the target is whole again.
    SignalsHeld held;
    if (!giveName(file, from, target, error))
        return false;
    const int to = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (to < 0) {
        error = lastSystemError();
        if (error.code == EACCES)
            error.words = "it cannot be read, so its content could not be kept while it was written over: " +
                          error.words;
        return false;
    }
    const Closer closeTarget(to);
    struct stat now {};
    if (::fstat(to, &now) != 0 || !S_ISREG(now.st_mode) || std::uint64_t(now.st_dev) != file.targetDevice ||
        std::uint64_t(now.st_ino) != file.targetInode) {
        error = {EAGAIN, "another program put something else at its name meanwhile, which was left as it is"};
        return false;
    }
    ::fcntl(to, F_SETFL, ::fcntl(to, F_GETFL) & ~O_NONBLOCK);
    std::string earlier;
    if (!keepEarlier(to, target, earlier, error))
        return false;
    if (copyAll(from, to, FailingStep::CopyOver, error) && syncInto(to, stamp, error)) {
        ::unlink(earlier.c_str());
        return true;
    }
    SystemError ignored;
    FileStamp back;
    const int kept = ::open(earlier.c_str(), O_RDONLY | O_CLOEXEC);
    if (kept >= 0) {
        const Closer closeKept(kept);
        if (!newfiles::testFails(FailingStep::PutBack, ignored) && copyAll(kept, to, FailingStep::PutBack, ignored) &&
            syncInto(to, back, ignored)) {
            ::unlink(earlier.c_str());
            error.words += "; the file was left as it was";
            return false;
        }
    }
    // Neither is whole in the target: both stay beside it, named.
    error.words += "; the file may now be incomplete: its earlier content is kept in \"" + earlier +
                   "\" and the new content in \"" + file.name + "\"";
    forgetUnfinished(file.slot);
    file.slot = -1;
    file.name.clear();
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

void openMissingStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free number is the one missing.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd)
            ::close(opened);
    }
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
    std::string walked;
    SystemError walkError;
    bool planted = false;
    const bool walkedThrough = walkPath(path, followLink, walked, walkError, planted);
    if (planted) {
        error = walkError;
        return false;
    }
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
        if (!walkedThrough) {
            error = walkError;
            if (error.code != ENOENT)
                error.words = "the link cannot be followed: " + error.words;
            return false;
        }
        target.path = walked;
        if (::stat(target.path.c_str(), &status) != 0) {
            if (errno == ENOENT)
                return true;
            error = lastSystemError();
            return false;
        }
    }
    target.kind = kindOf(status.st_mode);
    target.attributes = status.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID);
    target.owner = status.st_uid;
    target.group = status.st_gid;
    target.links = status.st_nlink;
    target.device = status.st_dev;
    target.inode = status.st_ino;
    if (target.kind == FileKind::Ordinary)
        target.readOnly = ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
    return true;
}

bool createNewFile(const Target& target, NewFile& file, SystemError& error)
{
    removeLeftNewFiles(folderOf(target.path));
    // A file that replaces another is private until it has taken the other's owner and
    // permissions; a file of a new name gets 0666 less the umask, as any of the user's.
    const bool replacing = target.kind == FileKind::Ordinary;
    const mode_t mode = replacing ? 0600 : 0666;
    int fd = -1;
    std::string name;
#if defined(__linux__) && defined(O_TMPFILE)
    if (canUseNamelessFiles()) {
        fd = ::open(folderOf(target.path).c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, mode);
        // Only a file system that cannot do it makes a named file instead.
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            error = folderError(target.path, errno);
            return false;
        }
    }
#endif
    SignalsHeld held;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = newNameBeside(target.path);
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        error = folderError(target.path, errno);
        return false;
    }
    // Held while it is written, so that no clean-up takes it for a leftover.
    ::flock(fd, LOCK_EX);
    file.handle = fd;
    if (!name.empty()) {
        file.name = name;
        file.slot = rememberUnfinished(name);
    }
    if (replacing) {
        file.inPlace = !takeIdentity(fd, target);
        file.targetDevice = target.device;
        file.targetInode = target.inode;
    }
    return true;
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

bool putInPlace(NewFile& file, const std::string& target, bool replace, FileStamp& stamp, SystemError& error)
{
    if (newfiles::testFails(FailingStep::PutInPlace, error))
        return false;
    // A second descriptor keeps the file, and the lock on it, while the first is closed
    // now, so that a late write error shows before anything is replaced.
    const int keeper = ::fcntl(int(file.handle), F_DUPFD_CLOEXEC, 0);
    if (keeper < 0) {
        error = lastSystemError();
        return false;
    }
    const Closer closeKeeper(keeper);
    const int fd = int(file.handle);
    file.handle = kNoHandle;
    if (::close(fd) != 0) {
        error = lastSystemError();
        return false;
    }
    if (file.inPlace) {
        if (!copyOver(file, keeper, target, stamp, error))
            return false;
        syncFolder(folderOf(target));
        return true;
    }
    bool placed = false;
    {
        SignalsHeld held;
        if (file.name.empty() && !replace) {
            // A new link fails when the name is taken: nothing is replaced.
            placed = ::linkat(AT_FDCWD, procPathOf(keeper).c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
            if (!placed)
                error = lastSystemError();
        } else if (giveName(file, keeper, target, error)) {
            // A name beside the target, for a nameless file only for the moment of the rename.
            placed = replace ? ::rename(file.name.c_str(), target.c_str()) == 0
                             : renameWithoutReplacing(file.name.c_str(), target.c_str()) == 0;
            if (!placed)
                error = lastSystemError();
        }
        if (placed) {
            forgetUnfinished(file.slot);
            file.slot = -1;
            file.name.clear();
        }
    }
    if (!placed)
        return false;
    // The new name itself is kept on disk with its folder.
    syncFolder(folderOf(target));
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
    // A link that another user planted in a shared folder is not followed to read
    // either; where it leads is theirs to choose.
    std::string walked;
    bool planted = false;
    if (!walkPath(path, true, walked, error, planted) && planted) {
        kind = FileKind::Missing;
        return -1;
    }
    if (isSystemView(path, -1)) {
        kind = FileKind::SystemView;
        return -1;
    }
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
    kind = isSystemView(path, fd) ? FileKind::SystemView : kindOf(status.st_mode);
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
