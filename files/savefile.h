#pragma once

#include <QByteArray>
#include <QString>

namespace vantorel {

// Writes bytes to path atomically: on any failure (no permission, a full disk, a
// folder gone) the earlier file stays as it was. Returns the empty text on success,
// else the reason in plain words.
QString saveFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace vantorel
