#include "batch/resultsfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel {

namespace {

constexpr std::size_t kFlushBytes = 256 * 1024;

}  // namespace

ResultsFile::~ResultsFile()
{
    if (!m_temporary.empty()) {
        if (m_fd >= 0)
            ::close(m_fd);
        ::unlink(m_temporary.c_str());
    }
}

bool ResultsFile::open(const std::string& path, std::string& error)
{
    m_buffer.reserve(kFlushBytes + 4096);
    if (path.empty() || path == "-") {
        m_fd = STDOUT_FILENO;
        return true;
    }
    m_path = path;
    // Only an ordinary file is replaced whole. A device (/dev/null), a pipe or a link
    // is written into, as a shell redirection would: replacing it would put a plain
    // file in its place.
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        m_fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (m_fd < 0) {
            error = path + ": " + std::strerror(errno);
            return false;
        }
        return true;
    }
    m_temporary = path + ".XXXXXX";
    m_fd = ::mkstemp(m_temporary.data());
    if (m_fd < 0) {
        error = path + ": " + std::strerror(errno);
        m_temporary.clear();
        return false;
    }
    // mkstemp makes the file private; a results table is an ordinary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(m_fd, 0666 & ~mask);
    return true;
}

void ResultsFile::write(std::string_view text)
{
    m_buffer += text;
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

void ResultsFile::flush()
{
    std::size_t done = 0;
    while (done < m_buffer.size() && m_errno == 0) {
        const ssize_t wrote = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (wrote < 0) {
            if (errno != EINTR)
                m_errno = errno;
        } else {
            done += static_cast<std::size_t>(wrote);
        }
    }
    m_buffer.clear();
}

std::string ResultsFile::errorText() const
{
    return (m_path.empty() ? std::string("standard output") : m_path) + ": " + std::strerror(m_errno);
}

bool ResultsFile::commit(std::string& error)
{
    flush();
    if (m_temporary.empty() && m_fd > STDERR_FILENO) {
        if (::close(m_fd) != 0 && m_errno == 0)
            m_errno = errno;
        m_fd = -1;
    }
    if (m_errno == 0 && !m_temporary.empty()) {
        if (::fsync(m_fd) != 0)
            m_errno = errno;
        if (::close(m_fd) != 0 && m_errno == 0)
            m_errno = errno;
        m_fd = -1;
        if (m_errno == 0 && ::rename(m_temporary.c_str(), m_path.c_str()) != 0)
            m_errno = errno;
        if (m_errno == 0)
            m_temporary.clear();
    }
    if (m_errno != 0) {
        error = errorText();
        return false;
    }
    return true;
}

}  // namespace vantorel
