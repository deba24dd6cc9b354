/*
 * Reads one sheet of an .xlsx or .ods workbook from a QIODevice, row by row, without holding a
 * whole unpacked member in memory. ZipPackage unpacks one member at a time and counts the bytes
 * against a size limit and a compression-ratio limit. XmlPart feeds those bytes to a
 * QXmlStreamReader in chunks and tracks element depth, and the two format readers walk its tokens.
 * WorkbookReader::open probes the archive's members to choose XlsxReader or OdsReader, opens the
 * archive again for that reader, and calls openSheet; next() then hands out rows built through
 * RowBuilder until the end, a failure or the row limit. A problem in one cell stays on its row,
 * while a problem in the structure stops the read.
 */
#include "files/workbookreader.h"

#include "files/zipdevice.h"

#include <QDir>
#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace vantorel {

namespace {

// The number of unpacked bytes XmlPart asks for at a time; its buffer is allocated once at this
// size and reused for every member.
constexpr std::size_t kChunk = 64 * 1024;
// The most columns a worksheet has (XFD).
constexpr std::size_t kSheetColumns = 16'384;

std::string utf8(QStringView text)
{
    return text.toUtf8().toStdString();
}

std::string quoted(QStringView text)
{
    return "\"" + utf8(text) + "\"";
}

// The column is 0-based and the row 1-based: column 2, row 5 gives "C5".
std::string cellName(std::size_t column, std::size_t row)
{
    return columnLetters(column) + std::to_string(row);
}

// a + b, or the largest value where that would not fit.
std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b)
{
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

// a * b, or the largest value where that would overflow; a b of 0 gives 0 without dividing by it.
std::uint64_t saturatingMultiply(std::uint64_t a, std::uint64_t b)
{
    return b != 0 && a > std::numeric_limits<std::uint64_t>::max() / b ? std::numeric_limits<std::uint64_t>::max()
                                                                        : a * b;
}

// A whole number written in decimal digits and nothing else; saturates rather than
// overflowing, as a repeat count of 10^30 is no less a count to refuse.
std::optional<std::uint64_t> wholeNumber(QStringView text)
{
    // An absent attribute comes back as an empty view, so it reads as no number here.
    if (text.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Example: "42" gives 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42.
        value = saturatingAdd(saturatingMultiply(value, 10), std::uint64_t(c.unicode() - u'0'));
    }
    return value;
}

// A number as XML writes one ("25000", "1.5E-3", "+2"), read to the nearest double.
std::optional<double> xmlNumber(QStringView text)
{
    // from_chars takes no leading '+', so one is stepped over first; trimmed() drops white space
    // around the number.
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0;
    const auto [at, error] = std::from_chars(begin, end, value);
    // Refused are: nothing left after the sign, a parse error (including out of range, as "1e999"
    // is), characters left over ("1.5x") and a result that is infinite or NaN, as "inf" would
    // give.
    if (begin == end || error != std::errc() || at != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Collects an element's text as UTF-8 up to a limit; what lies past it only marks the
// text as too long, so that a huge text costs no memory.
class TextCollector {
public:
    // The limit is in UTF-8 bytes; callers pass one byte more than a cell may hold, so a text
    // exactly at the limit can be told from a longer one.
    explicit TextCollector(std::size_t limit) : m_limit(limit) {}

    void add(QStringView text)
    {
        if (m_tooLong || text.isEmpty())
            return;
        const QByteArray bytes = text.toUtf8();
        append(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    }
    void add(std::string_view bytes) { append(bytes); }
    void addRepeated(char c, std::uint64_t count)
    {
        // room is what is left below the limit. A count of 10^19 appends only that room and sets
        // tooLong, so a huge space count costs no memory.
        const std::uint64_t room = m_limit - std::min<std::uint64_t>(m_limit, m_text.size());
        m_text.append(std::size_t(std::min(count, room)), c);
        if (count > room)
            m_tooLong = true;
    }
    void clear()
    {
        m_text.clear();
        m_tooLong = false;
    }
    bool tooLong() const { return m_tooLong; }
    std::string& text() { return m_text; }

private:
    void append(std::string_view bytes)
    {
        // Example: limit 5, text "abc", bytes "defg": room is 2, so "de" is appended, and tooLong
        // is set because 4 > 2.
        const std::size_t room = m_limit - std::min(m_limit, m_text.size());
        m_text.append(bytes.substr(0, room));
        if (bytes.size() > room)
            m_tooLong = true;
    }

    std::size_t m_limit;
    std::string m_text;
    bool m_tooLong = false;
};

void appendUtf8(std::string& out, char32_t code)
{
    // Encodes a code below 0x10000 in one to three bytes; withoutXlsxEscapes passes only four hex
    // digits, so no longer form is needed. Example: 0xE9 gives 0xC3 0xA9.
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// An .xlsx text keeps characters XML cannot carry as _xHHHH_ (a carriage return is
// _x000D_), and an underscore that would read as such as _x005F_; this gives the text
// as the sheet shows it. A surrogate's code stays as written.
std::string withoutXlsxEscapes(std::string text)
{
    // Without "_x" no escape can be present, so the text is returned unchanged.
    if (text.find("_x") == std::string::npos)
        return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape is exactly seven bytes: '_', 'x', four hex digits and '_'. The check i + 6 <
        // size keeps the closing underscore inside the text. Example: "a_x000D_b" gives "a", a
        // carriage return, then "b".
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            unsigned code = 0;
            const auto [at, error] = std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
            // from_chars must use all four characters, so "_x12G4_" stays as written; i += 6 and
            // the loop's ++i together step past all seven bytes.
            if (error == std::errc() && at == text.data() + i + 6 && (code < 0xD800 || code > 0xDFFF)) {
                appendUtf8(out, char32_t(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// ---------------------------------------------------------------------------------
// The zip archive and its members.

class ZipPackage {
public:
    // Owns the minizip handle for one archive and at most one open member. m_limits is a
    // reference, so the limits must outlive the package; in Impl they are the m_limits member,
    // which is built first.
    explicit ZipPackage(const WorkbookLimits& limits) : m_limits(limits) {}
    ~ZipPackage()
    {
        // The open member is closed before the archive it belongs to.
        if (m_zip) {
            if (m_memberOpen)
                unzCloseCurrentFile(m_zip);
            unzClose(m_zip);
        }
    }
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // peek leaves the device's position as it was, so the zip reader that follows still sees the
    // file from its start.
    bool open(QIODevice& device, std::string& problem)
    {
        // What an encrypted workbook, or one of the old binary format, is kept in.
        if (device.peek(8) == QByteArray::fromHex("D0CF11E0A1B11AE1")) {
            problem = "not an .xlsx or .ods workbook: a workbook with a password, or one in the old .xls "
                      "format, cannot be read: save it as .xlsx or .ods without a password";
            return false;
        }
        m_functions = zipFunctionsOverDevice();
        // The device's address goes where a file name would, and the device callbacks receive it
        // back.
        m_zip = unzOpen2_64(&device, &m_functions);
        if (!m_zip) {
            problem = "not an .xlsx or .ods workbook (it is no zip archive)";
            return false;
        }
        return true;
    }

    // Member names are compared without regard to case, as the .xlsx packaging does.
    bool has(const std::string& name) { return unzLocateFile(m_zip, name.c_str(), 2) == UNZ_OK; }

    // The checks below use the archive's own records before any byte is unpacked; read() checks
    // again against what really comes out.
    bool openMember(const std::string& name, std::string& problem)
    {
        closeMember();
        m_name = name;
        // A successful has() makes the found member minizip's current one, and
        // unzGetCurrentFileInfo64 and unzOpenCurrentFile then act on it.
        if (!has(name)) {
            problem = name + " is missing";
            return false;
        }
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
            problem = name + " cannot be read: the archive is damaged";
            return false;
        }
        // Bit 0 of the member's general-purpose flag marks it as encrypted.
        if (info.flag & 1) {
            problem = name + " is encrypted: save the workbook without a password";
            return false;
        }
        // Only members stored as they are (method 0) or deflated are accepted.
        if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) {
            problem = name + " is packed by a method this program cannot unpack";
            return false;
        }
        if (info.uncompressed_size > m_limits.memberBytes) {
            problem = sizeProblem();
            return false;
        }
        // The allowance is the smaller of the member limit and the compressed size times the
        // ratio; saturatingMultiply keeps a huge compressed size from wrapping. Example: ratio 100
        // and 20 000 bytes packed allow at most 2 000 000 bytes unpacked.
        m_allowed = std::min(m_limits.memberBytes, saturatingMultiply(info.compressed_size, m_limits.compressionRatio));
        if (info.uncompressed_size > m_allowed) {
            problem = ratioProblem();
            return false;
        }
        if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
            problem = name + " cannot be unpacked: the archive is damaged";
            return false;
        }
        m_memberOpen = true;
        // The count starts over for each member, since m_allowed was just set for this one.
        m_unpacked = 0;
        return true;
    }

    // The member's next bytes; 0 at its end, -1 with `problem` set. The bytes are
    // counted as they come, whatever the archive's records said.
    qint64 read(char* buffer, std::size_t size, std::string& problem)
    {
        // With no member open, read reports its end, so a call after the end returns 0 again.
        if (!m_memberOpen)
            return 0;
        const int got = unzReadCurrentFile(m_zip, buffer, unsigned(size));
        if (got < 0) {
            problem = m_name + " cannot be unpacked: the archive is damaged";
            return -1;
        }
        m_unpacked += std::uint64_t(got);
        // Checked after every chunk, so a member whose records understate its size still stops
        // within one chunk past its allowance. Which problem is named depends on whether the
        // member limit itself was passed.
        if (m_unpacked > m_allowed) {
            problem = m_unpacked > m_limits.memberBytes ? sizeProblem() : ratioProblem();
            return -1;
        }
        // At the member's end it is closed here, and that close is where minizip reports a
        // checksum that does not match.
        if (got == 0) {
            m_memberOpen = false;
            if (unzCloseCurrentFile(m_zip) != UNZ_OK) {
                problem = m_name + " is damaged: its checksum does not match";
                return -1;
            }
        }
        return got;
    }

    void closeMember()
    {
        if (m_memberOpen)
            unzCloseCurrentFile(m_zip);
        m_memberOpen = false;
    }

private:
    std::string sizeProblem() const
    {
        return m_name + " is larger than " + std::to_string(m_limits.memberBytes) + " bytes unpacked";
    }
    std::string ratioProblem() const
    {
        return m_name + " is packed more tightly than " + std::to_string(m_limits.compressionRatio) +
               " to 1, as no workbook is";
    }

    const WorkbookLimits& m_limits;
    zlib_filefunc64_def m_functions{};
    unzFile m_zip = nullptr;
    bool m_memberOpen = false;
    std::string m_name;
    std::uint64_t m_unpacked = 0;
    std::uint64_t m_allowed = 0;
};

// One XML member read as it is unpacked. The document ends where its root element
// closes.
class XmlPart {
public:
    // One XmlPart reads members one after another through the same ZipPackage.
    explicit XmlPart(ZipPackage& zip) : m_zip(zip), m_buffer(kChunk, '\0') {}

    // Resets all parsing state so that the part can be reused for the next member. A failed open
    // is kept in m_problem too, so later next() calls return Invalid.
    bool open(const std::string& name, std::string& problem)
    {
        m_name = name;
        m_xml.clear();
        m_depth = 0;
        m_rootSeen = false;
        m_ended = false;
        m_problem.clear();
        if (!m_zip.openMember(name, m_problem)) {
            problem = m_problem;
            return false;
        }
        return true;
    }

    // The next token: EndDocument once the root element has closed, Invalid when the
    // part cannot be read (problem() says why).
    QXmlStreamReader::TokenType next()
    {
        // Once a problem is set, every later call returns Invalid without reading further.
        if (!m_problem.empty())
            return QXmlStreamReader::Invalid;
        // After the root element has closed, nothing more of the member is read, so bytes after it
        // are never parsed.
        if (m_rootSeen && m_depth == 0)
            return QXmlStreamReader::EndDocument;
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            // A DTD is refused outright, which keeps the parser from reading entity declarations
            // at all.
            if (token == QXmlStreamReader::DTD) {
                m_problem = m_name + " holds a document type declaration, which no workbook has";
                return QXmlStreamReader::Invalid;
            }
            if (token == QXmlStreamReader::StartElement) {
                ++m_depth;
                m_rootSeen = true;
            } else if (token == QXmlStreamReader::EndElement) {
                --m_depth;
            }
            if (token == QXmlStreamReader::EndDocument)
                return token;
            if (token != QXmlStreamReader::Invalid)
                return token;
            // PrematureEndOfDocumentError alone only means the reader has run out of data and more
            // is fetched. Any other error, or running out after the member has ended, is a real
            // failure.
            if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || m_ended) {
                m_problem = m_name + ", line " + std::to_string(m_xml.lineNumber()) + ": " +
                            (m_ended && m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError
                                 ? std::string("the part ends before its end")
                                 : utf8(m_xml.errorString()));
                return QXmlStreamReader::Invalid;
            }
            // The next chunk is unpacked and fed to the reader, and the loop tries again. A read
            // of 0 marks the member's end, so a premature end after that is reported as a cut-off
            // part.
            const qint64 got = m_zip.read(m_buffer.data(), m_buffer.size(), m_problem);
            if (got < 0)
                return QXmlStreamReader::Invalid;
            if (got == 0)
                m_ended = true;
            else
                m_xml.addData(QByteArray(m_buffer.data(), qsizetype(got)));
        }
    }

    // Reads on to the end of the element just started; false when the part fails.
    bool skipElement()
    {
        // Called right after a StartElement, when m_depth already counts it, so reading until the
        // depth drops below that value consumes the matching end. Example: at depth 3, it returns
        // after the EndElement that brings the depth to 2.
        const int depth = m_depth;
        while (m_depth >= depth) {
            if (next() == QXmlStreamReader::Invalid)
                return false;
        }
        return true;
    }

    QXmlStreamReader& xml() { return m_xml; }
    int depth() const { return m_depth; }
    const std::string& problem() const { return m_problem; }
    const std::string& name() const { return m_name; }
    void fail(std::string problem)
    {
        // Only the first problem is kept, prefixed by the member's name.
        if (m_problem.empty())
            m_problem = m_name + ": " + std::move(problem);
    }

private:
    ZipPackage& m_zip;
    std::string m_name;
    QXmlStreamReader m_xml;
    std::string m_buffer;
    int m_depth = 0;
    bool m_rootSeen = false;
    bool m_ended = false;
    std::string m_problem;
};

// The name is compared without its namespace.
bool isStart(const QXmlStreamReader& xml, QStringView name)
{
    return xml.tokenType() == QXmlStreamReader::StartElement && xml.name() == name;
}

// An attribute's value by its namespace (none for an attribute without a prefix) and name.
QStringView attribute(const QXmlStreamAttributes& attributes, QStringView space, QStringView name)
{
    // An absent attribute gives an empty view, which callers treat like an empty value.
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() == name && a.namespaceUri() == space)
            return a.value();
    }
    return {};
}

bool hasAttribute(const QXmlStreamAttributes& attributes, QStringView space, QStringView name)
{
    for (const QXmlStreamAttribute& a : attributes) {
        if (a.name() == name && a.namespaceUri() == space)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------
// What a sheet's rows become: cells put in their columns, with the row limits.

class RowBuilder {
public:
    // Fills one WorkbookRow in place through a pointer set by start(); start must come before
    // place, fail or holdsAnything.
    explicit RowBuilder(const WorkbookLimits& limits) : m_limits(limits) {}

    void start(WorkbookRow& row, std::size_t number)
    {
        m_row = &row;
        row.number = number;
        row.cells.clear();
        row.problem.clear();
    }

    // Puts `cell` into `repeat` columns from `column`. An empty cell only takes room.
    void place(std::uint64_t column, const WorkbookCell& cell, std::uint64_t repeat = 1)
    {
        // An empty text puts nothing into the row, so a long run of blank cells never grows the
        // vector.
        if (cell.kind == WorkbookValue::Text && cell.text.empty())
            return;
        // end saturates, so a repeat near 2^64 cannot wrap below column. Example: column 3 with
        // repeat 2 fills cells 3 and 4 and resizes the row to 5 cells, with default cells in 0 to
        // 2.
        const std::uint64_t end = saturatingAdd(column, repeat);
        for (std::uint64_t c = column; c < end; ++c) {
            // At the limit the row gets its problem and the rest of the run is dropped; cells
            // already placed stay.
            if (c >= m_limits.rowCells) {
                fail("the row has more than " + std::to_string(m_limits.rowCells) + " columns");
                return;
            }
            if (m_row->cells.size() <= c)
                m_row->cells.resize(std::size_t(c) + 1);
            m_row->cells[std::size_t(c)] = cell;
        }
    }

    void fail(std::string problem)
    {
        // Only the first problem of a row is kept.
        if (m_row->problem.empty())
            m_row->problem = std::move(problem);
    }

    // A row with a problem but no cells still counts, so its problem reaches the caller.
    bool holdsAnything() const { return !m_row->cells.empty() || !m_row->problem.empty(); }

private:
    const WorkbookLimits& m_limits;
    WorkbookRow* m_row = nullptr;
};

// ---------------------------------------------------------------------------------
// How an .xlsx number format shows a number.

WorkbookValue builtInFormatKind(std::uint64_t id)
{
    // A numFmtId without its own numFmt in the styles part is sorted by these fixed ranges; any
    // other id reads as a plain number.
    if ((id >= 5 && id <= 8) || id == 42 || id == 44)
        return WorkbookValue::Currency;
    if (id == 9 || id == 10)
        return WorkbookValue::Percentage;
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return WorkbookValue::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return WorkbookValue::Time;
    return WorkbookValue::Number;
}

// Reads a format code's tokens, leaving out quoted text, escaped characters and the
// spacing and fill marks: dates (y, d, m without h or s), times (h, s, AM/PM, [h]),
// a percent sign, a currency sign or [$€-407].
WorkbookValue formatCodeKind(QStringView code)
{
    // Flags are gathered over the whole code, every section alike. The checks at the end make date
    // win over time, time over percent, and percent over currency. Example: "0.00%" sets only
    // percent; "[h]:mm" sets time and month, and because time is set the m counts as minutes.
    bool date = false;
    bool time = false;
    bool month = false;
    bool percent = false;
    bool currency = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        const QChar lower = c.toLower();
        // A quote with no closing quote runs to the end of the code.
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            i = close < 0 ? code.size() : close;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            const QStringView inside = code.mid(i + 1, (close < 0 ? code.size() : close) - i - 1);
            i = close < 0 ? code.size() : close;
            if (inside.startsWith(u'$')) {
                const qsizetype dash = inside.indexOf(u'-');
                if ((dash < 0 ? inside.size() : dash) > 1)
                    currency = true;
            } else if (!inside.isEmpty() &&
                       std::all_of(inside.begin(), inside.end(), [&inside](QChar x) {
                           return x.toLower() == inside[0].toLower();
                       }) &&
                       QStringView(u"hms").contains(inside[0].toLower())) {
                time = true;
            }
        } else if (code.mid(i).startsWith(u"general", Qt::CaseInsensitive)) {
            i += 6;
        } else if (code.mid(i).startsWith(u"am/pm", Qt::CaseInsensitive) ||
                   code.mid(i).startsWith(u"a/p", Qt::CaseInsensitive)) {
            time = true;
            // i lands on the marker's last character, and the loop's ++i steps past it. Example:
            // "AM/PM" at 0 has '/' at 2, so i becomes 4; "A/P" at 0 gives i = 2.
            i = code.indexOf(u'/', i) + (lower == u'a' && code.mid(i).startsWith(u"a/p", Qt::CaseInsensitive) ? 1 : 2);
        } else if (lower == u'e' && i + 1 < code.size() && (code[i + 1] == u'+' || code[i + 1] == u'-')) {
            ++i;  // a scientific format's exponent
        } else if (lower == u'y' || lower == u'd' || lower == u'g' || lower == u'e' || lower == u'b') {
            // g, e and b count as date letters here as well as y and d.
            date = true;
        } else if (lower == u'h' || lower == u's') {
            time = true;
        } else if (lower == u'm') {
            // An m alone is ambiguous: it means a month only when no hour, second or AM/PM appears
            // anywhere in the code.
            month = true;
        } else if (c == u'%') {
            percent = true;
        } else if (c.category() == QChar::Symbol_Currency) {
            currency = true;
        }
    }
    if (date || (month && !time))
        return WorkbookValue::Date;
    if (time)
        return WorkbookValue::Time;
    if (percent)
        return WorkbookValue::Percentage;
    if (currency)
        return WorkbookValue::Currency;
    return WorkbookValue::Number;
}

}  // namespace

// ---------------------------------------------------------------------------------

class WorkbookReader::Impl {
public:
    // Members are built in declaration order, so m_zip and m_builder receive references to the
    // m_limits copy after it exists, and m_part reads through m_zip.
    explicit Impl(WorkbookLimits limits) : m_limits(limits), m_zip(m_limits), m_part(m_zip), m_builder(m_limits) {}
    virtual ~Impl() = default;

    // Finds and opens the sheet; false with m_problem set.
    virtual bool openSheet(const QString& sheet) = 0;
    // Reads the next row into m_row, whatever it holds; false at the end or a failure.
    virtual bool nextRow() = 0;

    bool next()
    {
        // After a failure or the end, next keeps returning false.
        if (!m_problem.empty() || m_ended)
            return false;
        for (;;) {
            if (!nextRow()) {
                m_ended = true;
                // A false from nextRow can mean the end or a failure. When the part has a problem
                // and the reader has none yet, the part's problem is taken up here.
                if (m_problem.empty() && !m_part.problem().empty())
                    m_problem = m_part.problem();
                return false;
            }
            // Rows with neither cells nor a problem are passed over, so blank rows never reach the
            // caller.
            if (m_row.cells.empty() && m_row.problem.empty())
                continue;
            // Row numbers only rise, so the first row with content past the limit ends the read,
            // and m_problemRow tells the caller which row it was.
            if (m_row.number > m_limits.rows) {
                m_problem = "the sheet has rows past row " + std::to_string(m_limits.rows) + ", more than it may have";
                m_problemRow = m_row.number;
                m_ended = true;
                return false;
            }
            return true;
        }
    }

    const WorkbookLimits m_limits;
    ZipPackage m_zip;
    XmlPart m_part;
    RowBuilder m_builder;
    WorkbookRow m_row;
    QString m_sheet;
    QStringList m_sheets;
    std::string m_problem;
    // 0 while the problem belongs to no particular row.
    std::size_t m_problemRow = 0;
    bool m_ended = false;

protected:
    // Where a part's problem is the reader's.
    bool partFailed()
    {
        if (m_problem.empty())
            m_problem = m_part.problem();
        return false;
    }

    // Names every sheet met so far. Both readers fail this way only after scanning the whole list,
    // so every sheet is named. Example: no sheet "X" (the sheets are "A", "B").
    std::string noSuchSheet(const QString& name) const
    {
        std::string list;
        for (const QString& sheet : m_sheets)
            list += (list.empty() ? "" : ", ") + quoted(sheet);
        return "no sheet " + quoted(name) + (m_sheets.isEmpty() ? std::string(" (the workbook has none)")
                                                                 : " (the sheets are " + list + ")");
    }
};

namespace {

// ---------------------------------------------------------------------------------
// .xlsx: the package's relationships lead to the workbook, its sheets, the shared
// strings and the styles.

struct Relationship {
    // The type is compared by its ending, so any namespace prefix before "/worksheet" or "/styles"
    // matches.
    QString type;
    QString target;  // the member's name in the archive
};

class XlsxReader final : public WorkbookReader::Impl {
public:
    using Impl::Impl;

    // The order matters because XmlPart reads one member at a time. The package relationships find
    // the workbook part, its own relationships map sheet ids to members, and the workbook part
    // lists the sheets. Shared strings and styles are then read in full, and the worksheet is
    // opened last, for nextRow to read.
    bool openSheet(const QString& wanted) override
    {
        const QString workbook = officeDocument();
        // officeDocument sets m_problem whenever it gives no name.
        if (!m_problem.empty())
            return false;
        QHash<QString, Relationship> relations;
        if (!readRelationships(relationshipsOf(workbook), folderOf(workbook), relations))
            return false;

        struct Sheet {
            QString name;
            QString id;
            bool hidden = false;
        };
        std::vector<Sheet> sheets;
        if (!m_part.open(utf8(workbook), m_problem))
            return false;
        for (auto token = m_part.next(); token != QXmlStreamReader::EndDocument; token = m_part.next()) {
            if (token == QXmlStreamReader::Invalid)
                return partFailed();
            QXmlStreamReader& xml = m_part.xml();
            if (isStart(xml, u"sheet")) {
                Sheet sheet;
                // A sheet without a state counts as shown, and any state other than visible hides
                // it. The id is matched in whichever namespace ends in "relationships".
                for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                    if (attribute.name() == u"name" && attribute.namespaceUri().isEmpty())
                        sheet.name = attribute.value().toString();
                    else if (attribute.name() == u"state" && attribute.namespaceUri().isEmpty())
                        sheet.hidden = attribute.value() != u"visible";
                    else if (attribute.name() == u"id" && attribute.namespaceUri().endsWith(u"relationships"))
                        sheet.id = attribute.value().toString();
                }
                m_sheets << sheet.name;
                sheets.push_back(sheet);
            }
        }

        // A sheet whose id names no relationship, or names one of another type such as a chart, is
        // not a worksheet.
        const auto isWorksheet = [&relations](const Sheet& sheet) {
            const auto found = relations.constFind(sheet.id);
            return found != relations.constEnd() && found->type.endsWith(u"/worksheet");
        };
        const Sheet* chosen = nullptr;
        for (const Sheet& sheet : sheets) {
            // With no name asked for, the first shown worksheet is taken. A name asked for must
            // match exactly, case included, even for a hidden sheet or a chart, so that a chart
            // can be reported as one below.
            if (wanted.isEmpty() ? !sheet.hidden && isWorksheet(sheet) : sheet.name == wanted) {
                chosen = &sheet;
                break;
            }
        }
        if (!chosen) {
            m_problem = wanted.isEmpty() ? std::string("the workbook has no sheet of cells to read") : noSuchSheet(wanted);
            return false;
        }
        m_sheet = chosen->name;
        if (!isWorksheet(*chosen)) {
            m_problem = "sheet " + quoted(m_sheet) + " is a chart, not a sheet of cells";
            return false;
        }

        // Every sharedStrings and styles relationship is read, in the hash's order; each
        // readStyles call replaces m_styleKinds.
        for (const Relationship& relation : std::as_const(relations)) {
            if (relation.type.endsWith(u"/sharedStrings") && !readSharedStrings(relation.target))
                return false;
            if (relation.type.endsWith(u"/styles") && !readStyles(relation.target))
                return false;
        }
        // A target that led out of the package was cleared by readRelationships, so it fails here
        // as a missing member.
        return m_part.open(utf8(relations.value(chosen->id).target), m_problem);
    }

    // Elements before sheetData are passed over, rows count only inside it, and its end finishes
    // the sheet without reading the rest of the member.
    bool nextRow() override
    {
        for (;;) {
            const auto token = m_part.next();
            if (token == QXmlStreamReader::Invalid)
                return partFailed();
            if (token == QXmlStreamReader::EndDocument)
                return false;
            QXmlStreamReader& xml = m_part.xml();
            if (token == QXmlStreamReader::EndElement && xml.name() == u"sheetData")
                return false;
            if (isStart(xml, u"sheetData")) {
                m_inData = true;
            } else if (m_inData && isStart(xml, u"row")) {
                return readRow();
            }
        }
    }

private:
    static QString folderOf(const QString& member)
    {
        const qsizetype slash = member.lastIndexOf(u'/');
        // Example: "xl/workbook.xml" gives "xl/"; a member at the root gives the empty folder.
        return slash < 0 ? QString() : member.left(slash + 1);
    }

    static QString relationshipsOf(const QString& member)
    {
        const QString folder = folderOf(member);
        // Example: "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
        return folder + QStringLiteral("_rels/") + member.mid(folder.size()) + QStringLiteral(".rels");
    }

    // The workbook part the package names, xl/workbook.xml in every workbook seen.
    QString officeDocument()
    {
        QHash<QString, Relationship> relations;
        // When the root relationships are missing, or name no office document, the usual workbook
        // member is tried.
        if (m_zip.has("_rels/.rels")) {
            if (!readRelationships(QStringLiteral("_rels/.rels"), QString(), relations))
                return {};
            for (const Relationship& relation : std::as_const(relations)) {
                if (relation.type.endsWith(u"/officeDocument"))
                    return relation.target;
            }
        }
        if (m_zip.has("xl/workbook.xml"))
            return QStringLiteral("xl/workbook.xml");
        m_problem = "not an .xlsx or .ods workbook (its archive holds no workbook)";
        return {};
    }

    bool readRelationships(const QString& member, const QString& folder, QHash<QString, Relationship>& relations)
    {
        if (!m_part.open(utf8(member), m_problem))
            return false;
        for (auto token = m_part.next(); token != QXmlStreamReader::EndDocument; token = m_part.next()) {
            if (token == QXmlStreamReader::Invalid)
                return partFailed();
            QXmlStreamReader& xml = m_part.xml();
            if (!isStart(xml, u"Relationship"))
                continue;
            const QXmlStreamAttributes attributes = xml.attributes();
            // An external target is no member of the archive, so it is not recorded.
            if (attribute(attributes, {}, u"TargetMode") == u"External")
                continue;
            // Targets are percent-decoded before the name is built, so "sheet%201.xml" names
            // "sheet 1.xml".
            const QString target = QUrl::fromPercentEncoding(attribute(attributes, {}, u"Target").toUtf8());
            // A target is relative to the part's folder, or from the package's root.
            QString name = QDir::cleanPath(target.startsWith(u'/') ? target.mid(1) : folder + target);
            // A name that still leads out of the package is cleared, so its relationship names no
            // member.
            if (name.startsWith(u"../") || name == u"..")
                name.clear();
            // A repeated Id replaces the earlier relationship.
            relations.insert(attribute(attributes, {}, u"Id").toString(), {attribute(attributes, {}, u"Type").toString(), name});
        }
        return true;
    }

    // Each shared string once, one after another in a pool, each cut to a byte more
    // than a cell may hold (enough to tell that it is too long).
    bool readSharedStrings(const QString& member)
    {
        if (!m_part.open(utf8(member), m_problem))
            return false;
        TextCollector text(m_limits.cellBytes + 1);
        int phonetic = 0;  // inside <rPh>, a reading aid that is not the cell's text
        bool inString = false;
        bool inText = false;
        for (auto token = m_part.next(); token != QXmlStreamReader::EndDocument; token = m_part.next()) {
            if (token == QXmlStreamReader::Invalid)
                return partFailed();
            QXmlStreamReader& xml = m_part.xml();
            if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == u"si") {
                    inString = true;
                    text.clear();
                } else if (xml.name() == u"rPh") {
                    ++phonetic;
                } else if (xml.name() == u"t") {
                    // Only t elements inside an si and outside any rPh give text; the t of several
                    // runs in one si are joined in order.
                    inText = inString && phonetic == 0;
                }
            } else if (token == QXmlStreamReader::EndElement) {
                if (xml.name() == u"si") {
                    inString = false;
                    // Escapes are undone only after collecting, so the pool gets at most cellBytes
                    // + 1 bytes of each string. When the collector overflowed but the unescaped
                    // text fits, a NUL is added to mark the cut.
                    const std::string value = withoutXlsxEscapes(std::move(text.text()));
                    m_pool += value.substr(0, m_limits.cellBytes + 1);
                    if (text.tooLong() && value.size() <= m_limits.cellBytes)
                        m_pool += '\0';  // still one byte too many: the text was cut
                    // m_stringEnds[i] is where string i ends in m_pool; it begins where the one
                    // before ends, or at 0. Example: "ab" and "c" give the pool "abc" and the ends
                    // 2 and 3.
                    m_stringEnds.push_back(m_pool.size());
                } else if (xml.name() == u"rPh") {
                    --phonetic;
                } else if (xml.name() == u"t") {
                    inText = false;
                }
            } else if (token == QXmlStreamReader::Characters && inText) {
                text.add(xml.text());
            }
        }
        return true;
    }

    bool readStyles(const QString& member)
    {
        if (!m_part.open(utf8(member), m_problem))
            return false;
        QHash<std::uint64_t, WorkbookValue> formats;
        std::vector<std::uint64_t> cellFormats;
        QString parent;  // numFmts or cellXfs while inside one
        for (auto token = m_part.next(); token != QXmlStreamReader::EndDocument; token = m_part.next()) {
            if (token == QXmlStreamReader::Invalid)
                return partFailed();
            QXmlStreamReader& xml = m_part.xml();
            if (token == QXmlStreamReader::StartElement) {
                // numFmts gives custom codes by id. cellXfs lists, in order, each cell style's
                // numFmtId, and a cell's s attribute is an index into that list.
                if (xml.name() == u"numFmts" || xml.name() == u"cellXfs") {
                    parent = xml.name().toString();
                } else if (parent == u"numFmts" && xml.name() == u"numFmt") {
                    const auto id = wholeNumber(attribute(xml.attributes(), {}, u"numFmtId"));
                    if (id)
                        formats.insert(*id, formatCodeKind(attribute(xml.attributes(), {}, u"formatCode")));
                } else if (parent == u"cellXfs" && xml.name() == u"xf" && m_part.depth() == 3) {
                    // An xf without a readable numFmtId counts as format 0, so the list keeps its
                    // positions.
                    cellFormats.push_back(wholeNumber(attribute(xml.attributes(), {}, u"numFmtId")).value_or(0));
                }
            } else if (token == QXmlStreamReader::EndElement && xml.name() == parent) {
                parent.clear();
            }
        }
        m_styleKinds.clear();
        for (const std::uint64_t id : cellFormats)
            m_styleKinds.push_back(formats.contains(id) ? formats.value(id) : builtInFormatKind(id));
        return true;
    }

    // A cell reference's column ("C5" is 2); nullopt when it is no reference.
    static std::optional<std::size_t> referenceColumn(QStringView reference)
    {
        // At most four letters are read, and the value must stay within XFD, so the sum stays
        // small. The letters must be followed by a row number, whose value is not compared with
        // the row's. Example: "AB12": A gives 1, then 1 * 26 + 2 = 28, so column 27.
        std::size_t column = 0;
        qsizetype i = 0;
        for (; i < reference.size() && i < 4; ++i) {
            const QChar c = reference[i].toUpper();
            if (c < u'A' || c > u'Z')
                break;
            column = column * 26 + std::size_t(c.unicode() - u'A' + 1);
        }
        if (i == 0 || column > kSheetColumns || !wholeNumber(reference.mid(i)))
            return std::nullopt;
        return column - 1;
    }

    bool readRow()
    {
        QXmlStreamReader& xml = m_part.xml();
        const QStringView number = attribute(xml.attributes(), {}, u"r");
        // A row without r is the one after the last. One with r must be larger. Example: r="2",
        // then no r, then r="3" gives rows 2 and 3, and then "3" fails as coming after row 3.
        std::uint64_t row = m_rowNumber + 1;
        if (!number.isEmpty()) {
            const auto given = wholeNumber(number);
            if (!given || *given <= m_rowNumber) {
                m_problem = m_part.name() + ": row " + quoted(number) +
                            (given ? " comes after row " + std::to_string(m_rowNumber) : std::string(" is no row number"));
                return false;
            }
            row = *given;
        }
        // Clamped to size_t where that type is narrower than 64 bits; Impl::next then refuses the
        // row as past the limit.
        m_rowNumber = std::size_t(std::min<std::uint64_t>(row, std::numeric_limits<std::size_t>::max()));
        m_builder.start(m_row, m_rowNumber);
        std::optional<std::size_t> lastColumn;
        for (;;) {
            const auto token = m_part.next();
            if (token == QXmlStreamReader::Invalid)
                return partFailed();
            if (token == QXmlStreamReader::EndElement && xml.name() == u"row")
                return true;
            if (token != QXmlStreamReader::StartElement)
                continue;
            // Other elements inside a row, such as extension lists, are skipped whole.
            if (xml.name() != u"c") {
                if (!m_part.skipElement())
                    return partFailed();
                continue;
            }
            const QStringView reference = attribute(xml.attributes(), {}, u"r");
            // A cell without r follows the previous one, and the first cell of a row is column A.
            std::size_t column = lastColumn ? *lastColumn + 1 : 0;
            if (!reference.isEmpty()) {
                const auto given = referenceColumn(reference);
                // A cell out of order ends the whole read, unlike a bad value, which only marks
                // its row.
                if (!given || (lastColumn && *given <= *lastColumn)) {
                    m_problem = m_part.name() + ": cell " + quoted(reference) +
                                (given ? " comes after the cell on its right" : " is no cell reference");
                    m_problemRow = m_rowNumber;
                    return false;
                }
                column = *given;
            }
            if (column >= kSheetColumns) {
                m_problem = m_part.name() + ": the row has cells past the last column";
                m_problemRow = m_rowNumber;
                return false;
            }
            lastColumn = column;
            if (!readCell(column))
                return false;
        }
    }

    bool readCell(std::size_t column)
    {
        QXmlStreamReader& xml = m_part.xml();
        // Copied now, because reading on replaces the reader's current token and its attributes.
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString type = attribute(attributes, {}, u"t").toString();
        const std::optional<std::uint64_t> style = wholeNumber(attribute(attributes, {}, u"s"));
        // Two collectors, one for v and one for inline text, so that the cell's type can choose
        // between them afterwards.
        TextCollector value(m_limits.cellBytes + 1);
        TextCollector inlineText(m_limits.cellBytes + 1);
        bool formula = false;
        bool valueGiven = false;
        enum class In { Nothing, Value, InlineText } in = In::Nothing;
        int inlineString = 0;
        int phonetic = 0;
        for (;;) {
            const auto token = m_part.next();
            if (token == QXmlStreamReader::Invalid)
                return partFailed();
            if (token == QXmlStreamReader::EndElement) {
                if (xml.name() == u"c")
                    break;
                // Any end element sets In back to Nothing, so Characters count only while directly
                // inside v or a t.
                if (xml.name() == u"is")
                    --inlineString;
                else if (xml.name() == u"rPh")
                    --phonetic;
                in = In::Nothing;
            } else if (token == QXmlStreamReader::StartElement) {
                // v and f count only outside an inline string.
                if (xml.name() == u"v" && inlineString == 0) {
                    in = In::Value;
                    valueGiven = true;
                } else if (xml.name() == u"f" && inlineString == 0) {
                    // The formula's own text is skipped; only its cached result in v is used.
                    formula = true;
                    if (!m_part.skipElement())
                        return partFailed();
                } else if (xml.name() == u"is") {
                    ++inlineString;
                } else if (xml.name() == u"rPh") {
                    ++phonetic;
                } else if (xml.name() == u"t" && inlineString > 0 && phonetic == 0) {
                    in = In::InlineText;
                }
            } else if (token == QXmlStreamReader::Characters) {
                if (in == In::Value)
                    value.add(xml.text());
                else if (in == In::InlineText)
                    inlineText.add(xml.text());
            }
        }

        const std::string where = "cell " + cellName(column, m_rowNumber);
        WorkbookCell cell;
        bool tooLong = false;
        // A formula with no cached result becomes NoResult whatever its type, and a cell with only
        // a style adds nothing to the row.
        if (type == u"inlineStr") {
            cell.text = withoutXlsxEscapes(std::move(inlineText.text()));
            tooLong = inlineText.tooLong();
        } else if (formula && (!valueGiven || value.text().empty())) {
            cell.kind = WorkbookValue::NoResult;
        } else if (!valueGiven) {
            return true;  // a cell that only has a style
        } else if (type == u"s") {
            // The value is an index into the shared strings, checked against how many were read.
            const auto index = wholeNumber(QString::fromStdString(value.text()));
            if (!index || *index >= m_stringEnds.size()) {
                m_builder.fail(where + " names a shared text the workbook does not have");
                return true;
            }
            // Example: with the ends 2 and 3, index 1 takes the pool from byte 2 up to byte 3.
            const std::size_t begin = *index == 0 ? 0 : m_stringEnds[std::size_t(*index) - 1];
            cell.text = m_pool.substr(begin, m_stringEnds[std::size_t(*index)] - begin);
        } else if (type == u"str") {
            cell.text = withoutXlsxEscapes(std::move(value.text()));
            tooLong = value.tooLong();
        } else if (type == u"b") {
            if (value.text() != "0" && value.text() != "1") {
                m_builder.fail(where + " holds no true or false");
                return true;
            }
            cell.kind = WorkbookValue::Boolean;
            cell.text = value.text() == "1" ? "TRUE" : "FALSE";
        } else if (type == u"e") {
            // Error and date values are kept as the file writes them.
            cell.kind = WorkbookValue::Error;
            cell.text = value.text();
        } else if (type == u"d") {
            cell.kind = WorkbookValue::Date;
            cell.text = value.text();
        } else if (type.isEmpty() || type == u"n") {
            const std::optional<double> number = xmlNumber(QString::fromStdString(value.text()));
            if (!number) {
                m_builder.fail(where + " holds no number: " + quoted(QString::fromStdString(value.text()).left(40)));
                return true;
            }
            // The style's kind decides how the number is shown; a missing s, or one beyond the
            // styles list, gives a plain number. Example: s="1" whose xf has numFmtId 14 gives
            // Date.
            cell.kind = style && *style < m_styleKinds.size() ? m_styleKinds[std::size_t(*style)] : WorkbookValue::Number;
            // An empty text here would be a number that could not be written; the place() call
            // then leaves the cell out.
            cell.text = shortestDecimal(*number);
        } else {
            m_builder.fail(where + " holds a value of a kind no workbook has (" + utf8(type) + ")");
            return true;
        }
        // Whatever the kind, a cell keeps at most its limit.
        if (tooLong || cell.text.size() > m_limits.cellBytes) {
            // The text is cut to cellBytes and the row gets the problem; the cut cell is still
            // placed.
            cell.text.resize(std::min(cell.text.size(), m_limits.cellBytes));
            m_builder.fail(where + " is longer than " + std::to_string(m_limits.cellBytes) + " bytes");
        }
        m_builder.place(column, cell);
        return true;
    }

    std::string m_pool;
    std::vector<std::size_t> m_stringEnds;
    std::vector<WorkbookValue> m_styleKinds;
    bool m_inData = false;
    std::size_t m_rowNumber = 0;
};

// ---------------------------------------------------------------------------------
// .ods: everything is in content.xml, the sheets one after another.

constexpr QStringView kOffice = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr QStringView kTable = u"urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr QStringView kText = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr QStringView kStyle = u"urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr QStringView kDrawing = u"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
constexpr QStringView kCalcExtension = u"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0";

bool is(const QXmlStreamReader& xml, QStringView space, QStringView name)
{
    return xml.name() == name && xml.namespaceUri() == space;
}

class OdsReader final : public WorkbookReader::Impl {
public:
    using Impl::Impl;

    bool openSheet(const QString& wanted) override
    {
        // When present, the mimetype member must name a spreadsheet. m_part.open only opens the
        // member; its bytes are then read straight from m_zip, not as XML, and a failed read just
        // ends the loop.
        if (m_zip.has("mimetype")) {
            if (!m_part.open("mimetype", m_problem))
                return false;
            std::string type;
            char buffer[256];
            std::string problem;
            while (type.size() < 200) {
                const qint64 got = m_zip.read(buffer, sizeof buffer, problem);
                if (got <= 0)
                    break;
                type.append(buffer, std::size_t(got));
            }
            if (type != "application/vnd.oasis.opendocument.spreadsheet") {
                m_problem = "not an .xlsx or .ods workbook (an OpenDocument file of another kind)";
                return false;
            }
        }
        if (!m_part.open("content.xml", m_problem))
            return false;
        // A table is hidden when its style, read earlier in the file with display false, is in
        // this set, so only styles met before the table count.
        QSet<QString> hiddenStyles;
        QString style;  // the automatic table style being read
        for (;;) {
            const auto token = m_part.next();
            if (token == QXmlStreamReader::Invalid)
                return partFailed();
            if (token == QXmlStreamReader::EndDocument)
                break;
            QXmlStreamReader& xml = m_part.xml();
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (is(xml, kStyle, u"style")) {
                // style keeps the name of the table-family style being read, and any other style
                // element clears it.
                style = attribute(xml.attributes(), kStyle, u"family") == u"table"
                            ? attribute(xml.attributes(), kStyle, u"name").toString()
                            : QString();
            } else if (is(xml, kStyle, u"table-properties") && !style.isEmpty() &&
                       attribute(xml.attributes(), kTable, u"display") == u"false") {
                hiddenStyles.insert(style);
            } else if (is(xml, kTable, u"table")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                const QString name = attribute(attributes, kTable, u"name").toString();
                m_sheets << name;
                const bool shown = !hiddenStyles.contains(attribute(attributes, kTable, u"style-name").toString());
                // With no name asked for, the first shown table is taken; a name asked for matches
                // exactly, even a hidden table.
                if (wanted.isEmpty() ? shown : name == wanted) {
                    m_sheet = name;
                    // nextRow ends the sheet when an element closes below this depth.
                    m_tableDepth = m_part.depth();
                    return true;
                }
                // Tables passed over are skipped whole.
                if (!m_part.skipElement())
                    return partFailed();
            }
        }
        m_problem = wanted.isEmpty() ? std::string("the workbook has no sheet of cells to read") : noSuchSheet(wanted);
        return false;
    }

    bool nextRow() override
    {
        // While a repeated row with content has copies due, each call reuses m_row as it stands
        // and only steps its number.
        if (m_repeatsLeft > 0) {
            --m_repeatsLeft;
            ++m_row.number;
            ++m_rowNumber;
            return true;
        }
        for (;;) {
            const auto token = m_part.next();
            if (token == QXmlStreamReader::Invalid)
                return partFailed();
            if (token == QXmlStreamReader::EndDocument)
                return false;
            QXmlStreamReader& xml = m_part.xml();
            // A depth below the table's means the table element itself has just closed.
            if (token == QXmlStreamReader::EndElement && m_part.depth() < m_tableDepth)
                return false;  // the sheet's end
            if (token != QXmlStreamReader::StartElement)
                continue;
            if (is(xml, kTable, u"table-row"))
                return readRow();
            // Rows stand in groups and header rows; columns, shapes and the rest are skipped.
            const bool holdsRows = is(xml, kTable, u"table-header-rows") || is(xml, kTable, u"table-row-group") ||
                                   is(xml, kTable, u"table-rows");
            // Group elements are entered rather than skipped, so the rows inside them are read in
            // document order.
            if (!holdsRows && !m_part.skipElement())
                return partFailed();
        }
    }

private:
    bool readRow()
    {
        QXmlStreamReader& xml = m_part.xml();
        // A missing, zero or unreadable repeat counts as 1.
        const std::uint64_t repeat = std::max<std::uint64_t>(
            1, wholeNumber(attribute(xml.attributes(), kTable, u"number-rows-repeated")).value_or(1));
        // .ods rows carry no number of their own: each is the one after the last row read or
        // passed over.
        const std::size_t number = m_rowNumber + 1;
        m_builder.start(m_row, number);
        std::uint64_t column = 0;
        for (;;) {
            const auto token = m_part.next();
            if (token == QXmlStreamReader::Invalid)
                return partFailed();
            if (token == QXmlStreamReader::EndElement && is(xml, kTable, u"table-row"))
                break;
            if (token != QXmlStreamReader::StartElement)
                continue;
            const bool covered = is(xml, kTable, u"covered-table-cell");
            if (!covered && !is(xml, kTable, u"table-cell")) {
                if (!m_part.skipElement())
                    return partFailed();
                continue;
            }
            const std::uint64_t columns = std::max<std::uint64_t>(
                1, wholeNumber(attribute(xml.attributes(), kTable, u"number-columns-repeated")).value_or(1));
            WorkbookCell cell;
            if (!readCell(cell, column))
                return false;
            // A covered cell may only be empty. With content it marks the row as failed, and
            // either way its columns still move the count on.
            if (covered && !(cell.kind == WorkbookValue::Text && cell.text.empty())) {
                m_builder.fail("cell " + cellName(std::size_t(std::min<std::uint64_t>(column, kSheetColumns)), number) +
                               " lies under a merged cell and holds a value of its own");
            } else {
                m_builder.place(column, cell, columns);
            }
            // Saturates, so a huge column repeat cannot wrap; place() has already refused columns
            // past the row limit.
            column = saturatingAdd(column, columns);
        }
        // A row repeated stands for that many rows; an empty one only moves the count on.
        const std::uint64_t last = saturatingAdd(number, repeat - 1);
        // With content, the copies still due are capped at one more than the rows left to the
        // limit, so Impl::next meets a row past the limit and refuses it. Example: limit 1000, row
        // 998, repeat 10 leaves 9 copies, capped at 1000 + 1 − 998 = 3: rows 999, 1000 and 1001,
        // and 1001 is refused.
        if (m_builder.holdsAnything()) {
            m_repeatsLeft = std::min<std::uint64_t>(repeat - 1, std::uint64_t(m_limits.rows) + 1 - std::min<std::uint64_t>(number, m_limits.rows));
            m_rowNumber = number;
        } else {
            // An empty run is passed over at once. Clamping one below the largest size_t keeps the
            // next row's number + 1 from wrapping.
            m_rowNumber = std::size_t(std::min<std::uint64_t>(last, std::numeric_limits<std::size_t>::max() - 1));
        }
        return true;
    }

    bool readCell(WorkbookCell& cell, std::uint64_t column)
    {
        // What the cell's start says, kept before its content moves the reader on.
        const QXmlStreamAttributes attributes = m_part.xml().attributes();
        const QString type = attribute(attributes, kOffice, u"value-type").toString();
        // Which attribute holds the value depends on the value type; other types take
        // office:value.
        const QString value = (type == u"date"      ? attribute(attributes, kOffice, u"date-value")
                               : type == u"time"    ? attribute(attributes, kOffice, u"time-value")
                               : type == u"boolean" ? attribute(attributes, kOffice, u"boolean-value")
                                                    : attribute(attributes, kOffice, u"value"))
                                  .toString();
        // The calcext marker is checked on its own, apart from the office value type.
        const bool error = attribute(attributes, kCalcExtension, u"value-type") == u"error";
        const bool formula = hasAttribute(attributes, kTable, u"formula");
        // The column is capped at kSheetColumns only for the cell's name.
        const std::string where =
            "cell " + cellName(std::size_t(std::min<std::uint64_t>(column, kSheetColumns)), m_rowNumber + 1);

        TextCollector text(m_limits.cellBytes + 1);
        if (!readCellText(text))
            return false;
        // A formula's error keeps its text in the paragraph, whatever string it names.
        if (!error && hasAttribute(attributes, kOffice, u"string-value")) {
            text.clear();
            text.add(attribute(attributes, kOffice, u"string-value"));
        }
        // An error wins over any value type. Numbers go through xmlNumber; dates, times and
        // booleans come from attributes; a formula without a value type is NoResult; anything
        // else, a string included, takes the text.
        if (error) {
            cell.kind = WorkbookValue::Error;
            cell.text = std::move(text.text());
        } else if (type == u"float" || type == u"percentage" || type == u"currency") {
            const std::optional<double> number = xmlNumber(value);
            if (!number) {
                m_builder.fail(where + " holds no number: " + quoted(value.left(40)));
                return true;
            }
            cell.kind = type == u"float"        ? WorkbookValue::Number
                        : type == u"percentage" ? WorkbookValue::Percentage
                                                : WorkbookValue::Currency;
            cell.text = shortestDecimal(*number);
        } else if (type == u"date" || type == u"time") {
            cell.kind = type == u"date" ? WorkbookValue::Date : WorkbookValue::Time;
            cell.text = utf8(value);
        } else if (type == u"boolean") {
            cell.kind = WorkbookValue::Boolean;
            cell.text = value == u"true" ? "TRUE" : "FALSE";
        } else if (type.isEmpty() && formula) {
            cell.kind = WorkbookValue::NoResult;
        } else {
            cell.text = std::move(text.text());
        }
        // Whatever the kind, a cell keeps at most its limit.
        if ((text.tooLong() && cell.kind == WorkbookValue::Text) || cell.text.size() > m_limits.cellBytes) {
            cell.text.resize(std::min(cell.text.size(), m_limits.cellBytes));
            m_builder.fail(where + " is longer than " + std::to_string(m_limits.cellBytes) + " bytes");
        }
        return true;
    }

    // The cell's paragraphs, one a line; notes, comments and drawings are no part of it.
    bool readCellText(TextCollector& text)
    {
        QXmlStreamReader& xml = m_part.xml();
        // The cell's own depth: the loop ends when an element closes back above it, which is the
        // cell's end.
        const int depth = m_part.depth();
        bool firstParagraph = true;
        int paragraph = 0;  // depth of the paragraph being read, 0 outside one
        for (;;) {
            const auto token = m_part.next();
            if (token == QXmlStreamReader::Invalid)
                return partFailed();
            if (m_part.depth() < depth)
                return true;
            // The paragraph is over once its element closes; spans nested inside it keep adding
            // text until then.
            if (token == QXmlStreamReader::EndElement && paragraph > m_part.depth())
                paragraph = 0;
            if (token == QXmlStreamReader::Characters && paragraph > 0) {
                text.add(xml.text());
            } else if (token == QXmlStreamReader::StartElement) {
                // Notes, comments and drawings are skipped whole, so their paragraphs never reach
                // the cell's text.
                if (is(xml, kOffice, u"annotation") || is(xml, kText, u"note") || xml.namespaceUri() == kDrawing) {
                    if (!m_part.skipElement())
                        return partFailed();
                } else if (paragraph == 0 && (is(xml, kText, u"p") || is(xml, kText, u"h"))) {
                    // Each paragraph after the first starts a new line. Example: paragraphs "a"
                    // and "b" give "a", a line break, then "b".
                    if (!firstParagraph)
                        text.add(std::string_view("\n"));
                    firstParagraph = false;
                    paragraph = m_part.depth();
                } else if (paragraph > 0 && is(xml, kText, u"s")) {
                    const auto count = wholeNumber(attribute(xml.attributes(), kText, u"c"));
                    // text:s stands for c spaces, one when c is absent; a huge c is cut by
                    // addRepeated.
                    text.addRepeated(' ', count.value_or(1));
                } else if (paragraph > 0 && is(xml, kText, u"tab")) {
                    text.add(std::string_view("\t"));
                } else if (paragraph > 0 && is(xml, kText, u"line-break")) {
                    text.add(std::string_view("\n"));
                }
            }
        }
    }

    // The chosen table's depth, set by openSheet.
    int m_tableDepth = 0;
    std::size_t m_rowNumber = 0;  // the last row read or passed over
    // The copies of the last row still to hand out; only rows with content get any.
    std::uint64_t m_repeatsLeft = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------

WorkbookReader::WorkbookReader(WorkbookLimits limits) : m_impl(std::make_unique<XlsxReader>(limits)) {}

// Defaulted here, where Impl is a complete type, as the unique_ptr's deleter needs.
WorkbookReader::~WorkbookReader() = default;

bool WorkbookReader::open(QIODevice& device, const QString& sheet)
{
    const WorkbookLimits limits = m_impl->m_limits;
    // A fresh XlsxReader each time, so one reader can be opened again with the same limits.
    m_impl = std::make_unique<XlsxReader>(limits);
    std::string problem;
    {
        // Which kind it is shows in the archive's members.
        ZipPackage zip(limits);
        if (!zip.open(device, problem)) {
            m_impl->m_problem = problem;
            return false;
        }
        // A throwaway package decides the kind: content.xml without [Content_Types].xml means
        // .ods.
        if (zip.has("content.xml") && !zip.has("[Content_Types].xml"))
            m_impl = std::make_unique<OdsReader>(limits);
    }
    // The probe has moved the device, so it is rewound before the reader's own package opens over
    // it.
    device.seek(0);
    if (!m_impl->m_zip.open(device, m_impl->m_problem))
        return false;
    if (!m_impl->openSheet(sheet)) {
        // A sheet that could not be opened ends the reader, so a later next() returns false.
        if (m_impl->m_problem.empty())
            m_impl->m_problem = m_impl->m_part.problem();
        m_impl->m_ended = true;
        return false;
    }
    return true;
}

bool WorkbookReader::next()
{
    return m_impl->next();
}

const WorkbookRow& WorkbookReader::row() const
{
    return m_impl->m_row;
}

QString WorkbookReader::sheetName() const
{
    return m_impl->m_sheet;
}

QStringList WorkbookReader::sheetNames() const
{
    return m_impl->m_sheets;
}

std::string WorkbookReader::problem() const
{
    return m_impl->m_problem;
}

std::size_t WorkbookReader::problemRow() const
{
    return m_impl->m_problemRow;
}

std::string shortestDecimal(double value)
{
    // The longest fixed form of a double is some 330 characters (the smallest ones).
    char buffer[400];
    // to_chars in fixed format with no precision gives the fewest digits that read back as the
    // same double, with no exponent: 0.1 gives "0.1", and 1e20 gives "100000000000000000000". A
    // failure gives the empty text.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string columnLetters(std::size_t index)
{
    std::string letters;
    // Letters in bijective base 26: index 0 is A, 25 is Z, 26 is AA. Example: index 27 makes n =
    // 28, (28 − 1) % 26 = 1 gives B, then n = 27 / 26 = 1 gives A, so "AB".
    for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}

}  // namespace vantorel
