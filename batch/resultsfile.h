#pragma once

#include <string>
#include <string_view>

namespace vantorel {

// Where the results table goes: standard output, or a file that is written beside
// its final name and put in place only once complete, so a failed run leaves an
// earlier file as it was (and an INPUT named as the output is read whole first).
class ResultsFile {
public:
    ResultsFile() = default;
    ~ResultsFile();
    ResultsFile(const ResultsFile&) = delete;
    ResultsFile& operator=(const ResultsFile&) = delete;

    // `path` empty or "-": standard output.
    bool open(const std::string& path, std::string& error);
    // Buffered; a failure shows at the next flush or at commit().
    void write(std::string_view text);
    bool failed() const { return m_errno != 0; }
    // Writes out the rest and puts the file in place.
    bool commit(std::string& error);

private:
    void flush();
    std::string errorText() const;

    std::string m_path;
    std::string m_temporary;
    int m_fd = -1;
    int m_errno = 0;
    std::string m_buffer;
};

}  // namespace vantorel
