#include "io/filewriter.h"

#include "io/platform.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vantorel {

namespace {

constexpr std::size_t kFlushBytes = 64 * 1024;
// A new file's name is the target's with a dot in front and a random ending; a long
// name is cut so that the new name still fits the file system's limit of 255 bytes.
constexpr std::size_t kNameBytesKept = 200;
constexpr std::array kCleanUpSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The names of the new files that exist now, for a signal handler to remove. A slot
// is claimed, filled and only then marked in use, so that the handler never reads a
// name half-written.
struct UnfinishedFile {
    std::atomic<bool> claimed{false};
    std::atomic<bool> inUse{false};
    char path[PATH_MAX];
};
std::array<UnfinishedFile, 16> unfinishedFiles;

int rememberUnfinished(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return -1;
    for (std::size_t i = 0; i < unfinishedFiles.size(); ++i) {
        UnfinishedFile& slot = unfinishedFiles[i];
        bool expected = false;
        if (slot.claimed.compare_exchange_strong(expected, true)) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.inUse.store(true);
            return int(i);
        }
    }
    return -1;
}

void forgetUnfinished(int index)
{
    if (index < 0)
        return;
    UnfinishedFile& slot = unfinishedFiles[std::size_t(index)];
    slot.inUse.store(false);
    slot.claimed.store(false);
}

extern "C" void removeUnfinishedAndEnd(int signal)
{
    for (UnfinishedFile& slot : unfinishedFiles) {
        if (slot.inUse.load())
            ::unlink(slot.path);
    }
    // The handler was reset to the default on entry; the signal, raised again, ends
    // the program once this handler returns, as if no handler had been there.
    ::raise(signal);
}

// Holds back the clean-up signals while a new file comes into being or goes into
// place, so that the handler's list never misses a file that exists.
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

std::string randomEnding()
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 generator(std::random_device{}() ^ (std::uint64_t(::getpid()) << 32));
    std::string ending(8, ' ');
    for (char& c : ending)
        c = kLetters[generator() % (sizeof kLetters - 1)];
    return ending;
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

}  // namespace

FileWriter::FileWriter(std::string path, WriteOptions options) : m_path(std::move(path)), m_options(options) {}

FileWriter::~FileWriter()
{
    discard();
}

bool FileWriter::open()
{
    if (m_fd >= 0 || failed())
        return false;
    m_target = m_path;
    struct stat status {};
    bool exists = ::lstat(m_path.c_str(), &status) == 0;
    if (exists && S_ISLNK(status.st_mode) && m_options.followLink) {
        // A link's own file is replaced; a link that leads nowhere is replaced itself.
        if (char* resolved = ::realpath(m_path.c_str(), nullptr)) {
            m_target = resolved;
            std::free(resolved);
            exists = ::stat(m_target.c_str(), &status) == 0;
        }
    }
    if (exists && !m_options.replaceExisting)
        return fail(EEXIST);
    if (exists && S_ISDIR(status.st_mode))
        return fail(EISDIR);

    const std::string folder = folderOf(m_target);
    const std::string stem = folder + "/." + nameOf(m_target).substr(0, kNameBytesKept) + ".";
    {
        SignalsHeld held;
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            const std::string candidate = stem + randomEnding();
            // 0666 less the umask, as any new file of the user's.
            m_fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                m_temporary = candidate;
                m_slot = rememberUnfinished(m_temporary);
            } else if (errno != EEXIST) {
                break;
            }
        }
    }
    if (m_fd < 0)
        return fail(errno);
    // A file replaced keeps its permissions. A file system without Unix permissions
    // refuses this, and the content matters more.
    if (exists && S_ISREG(status.st_mode))
        ::fchmod(m_fd, status.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID));
    m_buffer.reserve(kFlushBytes);
    return true;
}

bool FileWriter::write(std::string_view bytes)
{
    if (m_fd < 0 || failed())
        return fail(m_error ? m_error : EBADF);
    m_buffer.append(bytes);
    return m_buffer.size() < kFlushBytes || flush();
}

bool FileWriter::flush()
{
    std::size_t done = 0;
    while (done < m_buffer.size()) {
        const ssize_t wrote = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return fail(wrote < 0 ? errno : EIO);
        done += std::size_t(wrote);
        m_bytes += std::size_t(wrote);
    }
    m_buffer.clear();
    return true;
}

bool FileWriter::commit()
{
    if (m_fd < 0 || failed())
        return fail(m_error ? m_error : EBADF);
    if (!flush())
        return false;
    if (::fsync(m_fd) != 0)
        return fail(errno);
    // Every byte handed over is on disk: the size says so, or something went missing.
    struct stat status {};
    if (::fstat(m_fd, &status) != 0)
        return fail(errno);
    if (!S_ISREG(status.st_mode) || status.st_size < 0 || static_cast<unsigned long long>(status.st_size) != m_bytes)
        return fail(EIO);
    m_written = stampOf(status);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);

    {
        SignalsHeld held;
        const int moved = m_options.replaceExisting ? ::rename(m_temporary.c_str(), m_target.c_str())
                                                    : renameWithoutReplacing(m_temporary.c_str(), m_target.c_str());
        if (moved != 0)
            return fail(errno);
        forgetUnfinished(m_slot);
        m_slot = -1;
        m_temporary.clear();
    }
    // The new name itself is kept on disk with its folder. Some file systems cannot
    // sync a folder; the file is in place all the same.
    const int folder = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void FileWriter::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    removeTemporary();
    m_buffer.clear();
}

void FileWriter::removeTemporary()
{
    if (m_temporary.empty())
        return;
    SignalsHeld held;
    ::unlink(m_temporary.c_str());
    forgetUnfinished(m_slot);
    m_slot = -1;
    m_temporary.clear();
}

bool FileWriter::fail(int error)
{
    if (m_error == 0)
        m_error = error;
    discard();
    return false;
}

std::string FileWriter::reason() const
{
    if (m_error == 0)
        return {};
    return std::generic_category().message(m_error);
}

std::string writeWholeFile(const std::string& path, std::string_view bytes, const WriteOptions& options,
                           FileStamp* written)
{
    FileWriter file(path, options);
    if (!file.open() || !file.write(bytes) || !file.commit())
        return file.reason();
    if (written)
        *written = file.written();
    return {};
}

void removeUnfinishedFilesOnSignals()
{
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

}  // namespace vantorel
