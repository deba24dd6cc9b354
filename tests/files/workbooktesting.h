/*
 * Builds the inputs the workbook tests feed to WorkbookReader and reads its answers back. zipOf
 * packs named members into an in-memory zip through minizip over a QBuffer, using the same
 * zipFunctionsOverDevice functions that memberOf uses to read one member of a zip file on disk.
 * xlsxMembers and odsMembers supply the fewest members around the given sheet XML or table rows,
 * so a test writes only the part it is about. The readSheet overloads and readSheetFile all end in
 * one reader loop that opens the sheet, collects each row it delivers and then copies the reader's
 * problem and problem row into a SheetRead.
 */
#pragma once

// What the workbook tests share: a zip made of given members (for parts no spreadsheet
// program would write), and a sheet read whole.
#include "files/workbookreader.h"
#include "files/zipdevice.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <string>
#include <utility>
#include <vector>

namespace vantorel::testing {

using Members = std::vector<std::pair<std::string, QByteArray>>;

// The members deflated into a zip archive, in memory.
inline QByteArray zipOf(const Members& members, int level = 6)
{
    // The archive is built in the buffer's byte array, which is returned once zipClose has
    // finished it.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    zlib_filefunc64_def functions = zipFunctionsOverDevice();
    // The buffer's address is passed where minizip expects a file name, and the functions from
    // zipFunctionsOverDevice receive it.
    zipFile zip = zipOpen2_64(&buffer, APPEND_STATUS_CREATE, nullptr, &functions);
    for (const auto& [name, bytes] : members) {
        // Zero-filled info gives every member zeroed time fields and attributes.
        zip_fileinfo info{};
        // Level 0 stores the member uncompressed (method 0). Any other level deflates at that
        // level, as the "packed too tightly" row does with 9.
        zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, level ? Z_DEFLATED : 0, level, 0);
        // Each member is written in one call, with its size cast to unsigned.
        zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    }
    // zipClose writes the central directory, so the buffer holds a complete archive only after it.
    zipClose(zip, nullptr);
    return buffer.data();
}

// The smallest .xlsx around one sheet's XML, with shared strings and styles when given.
inline Members xlsxMembers(const QByteArray& sheet, const QByteArray& sharedStrings = {},
                           const QByteArray& styles = {})
{
    QByteArray relations = R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)";
    // The shared strings relation is added only when that part is given, so a workbook without
    // shared strings has no relation pointing to a missing part. The same holds for styles below.
    if (!sharedStrings.isEmpty())
        relations += R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
    if (!styles.isEmpty())
        relations += R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="/xl/styles.xml"/>)";
    relations += "</Relationships>";
    // The order matters: sheet1.xml is entry 4, which handMadeXlsx replaces in the whole-document
    // cases. Shared strings and styles are appended after it.
    Members members = {
        {"[Content_Types].xml", R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels", R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", relations},
        {"xl/worksheets/sheet1.xml", R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" + sheet + "</sheetData></worksheet>"},
    };
    if (!sharedStrings.isEmpty())
        members.push_back({"xl/sharedStrings.xml", R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + sharedStrings + "</sst>"});
    if (!styles.isEmpty())
        members.push_back({"xl/styles.xml", R"(<?xml version="1.0"?><styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + styles + "</styleSheet>"});
    return members;
}

// The smallest .ods around one table's rows.
inline Members odsMembers(const QByteArray& rows)
{
    // mimetype comes first, where ODF packages place it, and the table named Sheet1 wraps the
    // given rows verbatim.
    return {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml", R"(<?xml version="1.0"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet><table:table table:name="Sheet1">)" +
                            rows + "</table:table></office:spreadsheet></office:body></office:document-content>"},
    };
}

// Holds the result of one read: the rows in the order delivered, the reader's problem (empty on
// success), the row number the reader gives with it, and the name of the sheet opened.
struct SheetRead {
    std::vector<WorkbookRow> rows;
    std::string problem;
    std::size_t problemRow = 0;
    QString sheet;
};

inline SheetRead readSheet(QIODevice& device, const QString& sheet = {}, const WorkbookLimits& limits = {})
{
    SheetRead read;
    WorkbookReader reader(limits);
    // sheetName is taken only when open succeeds. Otherwise the sheet name stays empty and there
    // are no rows.
    if (reader.open(device, sheet)) {
        read.sheet = reader.sheetName();
        // Rows are collected until next() returns false, at the end of the sheet or on a problem.
        // Rows delivered before a problem are kept, as "rows out of order" expects.
        while (reader.next())
            read.rows.push_back(reader.row());
    }
    // The problem is read after both success and failure, so a failed open and a failed read are
    // reported the same way.
    read.problem = reader.problem();
    read.problemRow = reader.problemRow();
    return read;
}

inline SheetRead readSheet(const QByteArray& bytes, const QString& sheet = {}, const WorkbookLimits& limits = {})
{
    QBuffer buffer;
    // The data is set before open, so the buffer reads the given bytes from their start.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readSheet(buffer, sheet, limits);
}

inline SheetRead readSheetFile(const QString& path, const QString& sheet = {}, const WorkbookLimits& limits = {})
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, "cannot open " + path.toStdString(), 0, {}};
    return readSheet(file, sheet, limits);
}

// A member of the zip file at `path`, unpacked; empty when there is none.
inline QByteArray memberOf(const QString& path, const char* name)
{
    QFile file(path);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly))
        return bytes;
    zlib_filefunc64_def functions = zipFunctionsOverDevice();
    // unzOpen2_64 receives the QFile's address in place of a file name.
    unzFile zip = unzOpen2_64(&file, &functions);
    // The 1 asks for a case-sensitive name match. A missing member or a failed open leaves the
    // bytes empty.
    if (zip && unzLocateFile(zip, name, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buffer[4096];
        // Reads 4096 bytes at a time until unzReadCurrentFile returns 0 at the end or a negative
        // error code.
        for (int got; (got = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, got);
        unzCloseCurrentFile(zip);
    }
    if (zip)
        unzClose(zip);
    return bytes;
}

}  // namespace vantorel::testing
