#pragma once

#include "io/filestamp.h"
#include "io/systemfile.h"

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
// target (without a name, where the system allows it), every write, the sync and the
// size are checked, and only then does the new file take the target's place, in one
// step. Until then the target is untouched; after any failure it is byte-identical to
// before (or still absent) and the new file is gone. Only an ordinary file is replaced,
// and only one the user may write: a read-only file, a folder, a named pipe or a device
// is refused.
//
// A file that is replaced keeps what it is: its owner, group, permissions and access
// list (on Windows, its security and attributes), and its other names. Where the new
// file cannot take them (the file belongs to another user and only root may give it
// to them, it has more than one name, or its access list cannot be copied), the new
// content is instead copied over the old file, which so stays the same file: the new
// content is first whole and on disk beside it, the earlier content is kept beside it
// until the copy is whole, and after a failure the file holds its earlier content
// again, or the reason names the files beside it that hold the earlier and the new.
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
    // The first failure in the system's words ("No space left on device"), naming the
    // folder or the link when it, not the file, is what failed.
    std::string reason() const { return m_reason; }
    // The file written, as it stands after commit().
    const FileStamp& written() const { return m_written; }

private:
    bool fail(const SystemError& error);
    bool fail(int code) { return fail(systemError(code)); }
    bool flush();

    std::string m_path;
    WriteOptions m_options;
    std::string m_target;  // m_path, or the file a link there names
    systemfile::NewFile m_file;
    int m_error = 0;
    std::string m_reason;
    unsigned long long m_bytes = 0;
    std::string m_buffer;
    FileStamp m_written;
};

// Writes `bytes` as the whole of the file at `path` with a FileWriter. Returns the
// empty text, or the reason it failed. `written`, when given, receives the new file's
// stamp.
std::string writeWholeFile(const std::string& path, std::string_view bytes, const WriteOptions& options = {},
                           FileStamp* written = nullptr);

// From now on the signals that end a program (SIGINT, SIGTERM, SIGHUP, SIGPIPE,
// SIGQUIT, SIGUSR1, SIGALRM, and SIGXFSZ with a word on standard error) first remove the
// new files of unfinished FileWriters, then end the program as the signal would have;
// signals that the program was started ignoring stay ignored. On Windows, Ctrl+C,
// Ctrl+Break and the closing of the console do the same.
void removeUnfinishedFilesOnSignals();

}  // namespace vantorel
