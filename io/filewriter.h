#pragma once

#include "io/filestamp.h"

#include <string>
#include <string_view>

namespace vantorel {

struct WriteOptions {
    // False: a file already at the path is left as it is, and the write fails with EEXIST.
    bool replaceExisting = true;
    // True: a link at the path keeps pointing where it did and the file it names is
    // replaced. False: the link itself is replaced, so nothing is written through it.
    bool followLink = true;
};

// The one way the programs write a file. The bytes go into a new file beside the
// target, every write, the sync and the size are checked, and only then does the new
// file take the target's place, in one rename. Until then the target is untouched;
// after any failure it is byte-identical to before (or still absent) and the new file
// is gone. A file that is replaced keeps its permission bits.
class FileWriter {
public:
    explicit FileWriter(std::string path, WriteOptions options = {});
    // Anything not committed is discarded.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Makes the new file; false when it cannot be made.
    bool open();
    // Buffered: a failure may show only at a later write or at commit(). After a
    // failure every call fails and nothing more is written.
    bool write(std::string_view bytes);
    // Writes out the rest, syncs it to disk, checks its size and puts it in place.
    bool commit();
    // Removes the new file and leaves the target as it was.
    void discard();

    bool failed() const { return m_error != 0; }
    // The first failure's errno, 0 while there is none.
    int error() const { return m_error; }
    // The first failure in the system's words ("No space left on device").
    std::string reason() const;
    // The file written, as it stands after commit().
    const FileStamp& written() const { return m_written; }

private:
    bool fail(int error);
    bool flush();
    void removeTemporary();

    std::string m_path;
    WriteOptions m_options;
    std::string m_target;     // m_path, or the file a link there names
    std::string m_temporary;  // the new file, while it exists
    int m_fd = -1;
    int m_error = 0;
    int m_slot = -1;          // where the new file's name waits for a signal
    unsigned long long m_bytes = 0;
    std::string m_buffer;
    FileStamp m_written;
};

// Writes `bytes` as the whole of the file at `path` with a FileWriter. Returns the
// empty text, or the reason it failed. `written`, when given, receives the new file's
// stamp.
std::string writeWholeFile(const std::string& path, std::string_view bytes, const WriteOptions& options = {},
                           FileStamp* written = nullptr);

// From now on SIGINT, SIGTERM, SIGHUP and SIGPIPE first remove the new files of
// unfinished FileWriters, then end the program as the signal would have. Signals that
// the program was started ignoring stay ignored.
void removeUnfinishedFilesOnSignals();

}  // namespace vantorel
