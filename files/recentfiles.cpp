#include "files/recentfiles.h"

#include <QFileInfo>
#include <QSettings>

namespace vantorel {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kKey = u"recentFiles"_s;

QSettings settings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, u"Calden"_s, u"Vantorel"_s);
}

QString canonical(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

QStringList RecentFiles::paths() const
{
    QStringList paths = settings().value(kKey).toStringList();
    paths.removeAll(QString());
    paths.removeDuplicates();
    return paths.mid(0, kMaxCount);
}

void RecentFiles::add(const QString& path)
{
    QStringList list = paths();
    const QString file = canonical(path);
    list.removeAll(file);
    list.prepend(file);
    settings().setValue(kKey, list.mid(0, kMaxCount));
}

void RecentFiles::remove(const QString& path)
{
    QStringList list = paths();
    list.removeAll(canonical(path));
    settings().setValue(kKey, list);
}

}  // namespace vantorel
