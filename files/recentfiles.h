#pragma once

#include <QString>
#include <QStringList>

namespace vantorel {

// The last assessment files opened or saved, newest first, at most four; the only
// thing the program remembers between runs. Kept in the user's settings.
class RecentFiles {
public:
    static constexpr int kMaxCount = 4;

    QStringList paths() const;
    // Puts the file first, dropping an older mention of it and the oldest beyond four.
    void add(const QString& path);
    void remove(const QString& path);
};

}  // namespace vantorel
