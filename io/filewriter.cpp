/*
 * Writes a file through a new file beside the target. Bytes gather in a buffer and go to the new
 * file in 64 KiB batches. commit() writes the rest, syncs, checks the size on disk against every
 * byte flushed and moves the file into place. Calls go open(), then write() any number of times,
 * then commit(). Any failure keeps only its first reason and discards the new file, and every call
 * after it fails.
 */
#include "io/filewriter.h"

#include <cerrno>

namespace vantorel {

namespace {

// Example: a 70000-byte write into an empty buffer passes this size, so all 70000 bytes go out in
// one flush.
constexpr std::size_t kFlushBytes = 64 * 1024;

}  // namespace

FileWriter::FileWriter(std::string path, WriteOptions options) : m_path(std::move(path)), m_options(options) {}

FileWriter::~FileWriter()
{
    discard();
}

bool FileWriter::open()
{
    if (m_file.handle != systemfile::kNoHandle || failed())
        return false;
    systemfile::Target target;
    SystemError error;
    if (!systemfile::resolveTarget(m_path, m_options.followLink, target, error))
        return fail(error);
    m_target = target.path;
    // When replaceExisting is false, the only case allowed is nothing at the path, so a folder
    // there fails with EEXIST rather than EISDIR.
    if (target.kind != FileKind::Missing && !m_options.replaceExisting)
        return fail(EEXIST);
    if (target.kind == FileKind::Folder)
        return fail(EISDIR);
    // Only ordinary files are replaced: a pipe or a device replaced by a file would
    // be gone for every program that uses it.
    if (const std::string wrongKind = wrongKindReason(target.kind); !wrongKind.empty())
        return fail(SystemError{EINVAL, wrongKind});
    // The user's write protection holds, as it does for a shell's redirection.
    if (target.readOnly)
        return fail(EACCES);
    if (!systemfile::createNewFile(target, m_file, error))
        return fail(error);
    m_buffer.reserve(kFlushBytes);
    return true;
}

bool FileWriter::write(std::string_view bytes)
{
    if (m_file.handle == systemfile::kNoHandle || failed())
        return fail(m_error ? m_error : EBADF);
    m_buffer.append(bytes);
    return m_buffer.size() < kFlushBytes || flush();
}

bool FileWriter::flush()
{
    SystemError error;
    if (!systemfile::writeAll(m_file, m_buffer.data(), m_buffer.size(), error))
        return fail(error);
    m_bytes += m_buffer.size();
    m_buffer.clear();
    return true;
}

bool FileWriter::commit()
{
    if (m_file.handle == systemfile::kNoHandle || failed())
        return fail(m_error ? m_error : EBADF);
    if (!flush())
        return false;
    SystemError error;
    FileStamp stamp;
    if (!systemfile::syncFile(m_file, stamp, error))
        return fail(error);
    // Every byte handed over is on disk: the size says so, or something went missing.
    if (stamp.size < 0 || static_cast<unsigned long long>(stamp.size) != m_bytes)
        return fail(EIO);
    if (!systemfile::putInPlace(m_file, m_target, m_options.replaceExisting, stamp, error))
        return fail(error);
    m_written = stamp;
    return true;
}

void FileWriter::discard()
{
    systemfile::removeNewFile(m_file);
    m_buffer.clear();
}

bool FileWriter::fail(const SystemError& error)
{
    if (m_error == 0) {
        // A code of 0 still counts as a failure and is stored as EIO, so that failed() turns true.
        m_error = error.code ? error.code : EIO;
        m_reason = error.words;
    }
    discard();
    return false;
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

}  // namespace vantorel
