#include "files/assessmentfile.h"

#include "core/outsidetext.h"
#include "core/shapes.h"
#include "core/tables.h"
#include "files/coretext.h"
#include "files/filelookup.h"
#include "files/jsontokens.h"
#include "files/nativename.h"
#include "files/savefile.h"
#include "io/ordinaryfile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <unistd.h>
#include <utility>

namespace vantorel {

namespace {

using namespace Qt::Literals::StringLiterals;

const QString kFormat = u"vantorel-assessment"_s;
constexpr int kVersion = 1;
constexpr std::array<char, 5> kFactorLetters = {'A', 'B', 'C', 'D', 'E'};

// How a value found in the file is named in a message.
QString describe(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null: return u"null"_s;
    case QJsonValue::Bool: return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Double: return u"the number "_s + QString::number(value.toDouble());
    case QJsonValue::String: return u"text"_s;
    case QJsonValue::Array: return u"a list"_s;
    case QJsonValue::Object: return u"an object"_s;
    case QJsonValue::Undefined: break;
    }
    return u"nothing"_s;
}

QString mustBe(const QString& field, const QString& what, const QJsonValue& value)
{
    return u"\"%1\" must be %2, not %3"_s.arg(field, what, describe(value));
}

// The numbers as the file writes them, for the fields that take whole numbers: a double
// cannot tell 0.99999999999999999 from 1, the text can.
struct Numbers {
    const JsonTokens& tokens;

    // The number's text as written, else as Qt has it.
    QString text(const QStringList& path, const QJsonValue& value) const
    {
        const QByteArray written = tokens.numberAt(path);
        return written.isEmpty() ? QString::number(value.toDouble()) : QString::fromLatin1(written);
    }

    // Written as a whole number: no fraction, no exponent.
    bool integral(const QStringList& path) const
    {
        const QByteArray written = tokens.numberAt(path);
        return !written.isEmpty() && !written.contains('.') && !written.contains('e') && !written.contains('E');
    }

    // The value at `path` when an int holds it; -0, as written, names no shape, option
    // or version, though the parser reads it as 0.
    std::optional<int> wholeNumber(const QStringList& path, const QJsonValue& value) const;
};

std::optional<int> Numbers::wholeNumber(const QStringList& path, const QJsonValue& value) const
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number || number < -2147483648.0 || number > 2147483647.0 ||
        (number == 0 && (std::signbit(number) || tokens.numberAt(path).startsWith('-'))))
        return std::nullopt;
    return int(number);
}

// Lines end with CR LF in the dialog and with LF in the file; a lone CR counts as a break,
// and so do the Unicode line and paragraph separators, which the dialog's address box
// shows as breaks too.
QString addressFromFile(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    text.replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
    return text.replace(u"\n"_s, u"\r\n"_s);
}

QString addressToFile(QString text)
{
    return text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
}

template <typename Entries>
int rowOf(const Entries& entries, const QString& text)
{
    for (std::size_t row = 0; row < entries.size(); ++row) {
        if (qs(entries[row].text) == text)
            return int(row);
    }
    return -1;
}

// Each check returns the first problem of its part of the file, or the empty text.
QString readFlashDensity(const QJsonObject& root, AssessmentInputs& out)
{
    const QJsonValue value = root.value(u"flashDensity"_s);
    if (value.isUndefined())
        return {};
    if (!value.isObject())
        return mustBe(u"flashDensity"_s, u"an object"_s, value);
    const QJsonObject flash = value.toObject();

    const QJsonValue uses = flash.value(u"uses"_s);
    if (!uses.isUndefined()) {
        const QString choice = uses.toString();
        if (uses.isString() && (choice == u"uk"_s || choice == u"world"_s))
            out.structure.ukChosen = choice == u"uk"_s;
        else if (uses.isString())
            return u"\"flashDensity.uses\" must be \"uk\" or \"world\", not \"%1\""_s.arg(choice);
        else
            return mustBe(u"flashDensity.uses"_s, u"\"uk\" or \"world\""_s, uses);
    }

    const QJsonValue uk = flash.value(u"uk"_s);
    if (uk.isString()) {
        out.structure.ukEntry = rowOf(ukFlashDensities(), uk.toString());
        if (out.structure.ukEntry < 0)
            return u"the flash density \"%1\" is not in the United Kingdom list"_s.arg(uk.toString());
    } else if (!uk.isNull() && !uk.isUndefined()) {
        return mustBe(u"flashDensity.uk"_s, u"text or null"_s, uk);
    }

    const QJsonValue world = flash.value(u"world"_s);
    if (world.isString()) {
        out.structure.worldEntry = rowOf(worldThunderstormDays(), world.toString());
        if (out.structure.worldEntry < 0)
            return u"the thunderstorm days \"%1\" are not in the World list"_s.arg(world.toString());
    } else if (!world.isNull() && !world.isUndefined()) {
        return mustBe(u"flashDensity.world"_s, u"text or null"_s, world);
    }
    return {};
}

QString readShape(const QJsonObject& root, const Numbers& numbers, AssessmentInputs& out)
{
    const QJsonValue value = root.value(u"shape"_s);
    if (value.isUndefined())
        return {};
    const QStringList path{u"shape"_s};
    const QString what = u"a whole number from 0 to %1"_s.arg(kShapeCount - 1);
    if (!value.isDouble())
        return mustBe(u"shape"_s, what, value);
    const QString written = numbers.text(path, value);
    if (!numbers.integral(path))
        return u"\"shape\" must be %1, not the number %2"_s.arg(what, written);
    const std::optional<int> shape = numbers.wholeNumber(path, value);
    if (!shape || !shapeAt(*shape))
        return u"shape %1 does not exist (the shapes are 0 to %2)"_s.arg(written).arg(kShapeCount - 1);
    out.structure.shape = *shape;
    return {};
}

QString readDimensions(const QJsonObject& root, AssessmentInputs& out)
{
    const QJsonValue value = root.value(u"dimensions"_s);
    if (value.isUndefined())
        return {};
    if (!value.isArray())
        return mustBe(u"dimensions"_s, u"a list of four texts"_s, value);
    const QJsonArray texts = value.toArray();
    if (texts.size() > 4)
        return u"\"dimensions\" has %1 entries; there are at most 4"_s.arg(texts.size());
    const std::size_t shown = shapes()[std::size_t(out.structure.shape)].fields.size();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (!texts[i].isString())
            return u"dimension %1 must be text, not %2"_s.arg(i + 1).arg(describe(texts[i]));
        // A field the shape shows takes the text only as a user could have typed it; the
        // others are empty once the shape is selected, whatever the file holds.
        if (std::size_t(i) >= shown)
            continue;
        // DimensionText views the text it was given: keep that alive while it is read.
        const std::string utf8 = texts[i].toString().toStdString();
        const DimensionText dimension = dimensionTextFromOutside(utf8);
        if (!dimension.readable)
            return u"dimension %1 %2"_s.arg(i + 1).arg(qs(unreadableDimensionMessage(dimension.text)));
        out.structure.dimText[std::size_t(i)] = dimension.text;
    }
    return {};
}

QString readFactors(const QJsonObject& root, const Numbers& numbers, AssessmentInputs& out)
{
    const QJsonValue value = root.value(u"factors"_s);
    if (value.isUndefined())
        return {};
    if (!value.isObject())
        return mustBe(u"factors"_s, u"an object"_s, value);
    const QJsonObject factors = value.toObject();
    for (std::size_t i = 0; i < kFactorLetters.size(); ++i) {
        const QChar letter = QLatin1Char(kFactorLetters[i]);
        const QJsonValue option = factors.value(QString(letter));
        if (option.isNull() || option.isUndefined())
            continue;
        const qsizetype count = qsizetype(factorTables()[i].options.size());
        const QStringList path{u"factors"_s, QString(letter)};
        if (!option.isDouble())
            return u"factor %1 must be an option number or null, not %2"_s.arg(QString(letter), describe(option));
        const QString written = numbers.text(path, option);
        if (!numbers.integral(path))
            return u"factor %1 must be an option number or null, not the number %2"_s.arg(QString(letter), written);
        const std::optional<int> number = numbers.wholeNumber(path, option);
        if (!number || *number < 1 || *number > count)
            return u"factor %1 option %2 does not exist (the page has %3)"_s.arg(letter).arg(written).arg(count);
        out.factors[i] = *number - 1;
    }
    return {};
}

QString readProject(const QJsonObject& root, AssessmentInputs& out)
{
    const QJsonValue value = root.value(u"project"_s);
    if (value.isUndefined())
        return {};
    if (!value.isObject())
        return mustBe(u"project"_s, u"an object"_s, value);
    const QJsonObject project = value.toObject();
    ProjectDetails& details = out.project;
    const std::pair<QString, std::string*> texts[] = {
        {u"company"_s, &details.company},   {u"contact"_s, &details.contact},
        {u"tel"_s, &details.telephone},     {u"fax"_s, &details.fax},
        {u"name"_s, &details.projectName},  {u"address"_s, &details.address},
        {u"reference"_s, &details.reference},
    };
    for (const auto& [key, field] : texts) {
        const QJsonValue text = project.value(key);
        if (text.isUndefined())
            continue;
        if (!text.isString())
            return mustBe(u"project."_s + key, u"text"_s, text);
        const QString value = text.toString();
        // "\ud800" alone is no character: taking it would change the text when it is kept.
        if (!value.isValidUtf16())
            return u"project.%1 holds half of a character (a lone UTF-16 surrogate)"_s.arg(key);
        const std::ptrdiff_t length = characterCount(value.toStdString());
        if (field != &details.address && length > kMaxDetailLength)
            return u"project.%1 is too long: %2 characters, at most %3"_s.arg(key).arg(length).arg(kMaxDetailLength);
        *field = (field == &details.address ? addressFromFile(value) : value).toStdString();
    }

    const QJsonValue logo = project.value(u"printLogo"_s);
    if (!logo.isUndefined()) {
        if (!logo.isBool())
            return mustBe(u"project.printLogo"_s, u"true or false"_s, logo);
        details.printLogo = logo.toBool();
    }
    return {};
}

QString readRoot(const QJsonObject& root, const Numbers& numbers, AssessmentInputs& out)
{
    const QJsonValue format = root.value(u"format"_s);
    if (format.isUndefined())
        return u"this is not a Vantorel assessment (it has no \"format\")"_s;
    if (!format.isString())
        return mustBe(u"format"_s, u"text"_s, format);
    if (format.toString() != kFormat)
        return u"this is not a Vantorel assessment (its format is \"%1\")"_s.arg(format.toString());

    const QJsonValue version = root.value(u"version"_s);
    if (version.isUndefined())
        return u"the file has no \"version\""_s;
    const QStringList versionPath{u"version"_s};
    if (!version.isDouble())
        return mustBe(u"version"_s, u"a whole number"_s, version);
    const QString written = numbers.text(versionPath, version);
    if (!numbers.integral(versionPath))
        return u"\"version\" must be a whole number, not the number %1"_s.arg(written);
    const std::optional<int> number = numbers.wholeNumber(versionPath, version);
    if (!number)
        return u"file version %1 does not exist"_s.arg(written);
    if (*number > kVersion)
        return u"the file was written by a newer Vantorel (file version %1; this one reads version %2)"_s.arg(*number)
            .arg(kVersion);
    if (*number < 1)
        return u"file version %1 does not exist"_s.arg(*number);

    const auto shape = [&numbers](const QJsonObject& r, AssessmentInputs& o) { return readShape(r, numbers, o); };
    const auto factors = [&numbers](const QJsonObject& r, AssessmentInputs& o) { return readFactors(r, numbers, o); };
    using Read = std::function<QString(const QJsonObject&, AssessmentInputs&)>;
    for (const Read& read : {Read(readFlashDensity), Read(shape), Read(readDimensions), Read(factors),
                             Read(readProject)}) {
        const QString problem = read(root, out);
        if (!problem.isEmpty())
            return problem;
    }

    const QJsonValue calculation = root.value(u"includeCalculation"_s);
    if (!calculation.isUndefined()) {
        if (!calculation.isBool())
            return mustBe(u"includeCalculation"_s, u"true or false"_s, calculation);
        out.includeCalculation = calculation.toBool();
    }
    return {};
}

QString parseProblem(const QByteArray& bytes, AssessmentInputs& out)
{
    if (bytes.trimmed().isEmpty())
        return u"the file is empty"_s;
    if (bytes.size() > kMaxAssessmentFileBytes)
        return u"the file is larger than 1 MiB, too large for an assessment"_s;
    // Some editors start UTF-8 files with a byte order mark.
    const QByteArray bom = "\xEF\xBB\xBF";
    const qsizetype skipped = bytes.startsWith(bom) ? bom.size() : 0;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes.mid(skipped), &error);
    if (error.error != QJsonParseError::NoError)
        return u"the file is not valid JSON (%1 at byte %2)"_s.arg(error.errorString()).arg(error.offset + skipped);
    if (!document.isObject())
        return u"this is not a Vantorel assessment (it holds no JSON object)"_s;
    // The parser takes a control character as it stands inside a text, which JSON has
    // only as an escape ("\u0000"): "AC<NUL>ME" would print as ACME.
    const JsonTokens tokens = scanJsonTokens(bytes.mid(skipped));
    if (tokens.controlCharacterAt >= 0)
        return u"the file is not valid JSON (a control character inside a text at byte %1)"_s.arg(
            tokens.controlCharacterAt + 1 + skipped);
    // The parser keeps the last of two values for one key; such a file says two things.
    if (!tokens.repeatedKey.isEmpty())
        return u"the key \"%1\" appears more than once"_s.arg(tokens.repeatedKey);
    return readRoot(document.object(), Numbers{tokens}, out);
}

// Qt sorts an object's keys; the file keeps its fields in the documented order, so that
// a reader meets "format" and "version" first. Each value is still Qt's own text.
QByteArray orderedObject(std::initializer_list<std::pair<const char*, QJsonValue>> members)
{
    QByteArray text = "{\n";
    qsizetype left = qsizetype(members.size());
    for (const auto& [key, value] : members) {
        // "[\n    value\n]\n": the value indented one level, as a field of the object.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Indented);
        text += "    \"" + QByteArray(key) + "\": " + wrapped.mid(6, wrapped.size() - 9);
        text += --left > 0 ? ",\n" : "\n";
    }
    return text + "}\n";
}

}  // namespace

AssessmentRead parseAssessment(const QByteArray& bytes, const QString& fileName)
{
    AssessmentRead result;
    const QString problem = parseProblem(bytes, result.data);
    if (!problem.isEmpty()) {
        result.data = AssessmentInputs();
        result.problem = fileName + u": "_s + problem;
    }
    return result;
}

AssessmentRead readAssessmentFile(const QString& path)
{
    const QFileInfo info(path);
    const QString name = shownName(info.fileName().isEmpty() ? path : info.fileName());
    const auto refuse = [&name](const QString& problem) { return AssessmentRead{{}, name + u": "_s + problem}; };
    // The name goes to the system as the bytes it came as, so that one that is not
    // UTF-8 still finds its file.
    const std::string native = nativeName(path).toStdString();
    const FileStamp stamp = fileStamp(native);
    if (!stamp.exists)
        return refuse(whyNotThere(path, stamp));
    if (stamp.folder)
        return refuse(u"this is a folder, not a file"_s);
    if (stamp.size > kMaxAssessmentFileBytes)
        return refuse(u"the file is larger than 1 MiB, too large for an assessment"_s);

    // A named pipe or a device is refused before it is opened for good, so that the
    // program never waits for a writer that may never come.
    std::string reason;
    bool wrongKind = false;
    const int fd = openOrdinaryFile(native, reason, &wrongKind);
    if (fd < 0) {
        const QString why = ioText(reason);
        return refuse(wrongKind ? why : u"the file cannot be read (%1)"_s.arg(why));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(u"the file cannot be read (%1)"_s.arg(file.errorString()));
    }
    // Read one byte past the limit, so that a file that grows or a device that never
    // ends is refused too.
    const QByteArray bytes = file.read(kMaxAssessmentFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refuse(u"the file cannot be read (%1)"_s.arg(file.errorString()));
    return parseAssessment(bytes, name);
}

QByteArray assessmentJson(const AssessmentInputs& data)
{
    const auto entryText = [](const auto& entries, int row) -> QJsonValue {
        if (row < 0 || row >= int(entries.size()))
            return QJsonValue::Null;
        return qs(entries[std::size_t(row)].text);
    };
    QJsonObject flash;
    const StructurePage& structure = data.structure;
    flash.insert(u"uses"_s, structure.ukChosen ? u"uk"_s : u"world"_s);
    flash.insert(u"uk"_s, entryText(ukFlashDensities(), structure.ukEntry));
    flash.insert(u"world"_s, entryText(worldThunderstormDays(), structure.worldEntry));

    QJsonArray dimensions;
    for (const std::string& text : structure.dimText)
        dimensions.append(qs(text));

    QJsonObject factors;
    for (std::size_t i = 0; i < kFactorLetters.size(); ++i) {
        const int row = data.factors[i];
        const bool chosen = row >= 0 && row < int(factorTables()[i].options.size());
        factors.insert(QString(QLatin1Char(kFactorLetters[i])), chosen ? QJsonValue(row + 1) : QJsonValue::Null);
    }

    const ProjectDetails& details = data.project;
    QJsonObject project;
    project.insert(u"company"_s, qs(details.company));
    project.insert(u"contact"_s, qs(details.contact));
    project.insert(u"tel"_s, qs(details.telephone));
    project.insert(u"fax"_s, qs(details.fax));
    project.insert(u"name"_s, qs(details.projectName));
    project.insert(u"address"_s, addressToFile(qs(details.address)));
    project.insert(u"reference"_s, qs(details.reference));
    project.insert(u"printLogo"_s, details.printLogo);

    return orderedObject({
        {"format", kFormat},
        {"version", kVersion},
        {"flashDensity", flash},
        {"shape", structure.shape},
        {"dimensions", dimensions},
        {"factors", factors},
        {"project", project},
        {"includeCalculation", data.includeCalculation},
    });
}

QString writeAssessmentFile(const QString& path, const AssessmentInputs& data, FileStamp* written)
{
    return saveFileAtomically(path, assessmentJson(data), written);
}

}  // namespace vantorel
