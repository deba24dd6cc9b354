#include "files/jsontokens.h"

#include <QSet>

#include <algorithm>

namespace vantorel {

namespace {

// The levels whose numbers are kept: the file's fields and the fields of its objects.
constexpr qsizetype kNumberDepth = 2;

struct Level {
    bool object = false;
    bool expectKey = false;  // an object's next string is a key
    QString key;             // an object's current key
    QSet<QString> keys;      // an object's keys so far
};

// Reads the string whose opening quote is at `at`, leaves `at` past its closing quote
// and returns it decoded; `control` becomes where the first unescaped control
// character stands, if it is still -1.
QString readString(const QByteArray& json, qsizetype& at, qsizetype& control)
{
    QString text;
    QByteArray run;  // raw UTF-8 bytes not yet decoded
    const auto flush = [&] {
        text += QString::fromUtf8(run);
        run.clear();
    };
    ++at;
    while (at < json.size() && json[at] != '"') {
        const char c = json[at++];
        if (static_cast<unsigned char>(c) < 0x20 && control < 0)
            control = at - 1;
        if (c != '\\') {
            run += c;
            continue;
        }
        if (at >= json.size())
            break;
        const char escaped = json[at++];
        flush();
        switch (escaped) {
        case 'b': text += u'\b'; break;
        case 'f': text += u'\f'; break;
        case 'n': text += u'\n'; break;
        case 'r': text += u'\r'; break;
        case 't': text += u'\t'; break;
        case 'u': {
            // One UTF-16 unit; a surrogate pair comes as two escapes, joined in the QString.
            // Four hex digits: Qt's reader has accepted the document before it is scanned.
            text += QChar(char16_t(json.mid(at, 4).toUShort(nullptr, 16)));
            at = std::min(at + 4, json.size());
            break;
        }
        default: text += QLatin1Char(escaped); break;  // " \ /
        }
    }
    flush();
    ++at;  // the closing quote
    return text;
}

bool isNumberCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace

QByteArray JsonTokens::numberAt(const QStringList& path) const
{
    for (const auto& [at, text] : numbers) {
        if (at == path)
            return text;
    }
    return {};
}

JsonTokens scanJsonTokens(const QByteArray& json)
{
    JsonTokens tokens;
    // A list of levels, not recursion: nesting as deep as the parser allows costs no stack.
    std::vector<Level> levels;
    const auto path = [&levels] {
        QStringList keys;
        for (const Level& level : levels)
            keys.append(level.key);
        return keys;
    };
    qsizetype at = 0;
    while (at < json.size()) {
        const char c = json[at];
        if (c == '{' || c == '[') {
            levels.push_back({c == '{', c == '{', {}, {}});
            ++at;
        } else if (c == '}' || c == ']') {
            if (!levels.empty())
                levels.pop_back();
            ++at;
        } else if (c == ',') {
            if (!levels.empty() && levels.back().object)
                levels.back().expectKey = true;
            ++at;
        } else if (c == '"') {
            const QString text = readString(json, at, tokens.controlCharacterAt);
            if (levels.empty() || !levels.back().expectKey)
                continue;
            Level& level = levels.back();
            level.expectKey = false;
            level.key = text;
            if (level.keys.contains(text)) {
                if (tokens.repeatedKey.isEmpty())
                    tokens.repeatedKey = path().join(u'.');
            } else {
                level.keys.insert(text);
            }
        } else if (c >= 'a' && c <= 'z') {
            while (at < json.size() && json[at] >= 'a' && json[at] <= 'z')
                ++at;  // true, false, null
        } else if (isNumberCharacter(c)) {
            const qsizetype start = at;
            while (at < json.size() && isNumberCharacter(json[at]))
                ++at;
            // Only numbers that are values of objects' keys down to the depth kept.
            if (!levels.empty() && levels.size() <= std::size_t(kNumberDepth) &&
                std::all_of(levels.begin(), levels.end(), [](const Level& level) { return level.object; }))
                tokens.numbers.emplace_back(path(), json.mid(start, at - start));
        } else {
            ++at;  // white space and ':'
        }
    }
    return tokens;
}

}  // namespace vantorel
