#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace vantorel {

// What QJsonDocument does not keep of a JSON text: that an object names a key twice
// (it keeps the last value), and each number as it is written (it keeps a double, in
// which 0.99999999999999999 is 1); and what it lets through: a control character
// unescaped inside a string.
struct JsonTokens {
    // The first key an object names twice, with the keys that lead to it ("version",
    // "factors.B"); empty when there is none.
    QString repeatedKey;
    // The numbers of the top-level object and of the objects in it, each with the keys
    // that lead to it ({"factors", "B"}) and its text as written.
    std::vector<std::pair<QStringList, QByteArray>> numbers;
    // Where the first control character (below U+0020) stands unescaped inside a string,
    // from 0; -1 when there is none. JSON has them only as escapes.
    qsizetype controlCharacterAt = -1;

    // The text of the number at `path`; empty when there is none.
    QByteArray numberAt(const QStringList& path) const;
};

// Scans a text that QJsonDocument has read without error; the keys are compared as
// QJsonDocument decodes them, escapes and all.
JsonTokens scanJsonTokens(const QByteArray& json);

}  // namespace vantorel
