#pragma once

#include "files/projectdetails.h"
#include "io/filewriter.h"

#include <QString>

class QPrinter;

namespace vantorel {

struct Assessment;
struct CalculationWorking;
struct ResultSheet;
class Clock;
class PageSurface;

// What one report reads, at the moment it prints. The logo is the report's own.
struct ReportSources {
    const Assessment& assessment;
    const ResultSheet& sheet;
    const ProjectDetails& details;
    const CalculationWorking* working = nullptr;  // when set, a page of it follows each copy
};

// The document's title, whichever way the report is made (a printer's job, a PDF file):
// the project name, or "Structural Risk Assessment" while there is none.
QString reportTitle(const ProjectDetails& details);

// Prints one report page on the printer for each copy it is set to (as the print dialog
// left it), each followed by the calculation page when the sources carry the working.
// Any printer failure ends it quietly; nothing it reads is changed, and the printer
// keeps its copy count for the next report.
void PrintReport(QPrinter& printer, const ReportSources& sources, const Clock& clock);

// Writes the report that Print prints, one copy on A4 (followed by the calculation page
// when the sources carry the working), as a PDF file at `path`, without the print dialog. The file
// appears only once the whole PDF is written: the drawing, the PDF writer's end, every
// write, the sync and the size are checked first. The PDF's title is the project name
// (or "Structural Risk Assessment"), its creator the program. Returns the empty text, or
// the reason it failed; `error`, when given, receives the system's error number (0 when
// the page itself could not be drawn).
QString writeReportPdf(const QString& path, const ReportSources& sources, const Clock& clock,
                       const WriteOptions& options = {}, int* error = nullptr);

// Composes `copies` copies of the report on the surface and ends the document. A
// copy is one page unless the body runs into the footer. Returns false when the
// surface failed part-way (drawing stopped there).
bool composeReport(PageSurface& surface, const ReportSources& sources, int copies,
                   const Clock& clock);

}  // namespace vantorel
