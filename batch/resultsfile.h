#pragma once

#include "io/filewriter.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantorel {

// Where the results table goes: standard output, or a file. An ordinary file (or one
// that a link names) is written beside its final name and put in its place only by a
// run that commits it, so a failed run leaves an earlier file as it was (and an INPUT
// named as the output is read whole first). Anything else, a device or a pipe, is
// written into as a shell redirection would.
class ResultsFile {
public:
    ResultsFile() = default;
    ResultsFile(const ResultsFile&) = delete;
    ResultsFile& operator=(const ResultsFile&) = delete;

    // `path` empty or "-": standard output.
    bool open(const std::string& path, std::string& error);
    // Buffered; a failure shows at the next flush or at commit().
    void write(std::string_view text);
    bool failed() const;
    // Writes out the rest and puts the file in place.
    bool commit(std::string& error);
    // Leaves the earlier file as it was (standard output and devices keep what they
    // were given).
    void discard();

private:
    void flush();
    std::string errorText() const;

    std::string m_path;
    std::optional<FileWriter> m_file;
    int m_fd = -1;  // standard output or a device, written into
    int m_errno = 0;
    std::string m_buffer;
};

}  // namespace vantorel
