/*
 * Converts file names between the system's bytes and QString, carrying each byte that is not
 * well-formed UTF-8 as a lone low surrogate so that a round trip gives back the same bytes.
 * nameFromNative makes the carried units, nativeName turns them back, shownName hides them for
 * display, and absoluteName builds on the working folder's bytes.
 */
#include "files/nativename.h"

#include "core/outsidetext.h"
#include "io/pathreach.h"

#include <QDir>

#include <string_view>

namespace vantorel {

namespace {

// Byte 0xE9, for example, rides as 0xDC80 + (0xE9 - 0x80) = 0xDCE9.
constexpr char16_t kCarriedFirst = 0xDC80;  // carries byte 0x80; 0xDCFF carries 0xFF
constexpr char16_t kCarriedLast = 0xDCFF;

bool isCarriedByte(char16_t unit)
{
    return unit >= kCarriedFirst && unit <= kCarriedLast;
}

// Length of the well-formed UTF-8 sequence at the start of `bytes`, or 0.
qsizetype sequenceLength(std::string_view bytes)
{
    // Returns the shortest prefix, up to four bytes, that isValidUtf8 accepts; 0 makes the caller
    // carry the first byte alone.
    for (std::size_t length = 1; length <= 4 && length <= bytes.size(); ++length) {
        if (isValidUtf8(bytes.substr(0, length)))
            return qsizetype(length);
    }
    return 0;
}

}  // namespace

QByteArray nativeName(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype plainFrom = 0;
    const auto flushPlain = [&](qsizetype to) {
        bytes += QStringView(name).mid(plainFrom, to - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name.at(i).unicode();
        if (!isCarriedByte(unit))
            continue;
        // A low surrogate after a high one is half of a pair, not a carried byte.
        if (i > 0 && QChar::isHighSurrogate(name.at(i - 1).unicode()))
            continue;
        flushPlain(i);
        // Undoes the carrying: 0xDCE9 - 0xDC80 + 0x80 gives byte 0xE9, after the plain text before
        // it has gone out as UTF-8.
        bytes += char(unit - kCarriedFirst + 0x80);
        plainFrom = i + 1;
    }
    flushPlain(name.size());
    return bytes;
}

QString nameFromNative(QByteArrayView bytes)
{
    const std::string_view text(bytes.data(), std::size_t(bytes.size()));
    if (isValidUtf8(text))
        return QString::fromUtf8(bytes);
    QString name;
    name.reserve(bytes.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const qsizetype length = sequenceLength(text.substr(i));
        if (length > 0) {
            name += QString::fromUtf8(text.data() + i, length);
            i += std::size_t(length);
        } else {
            // A byte that starts no well-formed sequence becomes one carried unit, and the scan
            // moves on by a single byte.
            name += QChar(char16_t(kCarriedFirst + (static_cast<unsigned char>(text[i]) - 0x80)));
            ++i;
        }
    }
    return name;
}

QString shownName(const QString& name)
{
    QString shown = name;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const char16_t unit = shown.at(i).unicode();
        // A surrogate without its partner is a carried byte or a stray half, and is shown as
        // U+FFFD; a proper pair is left as it is.
        if (QChar::isLowSurrogate(unit) && !(i > 0 && QChar::isHighSurrogate(shown.at(i - 1).unicode())))
            shown[i] = QChar::ReplacementCharacter;
        else if (QChar::isHighSurrogate(unit) && !(i + 1 < shown.size() && QChar::isLowSurrogate(shown.at(i + 1).unicode())))
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QString absoluteName(const QString& name)
{
    if (!QDir::isRelativePath(name))
        return QDir::cleanPath(name);
    const std::string folder = currentFolder();
    // When currentFolder gives nothing, Qt's current path is used instead, which cannot hold
    // carried bytes.
    const QString base = folder.empty() ? QDir::currentPath() : nameFromNative(folder);
    return QDir::cleanPath(base + u'/' + name);
}

}  // namespace vantorel
