/*
 * Connects Qt's file names and byte arrays to the io/ file writer. Paths go out through ioPath,
 * and the writer's reasons come back through ioText. FileWriterDevice lets a streaming Qt writer
 * feed one FileWriter: open() starts the new file, each writeData() passes bytes straight through,
 * and commit() or discard() ends it.
 */
#include "files/savefile.h"

#include "files/nativename.h"

namespace vantorel {

std::string ioPath(const QString& path)
{
    return nativeName(path).toStdString();
}

QString ioText(const std::string& text)
{
    return shownName(nameFromNative(QByteArrayView(text.data(), qsizetype(text.size()))));
}

QString saveFileAtomically(const QString& path, const QByteArray& bytes, FileStamp* written)
{
    const std::string reason =
        writeWholeFile(ioPath(path), std::string_view(bytes.constData(), std::size_t(bytes.size())), {}, written);
    return ioText(reason);
}

FileWriterDevice::FileWriterDevice(const QString& path, const WriteOptions& options)
    : m_file(ioPath(path), options)
{
}

bool FileWriterDevice::open(OpenMode mode)
{
    if ((mode & ReadOnly) || !(mode & WriteOnly) || !m_file.open()) {
        setErrorString(reason());
        return false;
    }
    // Unbuffered, so Qt keeps no buffer of its own between the caller and writeData.
    return QIODevice::open(mode | Unbuffered);
}

bool FileWriterDevice::commit()
{
    // The device is closed whether or not the commit worked, so a failed commit also leaves it
    // closed.
    const bool committed = isOpen() && m_file.commit();
    if (!committed)
        setErrorString(reason());
    QIODevice::close();
    return committed;
}

QString FileWriterDevice::reason() const
{
    return ioText(m_file.reason());
}

qint64 FileWriterDevice::readData(char*, qint64)
{
    return -1;
}

qint64 FileWriterDevice::writeData(const char* data, qint64 size)
{
    if (!m_file.write(std::string_view(data, std::size_t(size)))) {
        setErrorString(reason());
        return -1;
    }
    return size;
}

}  // namespace vantorel
