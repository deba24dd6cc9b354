#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace vantorel {

// File names as the system gives them (bytes on Linux) carried in a QString without
// loss. Qt's own conversion turns bytes that are not UTF-8 into U+FFFD, so that
// "caf\xE9.vantorel" would name a file that is not there; here each such byte rides
// as a lone surrogate U+DC80..U+DCFF and comes back as itself. Every name that reaches
// the system from a QString goes through nativeName(); every name the system gives
// comes in through nameFromNative(); a name shown to the user goes through shownName().

// The system's bytes for a name: UTF-8, with each carried byte put back as it was.
QByteArray nativeName(const QString& name);

// A name from the system: UTF-8 as its text, each byte that is not part of
// well-formed UTF-8 carried as a lone surrogate.
QString nameFromNative(QByteArrayView bytes);

// The name as a message or a menu shows it: each carried byte as U+FFFD.
QString shownName(const QString& name);

// The name made absolute and clean, against the working folder's bytes when relative.
// QFileInfo::absoluteFilePath() goes through Qt's conversion and would lose carried
// bytes, of the name or of the working folder.
QString absoluteName(const QString& name);

}  // namespace vantorel
