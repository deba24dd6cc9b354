#include "files/recentfiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace vantorel {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kKey = u"recentFiles"_s;

// Where Qt keeps a program's settings on each system: the registry on Windows
// (HKEY_CURRENT_USER\Software\Calden\Vantorel); elsewhere Calden/Vantorel.ini in the
// user's configuration folder, as it has always been. The publisher is the application's
// organisation when one is set (the tests set their own), Calden otherwise.
QSettings settings()
{
#ifdef Q_OS_WIN
    constexpr QSettings::Format format = QSettings::NativeFormat;
#else
    constexpr QSettings::Format format = QSettings::IniFormat;
#endif
    const QString organisation = QCoreApplication::organizationName();
    return QSettings(format, QSettings::UserScope, organisation.isEmpty() ? u"Calden"_s : organisation,
                     u"Vantorel"_s);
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
