#pragma once

// File names and folders as a user without root meets them: names in bytes that are not
// UTF-8, and folders that cannot be searched, which stop root only when it acts as
// someone else. POSIX only: on Windows names are UTF-16 and folders have no search bit.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <string>

namespace vantorel::test {

// Writes `bytes` as the whole of the file named by the system's bytes `path`, which
// QFile cannot name when they are not UTF-8.
inline bool writeNative(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

// The names in `folder` as the system's bytes, hidden ones too.
inline QList<QByteArray> nativeNamesIn(const QByteArray& folder)
{
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes `folder` and everything in it. QDir cannot name what is in it when the names
// are not UTF-8, so a QTemporaryDir holding such names leaves them behind.
inline void removeNativeTree(const QByteArray& folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(folder.toStdString()), ignored);
}

// The user and group that permissions apply to when the test runs as root.
inline bool nobodyIds(uid_t& user, gid_t& group)
{
    const passwd* entry = ::getpwnam("nobody");
    if (!entry)
        return false;
    user = entry->pw_uid;
    group = entry->pw_gid;
    return true;
}

// While it lives, this process acts as nobody when it runs as root (its effective
// user and group), so that folder permissions stop it as they stop a user; as any other
// user it changes nothing.
class ActAsNobody {
public:
    ActAsNobody()
    {
        uid_t user = 0;
        gid_t group = 0;
        if (::geteuid() == 0 && nobodyIds(user, group) && ::setegid(group) == 0) {
            if (::seteuid(user) == 0)
                m_switched = true;
            else
                (void)::setegid(0);
        }
    }
    ~ActAsNobody()
    {
        if (m_switched && ::seteuid(0) == 0)
            (void)::setegid(0);
    }
    ActAsNobody(const ActAsNobody&) = delete;
    ActAsNobody& operator=(const ActAsNobody&) = delete;

private:
    bool m_switched = false;
};

// The command line that runs `program` with `arguments` as nobody when the test runs
// as root (through setpriv), else as it is.
inline QStringList commandAsNobody(const QString& program, const QStringList& arguments)
{
    if (::geteuid() != 0)
        return QStringList{program} + arguments;
    return QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                       QStringLiteral("--clear-groups"), program} +
           arguments;
}

// Makes `parent` open to everybody and `folder` inside it a folder that nobody may
// search (mode 0600): the file in it can then be reached by no user but root. Returns
// false when a step failed.
inline bool makeUnsearchable(const QString& parent, const QString& folder)
{
    return ::chmod(QFile::encodeName(parent).constData(), 0755) == 0 && QDir(parent).mkpath(folder) &&
           ::chmod(QFile::encodeName(folder).constData(), 0600) == 0;
}

// Gives a folder its search permission back, so that it can be cleaned away.
inline void makeSearchable(const QString& folder)
{
    (void)::chmod(QFile::encodeName(folder).constData(), 0700);
}

// Watches a named pipe while it lives: whether anybody opened it to read. A reader
// that would wait for ever gets the end of the pipe at once, so that a program that
// reads what it should not still goes on and the test can say so.
class PipeReaderWatch {
public:
    explicit PipeReaderWatch(QByteArray pipe)
        : m_pipe(std::move(pipe)), m_thread([this] {
              while (!m_stop) {
                  const int fd = ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0) {  // without a reader the open fails with ENXIO
                      m_seen = true;
                      ::close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          })
    {
    }
    ~PipeReaderWatch()
    {
        m_stop = true;
        m_thread.join();
    }
    PipeReaderWatch(const PipeReaderWatch&) = delete;
    PipeReaderWatch& operator=(const PipeReaderWatch&) = delete;

    bool readerSeen() const { return m_seen; }

private:
    QByteArray m_pipe;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_seen = false;
    std::thread m_thread;
};

}  // namespace vantorel::test
