/*
 * Puts a file's stamp or failed open into words that follow its name. whyNotReadable stats first,
 * passes a missing file to whyNotThere and refuses folders. Only then does it open the file as an
 * ordinary one, closing it at once; an empty result means it can be read.
 */
#include "files/filelookup.h"

#include "files/nativename.h"
#include "io/ordinaryfile.h"
#include "io/pathreach.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vantorel {

using namespace Qt::Literals::StringLiterals;

bool isGone(const FileStamp& stamp)
{
    return !stamp.exists && (stamp.error == ENOENT || stamp.error == ENOTDIR);
}

QString whyNotThere(const QString& path, const FileStamp& stamp)
{
    if (isGone(stamp))
        return u"the file does not exist"_s;
    if (stamp.error != EACCES)
        return u"the file cannot be looked at (%1)"_s.arg(QString::fromLocal8Bit(std::strerror(stamp.error)));
    // Only a permission error is traced to the folder that blocks the way. The reason comes back
    // as bytes, so it is read with carried bytes kept and then shown with them as U+FFFD.
    const std::string reason = unreachableReason(nativeName(path).toStdString(), stamp.error);
    return QDir::toNativeSeparators(shownName(nameFromNative(reason)));
}

QString whyNotReadable(const QString& path)
{
    const std::string native = nativeName(path).toStdString();
    const FileStamp stamp = fileStamp(native);
    if (!stamp.exists)
        return whyNotThere(path, stamp);
    if (stamp.folder)
        return u"this is a folder, not a file"_s;
    std::string reason;
    bool wrongKind = false;
    const int fd = openOrdinaryFile(native, reason, &wrongKind);
    if (fd < 0) {
        const QString why = QString::fromLocal8Bit(reason);
        return wrongKind ? why : u"the file cannot be read (%1)"_s.arg(why);
    }
    ::close(fd);
    return {};
}

}  // namespace vantorel
