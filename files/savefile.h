#pragma once

#include "io/filewriter.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace vantorel {

// A file name as io/ takes it: the system's bytes on POSIX, UTF-8 on Windows.
std::string ioPath(const QString& path);
// A text of io/'s (a reason, which may hold a file name) for Qt.
QString ioText(const std::string& text);

// The one file writer (io/filewriter.h) for Qt's names and bytes: `bytes` become the
// whole file at `path`, or the earlier file stays as it was. Returns the empty text on
// success, else the reason in the system's words ("No space left on device").
// `written`, when given, receives the new file's stamp.
QString saveFileAtomically(const QString& path, const QByteArray& bytes, FileStamp* written = nullptr);

// A device for Qt's writers that stream (QPdfWriter) into the one file writer: the file
// takes its place at commit(), and only if every byte handed over was written.
class FileWriterDevice final : public QIODevice {
public:
    explicit FileWriterDevice(const QString& path, const WriteOptions& options = {});

    // Write-only; makes the new file beside the target.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // Puts the file in place; false when anything failed on the way.
    bool commit();
    // Removes the new file; the target stays as it was.
    void discard() { m_file.discard(); }

    // The first failure: errno (0 while there is none) and the system's words for it.
    int error() const { return m_file.error(); }
    QString reason() const;

protected:
    qint64 readData(char* data, qint64 size) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    FileWriter m_file;
};

}  // namespace vantorel
