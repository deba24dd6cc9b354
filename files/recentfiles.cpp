#include "files/recentfiles.h"

#include "files/filelookup.h"
#include "files/nativename.h"
#include "io/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QVariant>

namespace vantorel {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kKey = u"recentFiles"_s;
const QString kOrganization = u"Calden"_s;
const QString kApplication = u"Vantorel"_s;

// The publisher is the application's organisation when one is set (the tests set their
// own), Calden otherwise.
QString organization()
{
    const QString name = QCoreApplication::organizationName();
    return name.isEmpty() ? kOrganization : name;
}

// Where Qt keeps a program's settings on each system: the registry on Windows
// (HKEY_CURRENT_USER\Software\Calden\Vantorel); elsewhere Calden/Vantorel.ini in the
// user's configuration folder, as it has always been.
QSettings settings()
{
    constexpr QSettings::Format format = kSettingsInRegistry ? QSettings::NativeFormat : QSettings::IniFormat;
    return QSettings(format, QSettings::UserScope, organization(), kApplication);
}

QString canonical(const QString& path)
{
    return absoluteName(path);
}

// The folder QSettings keeps a scope's files in, asked of QSettings itself (so that
// QSettings::setPath counts) for a name whose files are not there to be read.
QString settingsFolder(QSettings::Scope scope)
{
    const QString probe = QSettings(QSettings::IniFormat, scope, u"Vantorel settings probe"_s, u"probe"_s).fileName();
    return QFileInfo(QFileInfo(probe).absolutePath()).absolutePath();
}

// A name that is not UTF-8 is kept as its bytes, since the settings file would change
// a carried byte; the others as text, as earlier versions kept them all.
QVariant storedPath(const QString& path)
{
    const QByteArray native = nativeName(path);
    return native == path.toUtf8() ? QVariant(path) : QVariant(native);
}

QString pathStored(const QVariant& value)
{
    return value.typeId() == QMetaType::QByteArray ? nameFromNative(value.toByteArray()) : value.toString();
}

}  // namespace

RecentFiles::RecentFiles() : m_settingsUsable(settingsProblem().isEmpty())
{
    // Settings that cannot be written are read once; the list then lives in this run.
    if (m_settingsUsable && !readOnlySettings().isEmpty()) {
        m_thisRun = paths();
        m_settingsUsable = false;
    }
}

QString RecentFiles::settingsProblem()
{
    // Each scope's file for the program and, as a fallback, for its organization, and
    // the lock file QSettings takes beside each while it writes (QLockFile opens it,
    // and would wait on a named pipe, or try for ever to take a folder's name).
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        const QDir folder(settingsFolder(scope));
        for (const QString& name : {organization() + u'/' + kApplication + u".ini"_s, organization() + u".ini"_s}) {
            for (const QString& file : {folder.filePath(name), folder.filePath(name + u".lock"_s)}) {
                const FileStamp stamp = fileStamp(nativeName(file).toStdString());
                if (isGone(stamp))
                    continue;
                QString problem = whyNotReadable(file);
                // Qt reads a settings file whole, and a large one keeps the window from
                // starting for long.
                if (problem.isEmpty() && stamp.size > kMaxSettingsBytes)
                    problem = u"the file is larger than 1 MiB, too large for settings"_s;
                if (!problem.isEmpty())
                    return shownName(QDir::toNativeSeparators(file)) + u": "_s + problem;
            }
        }
    }
    return {};
}

QString RecentFiles::readOnlySettings()
{
    if constexpr (kSettingsInRegistry)
        return {};
    const QString file = settings().fileName();
    const QFileInfo info(file);
    const bool writable = info.exists() ? info.isWritable()
                                        : !QFileInfo(info.absolutePath()).exists() ||
                                              QFileInfo(info.absolutePath()).isWritable();
    return writable ? QString() : shownName(QDir::toNativeSeparators(file));
}

QStringList RecentFiles::paths() const
{
    QStringList paths;
    if (!m_settingsUsable) {
        paths = m_thisRun;
    } else {
        const QVariant value = settings().value(kKey);
        // One entry reads back as a single value, several as a list.
        const QVariantList list = value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList
                                      ? value.toList()
                                      : QVariantList{value};
        for (const QVariant& entry : list)
            paths << pathStored(entry);
    }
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
    store(list.mid(0, kMaxCount));
}

void RecentFiles::remove(const QString& path)
{
    QStringList list = paths();
    list.removeAll(canonical(path));
    store(list);
}

void RecentFiles::store(const QStringList& paths)
{
    if (!m_settingsUsable) {
        m_thisRun = paths;
        return;
    }
    QVariantList values;
    bool allText = true;
    for (const QString& path : paths) {
        values << storedPath(path);
        allText = allText && values.constLast().typeId() == QMetaType::QString;
    }
    if (allText)
        settings().setValue(kKey, paths);
    else
        settings().setValue(kKey, values);
}

}  // namespace vantorel
