#pragma once

#include <QString>
#include <QStringList>

namespace vantorel {

// The last assessment files opened or saved, newest first, at most four; the only
// thing the program remembers between runs. Kept in the user's settings; when those
// cannot be read as an ordinary file (settingsProblem()), kept for this run only.
class RecentFiles {
public:
    static constexpr int kMaxCount = 4;

    RecentFiles();

    QStringList paths() const;
    // Puts the file first, dropping an older mention of it and the oldest beyond four.
    void add(const QString& path);
    void remove(const QString& path);

    // Why the settings cannot be used, naming the file ("/home/u/.config/Calden/
    // Vantorel.ini: this is a named pipe, not a file"); empty when they can. Qt reads
    // a settings file as it opens it and would wait for ever on a named pipe, so every
    // file it would read or lock is looked at first; one over 1 MiB is refused too.
    static QString settingsProblem();
    // The user's settings file, when it (or, while there is none, its folder) may not
    // be written: the list is then read from it once and kept for this run only.
    // Empty when it may be written.
    static QString readOnlySettings();

    // A settings file larger than this is left alone, as one that cannot be read.
    static constexpr qint64 kMaxSettingsBytes = 1024 * 1024;

private:
    void store(const QStringList& paths);

    bool m_settingsUsable;
    QStringList m_thisRun;  // the list while the settings are not usable
};

}  // namespace vantorel
