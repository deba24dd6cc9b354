/*
 * Sends the results text either through a FileWriter, which puts an ordinary file in place at
 * commit, or straight into standard output, a pipe or a device, through a buffer written out with
 * write() at 256 KiB. open() chooses; write, failed, commit and discard each branch on whether
 * m_file is set. On the direct way the first write error is kept in m_errno and shows at commit().
 */
#include "batch/resultsfile.h"

#include "io/ordinaryfile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vantorel {

namespace {

constexpr std::size_t kFlushBytes = 256 * 1024;

}  // namespace

bool ResultsFile::open(const std::string& path, std::string& error)
{
    if (path.empty() || path == "-") {
        m_fd = STDOUT_FILENO;
        // Room for an append of up to 4096 bytes past the flush size before flush() empties the
        // buffer.
        m_buffer.reserve(kFlushBytes + 4096);
        return true;
    }
    m_path = path;
    // Only an ordinary file is replaced whole: a device (/dev/null) or a pipe replaced
    // would become a plain file.
    if (const FileKind kind = fileKindAt(path); kind == FileKind::Pipe || kind == FileKind::Device) {
        std::string reason;
        m_fd = openForWritingInto(path, reason);
        if (m_fd < 0) {
            error = path + ": " + reason;
            return false;
        }
        m_buffer.reserve(kFlushBytes + 4096);
        return true;
    }
    m_file.emplace(path);
    if (!m_file->open()) {
        error = path + ": " + m_file->reason();
        return false;
    }
    return true;
}

bool ResultsFile::failed() const
{
    return m_file ? m_file->failed() : m_errno != 0;
}

void ResultsFile::write(std::string_view text)
{
    if (m_file) {
        m_file->write(text);
        return;
    }
    m_buffer += text;
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

void ResultsFile::flush()
{
    std::size_t done = 0;
    // Once m_errno is set, later flushes write nothing and just clear the buffer.
    while (done < m_buffer.size() && m_errno == 0) {
        const ssize_t wrote = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (wrote < 0) {
            // An interrupted write is tried again from the same place.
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
    if (m_file) {
        if (m_file->commit())
            return true;
        error = m_path + ": " + m_file->reason();
        return false;
    }
    flush();
    // Descriptors 0 to 2 stay open; only a device or pipe opened here is closed, and its close
    // error is kept only when no write failed first.
    if (m_fd > STDERR_FILENO) {
        if (::close(m_fd) != 0 && m_errno == 0)
            m_errno = errno;
        m_fd = -1;
    }
    if (m_errno != 0) {
        error = errorText();
        return false;
    }
    return true;
}

void ResultsFile::discard()
{
    if (m_file) {
        m_file->discard();
        return;
    }
    // On the direct way what was given is written out anyway; its error is dropped.
    std::string ignored;
    commit(ignored);
}

}  // namespace vantorel
